#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "exports/export_support.h"
#include "graphs/pole_zero.h"
#include "graphs/response.h"
#include "graphs/svg_canvas.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

// The plots as SVG: a document that an XML parser takes, with one path per
// filter through the very pixels the window draws.

namespace {

struct TSvgPath {
    std::string stroke;
    bool dotted = false;
    std::vector<std::pair<int, int>> points;
};

std::vector<TSvgPath> paths_of(const std::string& svg)
{
    std::vector<TSvgPath> paths;
    const std::regex path_element(R"(<path([^>]*)/>)");
    const std::regex stroke(R"#(stroke="([^"]*)")#");
    const std::regex data(R"#( d="([^"]*)")#");
    const std::regex point(R"([ML](-?\d+) (-?\d+))");
    for (auto e = std::sregex_iterator(svg.begin(), svg.end(), path_element); e != std::sregex_iterator(); ++e) {
        const std::string attributes = (*e)[1];
        TSvgPath p;
        std::smatch m;
        if (std::regex_search(attributes, m, stroke))
            p.stroke = m[1];
        p.dotted = attributes.find("stroke-dasharray") != std::string::npos;
        if (std::regex_search(attributes, m, data)) {
            const std::string d = m[1];
            for (auto q = std::sregex_iterator(d.begin(), d.end(), point); q != std::sregex_iterator(); ++q)
                p.points.emplace_back(std::stoi((*q)[1]), std::stoi((*q)[2]));
        }
        paths.push_back(p);
    }
    return paths;
}

std::string rgb(TColour c)
{
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// xmllint reads the document as XML.
bool well_formed(const std::string& svg)
{
    TTempDir dir;
    write_bytes(dir.file("plot.svg"), svg);
    return run_command(std::string(ONDREL_XMLLINT) + " --noout " + dir.file("plot.svg")) == 0;
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST(SvgCanvas, ResponseCurvesAreOnePathPerFilter)
{
    TState st;
    compute_table(st, {{3, 3, 3, 40}, {5, 1, 1, 40}, {4, 0, 4, 40}});
    TScriptedUI ui;
    for (const int kind : {kind_characteristic, kind_magnitude, kind_group_delay, kind_phase}) {
        TSvgCanvas canvas(696, 461);
        plot_response(st, ui, canvas, kind, 0.1L, 10, -60, 10);
        const std::string svg = canvas.svg();
        ASSERT_TRUE(well_formed(svg)) << svg;
        EXPECT_NE(svg.find("width=\"696\" height=\"461\""), std::string::npos);

        std::vector<TSvgPath> curves;
        for (const TSvgPath& p : paths_of(svg))
            if (!p.dotted)
                curves.push_back(p);
        ASSERT_EQ(curves.size(), 3u) << "kind " << kind;
        const TGraphState& g = st.graphs;
        for (int i = 1; i <= 3; ++i) {
            const TSvgPath& curve = curves[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(curve.stroke, rgb(curve_colour(i)));
            std::map<int, int> row_at;
            for (const auto& [x, y] : curve.points)
                row_at[x] = y;
            const TFilter& f = st.table.filters[i];
            TPoly dE = f.E;  // E′(s) for the group delay
            for (int k = 0; k < dE.degree; ++k)
                dE.coef[k] = (k + 1) * f.E.coef[k + 1];
            dE.degree = f.E.degree - 1;
            for (const int x : {g.area_left + 1, (g.area_left + g.area_right) / 2, g.area_right - 40, g.area_right}) {
                const extended w = column_to_frequency(g, x);
                const extended y = kind == kind_characteristic ? characteristic_value(f, w)
                                   : kind == kind_magnitude    ? magnitude_value(f, w)
                                   : kind == kind_group_delay  ? group_delay_value(f.E, dE, w)
                                                               : phase_value(f, w);
                ASSERT_TRUE(row_at.count(x)) << "kind " << kind << ", filter " << i << ", column " << x;
                EXPECT_EQ(row_at[x], *value_to_row(g, y)) << "kind " << kind << ", filter " << i << ", column " << x;
            }
        }
    }
}

TEST(SvgCanvas, PoleZeroPlotHasTheCrossesOfEachFilterAndACircleForEachZero)
{
    TState st;
    compute_table(st, {{5, 1, 1, 40}, {3, 3, 3, 40}});
    TScriptedUI ui;
    TSvgCanvas canvas(640, 400);
    plot_poles_zeros(st, ui, canvas, -2, 2, -2, 2);
    const std::string svg = canvas.svg();
    ASSERT_TRUE(well_formed(svg)) << svg;
    std::vector<TSvgPath> crosses;
    for (const TSvgPath& p : paths_of(svg))
        if (!p.dotted)
            crosses.push_back(p);
    ASSERT_EQ(crosses.size(), 2u);
    EXPECT_EQ(crosses[0].points.size(), 4u * 5);  // two strokes of two points per pole
    EXPECT_EQ(crosses[1].points.size(), 4u * 3);
    EXPECT_EQ(count_of(svg, "<ellipse"), 4u);  // the Cauer filter's zeros; Butterworth has none
}

// Text is escaped, and set in the width the plot measured it with.
TEST(SvgCanvas, TextIsEscapedAndKeepsItsWidth)
{
    TSvgCanvas canvas(100, 50);
    canvas.set_caption("Módulo <&>");
    canvas.set_brush_colour(colour_black);
    canvas.set_font_colour(colour_yellow);
    canvas.text_out(3, 4, "a<b&\"c\"");
    const std::string svg = canvas.svg();
    ASSERT_TRUE(well_formed(svg)) << svg;
    EXPECT_EQ(canvas.text_width("a<b&\"c\""), 7 * 7);
    EXPECT_NE(svg.find("<title>Módulo &lt;&amp;&gt;</title>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("textLength=\"49\" lengthAdjust=\"spacingAndGlyphs\" fill=\"rgb(255,255,0)\">"
                       "a&lt;b&amp;&quot;c&quot;</text>"),
              std::string::npos)
        << svg;
}
