/*
 * Checks that plots drawn on a TSvgCanvas come out as well-formed SVG whose paths land on the
 * expected pixels. The helpers parse the markup with regular expressions into TSvgPath records,
 * pick out one filter's path by its stroke colour and point count, and pass the text to xmllint
 * through a temporary file. Each test builds a table of filters with compute_table, plots into the
 * canvas and reads back canvas.svg(). The response test then compares sampled rows with the values
 * that the model functions give at the same columns.
 */
#include <gtest/gtest.h>

#include <cmath>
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

// One parsed path element: its stroke attribute as written, whether any stroke-dasharray is
// present, and the integer coordinates of its M and L commands in order.
struct TSvgPath {
    std::string stroke;
    bool dotted = false;
    std::vector<std::pair<int, int>> points;
};

std::vector<TSvgPath> paths_of(const std::string& svg)
{
    std::vector<TSvgPath> paths;
    // Matches only self-closing path elements, and captures what lies between the tag name and the
    // slash, so each attribute search stays inside one element.
    const std::regex path_element(R"(<path([^>]*)/>)");
    const std::regex stroke(R"#(stroke="([^"]*)")#");
    // The leading space makes this match the attribute named exactly d, not one whose name merely
    // ends in d.
    const std::regex data(R"#( d="([^"]*)")#");
    // Each M or L followed by two space-separated integers gives one point; for example "M10 20L11
    // -3" gives (10, 20) and (11, -3).
    const std::regex point(R"([ML](-?\d+) (-?\d+))");
    for (auto e = std::sregex_iterator(svg.begin(), svg.end(), path_element); e != std::sregex_iterator(); ++e) {
        const std::string attributes = (*e)[1];
        TSvgPath p;
        std::smatch m;
        if (std::regex_search(attributes, m, stroke))
            p.stroke = m[1];
        // Any dasharray counts as dotted, whatever its value.
        p.dotted = attributes.find("stroke-dasharray") != std::string::npos;
        if (std::regex_search(attributes, m, data)) {
            const std::string d = m[1];
            for (auto q = std::sregex_iterator(d.begin(), d.end(), point); q != std::sregex_iterator(); ++q)
                p.points.emplace_back(std::stoi((*q)[1]), std::stoi((*q)[2]));
        }
        // A path with no stroke or no d attribute is still kept, with an empty stroke or no
        // points.
        paths.push_back(p);
    }
    return paths;
}

std::string rgb(TColour c)
{
    // Formats a colour with no spaces, so that red 255, green 255 and blue 0 becomes
    // rgb(255,255,0) and can be compared with the stroke and fill strings byte for byte.
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// xmllint reads the document as XML.
bool well_formed(const std::string& svg)
{
    TTempDir dir;
    write_bytes(dir.file("plot.svg"), svg);
    // With --noout xmllint prints nothing for a good document, so only its exit status decides; 0
    // means the file parsed.
    return run_command(std::string(ONDREL_XMLLINT) + " --noout " + dir.file("plot.svg")) == 0;
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // Searching again from at + 1 counts overlapping occurrences; for example "aaa" holds "aa"
    // twice.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

// The path of filter i's curve (or crosses): the one in its colour with more
// than the two points of its sample in the legend.
std::vector<TSvgPath> paths_of_filter(const std::vector<TSvgPath>& paths, int i)
{
    std::vector<TSvgPath> found;
    // The match on the stroke string is exact, so the colour has to be written the way rgb()
    // writes it.
    for (const TSvgPath& p : paths)
        if (p.stroke == rgb(curve_colour(i)) && p.points.size() > 2)
            found.push_back(p);
    return found;
}

// Plots four response kinds for three filters over ω from 0.1 to 10. Each filter must be one path,
// and its rows must agree with the model's values.
TEST(SvgCanvas, ResponseCurvesAreOnePathPerFilter)
{
    TState st;
    compute_table(st, {{3, 3, 3, 40}, {5, 1, 1, 40}, {4, 0, 4, 40}});
    TScriptedUI ui;
    struct Kind {
        int kind;
        extended ymin, ymax;
    };
    for (const Kind& k : {Kind{kind_characteristic, -4, 4}, Kind{kind_magnitude, -60, 10},
                          Kind{kind_group_delay, 0, 20}, Kind{kind_phase, -180, 180}}) {
        TGraphState g;
        TGraphContext c{st.table, st.params, g, ui};
        TSvgCanvas canvas(696, 461);
        plot_response(c, canvas, k.kind, 0.1L, 10, k.ymin, k.ymax);
        const std::string svg = canvas.svg();
        ASSERT_TRUE(well_formed(svg)) << svg;
        EXPECT_NE(svg.find("width=\"696\" height=\"461\""), std::string::npos);

        const std::vector<TSvgPath> paths = paths_of(svg);
        for (int i = 1; i <= 3; ++i) {
            const std::vector<TSvgPath> curve = paths_of_filter(paths, i);
            // Exactly one path per filter: this fails if a curve is split into several paths, or
            // if a second long path has the same colour.
            ASSERT_EQ(curve.size(), 1u) << "kind " << k.kind << ", filter " << i;
            std::map<int, int> row_at;
            for (const auto& [x, y] : curve[0].points) {
                // If a column occurs twice, the later row wins. Only the four sampled columns are
                // looked up afterwards.
                row_at[x] = y;
                EXPECT_TRUE(x >= g.area_left && x < 696 && y >= 0 && y < 461) << x << ", " << y;
            }
            // The range's end, ω = 10, on the last column inside the image.
            EXPECT_EQ(row_at.rbegin()->first, 695);
            // Column 695 is the last pixel of a 696-wide image, and it must map back to ω = 10
            // within 1E-15.
            EXPECT_NEAR(column_to_frequency(g, 695), 10, 1E-15L);
            const TFilter& f = st.table.filters[i];
            const TPoly dE = derivative(f.E);
            // At a few columns the row is the value's, rounded, or the edge it lies beyond.
            for (const int x : {g.area_left + 1, (g.area_left + g.area_right) / 2, g.area_right - 40, g.area_right}) {
                const extended w = column_to_frequency(g, x);
                const extended y = k.kind == kind_characteristic ? characteristic_value(f, w)
                                   : k.kind == kind_magnitude    ? magnitude_value(f, w)
                                   : k.kind == kind_group_delay  ? group_delay_value(f.E, dE, w)
                                                                 : phase_value(f, w);
                // The exact row before any rounding or clipping, from the same scale and offset
                // that the plot stored in g.
                const extended row = g.y_scale * y + g.y_offset;
                const std::string where =
                    "kind " + std::to_string(k.kind) + ", filter " + std::to_string(i) + ", column " + std::to_string(x);
                ASSERT_TRUE(row_at.count(x)) << where;
                // Rows beyond the area must be clamped to area_bottom or area_top. Otherwise the
                // drawn row must lie within half a pixel, plus 1E-6 of slack, of the exact one, as
                // rounding to the nearest pixel gives.
                if (row > g.area_bottom)
                    EXPECT_EQ(row_at[x], g.area_bottom) << where;
                else if (row < g.area_top)
                    EXPECT_EQ(row_at[x], g.area_top) << where;
                else
                    EXPECT_LE(std::fabs(row_at[x] - row), 0.5L + 1E-6L) << where;
            }
        }
    }
}

TEST(SvgCanvas, PoleZeroPlotHasTheCrossesOfEachFilterAndACircleForEachZero)
{
    TState st;
    compute_table(st, {{5, 1, 1, 40}, {3, 3, 3, 40}});
    TScriptedUI ui;
    TGraphState g;
    TGraphContext c{st.table, st.params, g, ui};
    TSvgCanvas canvas(640, 400);
    plot_poles_zeros(c, canvas, -2, 2, -2, 2);
    const std::string svg = canvas.svg();
    ASSERT_TRUE(well_formed(svg)) << svg;
    const std::vector<TSvgPath> paths = paths_of(svg);
    // Each filter's crosses form a single path. With four points per pole, counts of 20 and 12
    // mean that five poles and three poles were drawn.
    ASSERT_EQ(paths_of_filter(paths, 1).size(), 1u);
    ASSERT_EQ(paths_of_filter(paths, 2).size(), 1u);
    EXPECT_EQ(paths_of_filter(paths, 1)[0].points.size(), 4u * 5);  // two strokes of two points per pole
    EXPECT_EQ(paths_of_filter(paths, 2)[0].points.size(), 4u * 3);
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
    // Text measures 7 pixels per character, so the seven characters of a<b&"c" give 49. The SVG
    // sets textLength to this width with lengthAdjust, so the drawn text spans what the plot
    // measured.
    EXPECT_EQ(canvas.text_width("a<b&\"c\""), 7 * 7);
    // The caption becomes the title with <, & and > escaped, while the non-ASCII ó is written
    // through as it is.
    EXPECT_NE(svg.find("<title>Módulo &lt;&amp;&gt;</title>"), std::string::npos) << svg;
    // The quotes become &quot;, and the fill is the font colour (yellow), not the black brush.
    EXPECT_NE(svg.find("textLength=\"49\" lengthAdjust=\"spacingAndGlyphs\" fill=\"rgb(255,255,0)\">"
                       "a&lt;b&amp;&quot;c&quot;</text>"),
              std::string::npos)
        << svg;
}
