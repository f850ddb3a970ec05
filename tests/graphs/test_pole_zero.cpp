#include <gtest/gtest.h>

#include <cmath>

#include "graphs/plot_frame.h"
#include "graphs/pole_zero.h"
#include "graphs/recording_canvas.h"
#include "support/scripted_ui.h"
#include "synthesis/filter_cases.h"

namespace {

struct PoleZeroTest : ::testing::Test {
    TFilterTable table;
    TParams params;
    TGraphState graphs;
    TScriptedUI ui;
    TGraphContext context{table, params, graphs, ui};
    TRecordingCanvas canvas;  // 680 × 413: area 57..680 × 0..400

    PoleZeroTest() { graphs.legend = false; }  // shown by the legend's own test
    void plot(extended re_min, extended re_max, extended im_min, extended im_max)
    {
        canvas.figures.clear();
        plot_poles_zeros(context, canvas, re_min, re_max, im_min, im_max);
    }
    int column_of(extended re) const
    {
        return static_cast<int>(nearest(graphs.pz_x_scale * re + graphs.pz_x_offset));
    }
    int row_of(extended im) const
    {
        return static_cast<int>(nearest(graphs.pz_y_scale * im + graphs.pz_y_offset));
    }
};

// A filter with the given poles and transmission zeros; E and P have their degrees.
TFilter with_roots(std::vector<TComplexValue> poles, std::vector<TComplexValue> zeros)
{
    TFilter f;
    f.E.degree = static_cast<int>(poles.size());
    f.P.degree = static_cast<int>(zeros.size());
    for (std::size_t k = 0; k < poles.size(); ++k) {
        f.pole_re[k + 1] = poles[k].re;
        f.pole_im[k + 1] = poles[k].im;
    }
    for (std::size_t k = 0; k < zeros.size(); ++k) {
        f.zero_re[k + 1] = zeros[k].re;
        f.zero_im[k + 1] = zeros[k].im;
    }
    return f;
}

}  // namespace

TEST_F(PoleZeroTest, GridSteps)
{
    plot(-2, 0.5L, -2, 2);
    std::vector<int> columns, rows;
    for (const TFigure& line : canvas.grid_lines()) {
        EXPECT_EQ(line.pen, colour_silver);
        if (line.vertical_line()) {
            EXPECT_EQ(line.corners(), (std::array{line.x0, 0, line.x0, 400}));
            columns.push_back(line.x0);
        } else {
            EXPECT_EQ(line.corners(), (std::array{57, line.y0, 680, line.y0}));
            rows.push_back(line.y0);
        }
    }
    EXPECT_EQ(columns, (std::vector{column_of(-2), column_of(-1), column_of(0)}));
    EXPECT_EQ(rows, (std::vector{row_of(-2), row_of(-1), row_of(0), row_of(1)}));
    EXPECT_EQ(rows, (std::vector{400, 300, 200, 100}));

    // The limits first; then every grid line's value where it does not meet
    // them: −2 on both axes lies under a limit.
    const auto texts = canvas.of_kind(TFigure::Kind::text);
    struct Label {
        int x, y;
        std::string text;
    };
    const Label expected[] = {
        {55 - 8 * 7, 0, "  2.0000"},   {55 - 8 * 7, 388, " -2.0000"}, {58, 401, " -2.0000"},
        {678 - 8 * 7, 401, "  0.5000"}, {55 - 2 * 7, 300 - 6, "-1"},     {55 - 7, 200 - 6, "0"},
        {55 - 7, 100 - 6, "1"},         {column_of(-1) - 7, 401, "-1"},  {column_of(0) - 3, 401, "0"},
    };
    ASSERT_EQ(texts.size(), std::size(expected));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_EQ((TPoint{texts[i].x0, texts[i].y0}), (TPoint{expected[i].x, expected[i].y})) << expected[i].text;
    }
    EXPECT_EQ(canvas.of_kind(TFigure::Kind::frame).size(), 1u);
    EXPECT_EQ(canvas.shown, 1);
}

// Crosses for the poles, circles for the zeros; the second filter in yellow over
// the first in white; a point beyond the limits on the edge of the area.
TEST_F(PoleZeroTest, PolesAndZerosOfTwoFilters)
{
    table.filters[1] = with_roots({{-1, 1}, {-1, -1}}, {{0, 1.5L}, {0, -1.5L}});
    table.filters[2] = with_roots({{-5, 0.5L}}, {});  // P of degree 0: crosses only
    table.nfil = 2;
    graphs.black_white = true;  // not for poles and zeros
    plot(-2, 2, -2, 2);

    struct Cross {
        TColour pen;
        int x, y;
    };
    const Cross crosses[] = {{colour_white, column_of(-1), row_of(1)},
                             {colour_white, column_of(-1), row_of(-1)},
                             {colour_yellow, 57, row_of(0.5L)}};
    const auto lines = canvas.solid_lines();
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto [pen, x, y] = crosses[i];
        EXPECT_EQ(lines[2 * i].pen, pen);
        EXPECT_EQ(lines[2 * i].corners(), (std::array{x - 3, y - 3, x + 4, y + 4}));
        EXPECT_EQ(lines[2 * i + 1].corners(), (std::array{x - 3, y + 3, x + 4, y - 4}));
    }
    const auto circles = canvas.of_kind(TFigure::Kind::ellipse);
    ASSERT_EQ(circles.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const int x = column_of(0), y = row_of(i == 0 ? 1.5L : -1.5L);
        EXPECT_EQ(circles[i].pen, colour_white);
        EXPECT_EQ(circles[i].corners(), (std::array{x - 4, y - 4, x + 4, y + 4}));
    }
    // In the order drawn: filter 1's crosses and circles, then filter 2's cross.
    std::vector<TFigure::Kind> order;
    for (const TFigure& f : canvas.figures)
        if (f.kind == TFigure::Kind::ellipse || (f.kind == TFigure::Kind::line && f.style == TPenStyle::solid))
            order.push_back(f.kind);
    using K = TFigure::Kind;
    EXPECT_EQ(order, (std::vector{K::line, K::line, K::line, K::line, K::ellipse, K::ellipse, K::line, K::line}));

    // Held on every edge, and NaN drawn nowhere.
    EXPECT_EQ(pz_value_to_column(graphs, 1E30L), 680);
    EXPECT_EQ(pz_value_to_column(graphs, -INFINITY), 57);
    EXPECT_EQ(pz_value_to_row(graphs, 3), 0);
    EXPECT_EQ(pz_value_to_row(graphs, -3), 400);
    EXPECT_EQ(pz_value_to_row(graphs, NAN), std::nullopt);
}

TEST_F(PoleZeroTest, LimitsAndGrid)
{
    table.filters[1] = butterworth(3);
    table.nfil = 1;
    plot(-2, 1E11L, -2, 2);
    EXPECT_EQ(ui.log, std::vector<std::string>{"Frequência máxima limitada"});
    EXPECT_EQ(graphs.pz_remax, 1E10L);
    EXPECT_EQ(canvas.of_kind(TFigure::Kind::text)[3].text, "10000000000.0000");

    // Crossed or equal limits turn the grid off before any line; switched on
    // again, its walk does not start.
    for (const bool grid_again : {false, true}) {
        for (const std::array<extended, 4>& limits :
             {std::array<extended, 4>{2, -2, -2, 2}, {-2, 2, 1, 1}, {-2, 2, NAN, 2}}) {
            if (grid_again)
                graphs.grid = true;
            plot(limits[0], limits[1], limits[2], limits[3]);
            EXPECT_TRUE(canvas.grid_lines().empty());
            if (!grid_again) {
                EXPECT_FALSE(graphs.grid);
            }
            for (const TFigure& f : canvas.solid_lines())
                EXPECT_TRUE(f.x0 >= 54 && f.x1 <= 684 && f.y0 >= -4 && f.y0 <= 404);
        }
    }
}

TEST_F(PoleZeroTest, CommandNeedsAComputedTable)
{
    table.filters[1] = butterworth(3);
    table.nfil = 1;
    params.remin = -3;
    Grafico5Click(context, canvas);
    EXPECT_TRUE(canvas.figures.empty());
    table.computed = true;
    Grafico5Click(context, canvas);
    EXPECT_EQ(graphs.pz_remin, -3);
    EXPECT_EQ(canvas.of_kind(TFigure::Kind::line).size(), 2u * 3 + 4 + 4);  // crosses, grid
}

// After a zoom the zeros on the jω axis may lie at the top right: the legend
// moves to the corner that hides none of the roots.
TEST_F(PoleZeroTest, LegendKeepsClearOfTheRoots)
{
    table.nfil = 2;
    table.computed = true;
    table.filters[1] = with_roots({{-0.5L, 1}, {-0.5L, -1}}, {{0, 1.9L}, {0, -1.9L}});
    table.filters[2] = with_roots({{-0.3L, 1.2L}, {-0.3L, -1.2L}}, {{0, 1.8L}, {0, -1.8L}});
    graphs.legend = true;
    struct Case {
        extended re_min, re_max;
        bool top_right;  // where the legend stands
    };
    // Unzoomed the axis is in the middle; zoomed to the left half it is at the right edge.
    for (const Case& c : {Case{-2, 2, true}, Case{-2, 0.05L, false}}) {
        plot(c.re_min, c.re_max, -2, 2);
        const auto frames = canvas.of_kind(TFigure::Kind::frame);
        ASSERT_EQ(frames.size(), 2u);
        const TFigure& panel = frames[1];
        EXPECT_EQ(panel.x1 == 680 - 4 && panel.y0 == 4, c.top_right) << c.re_max;
        for (const TFigure& f : canvas.of_kind(TFigure::Kind::ellipse)) {
            const int x = (f.x0 + f.x1) / 2;
            const int y = (f.y0 + f.y1) / 2;
            EXPECT_FALSE(x >= panel.x0 && x <= panel.x1 && y >= panel.y0 && y <= panel.y1)
                << "zero at " << x << ", " << y << " under the legend, re up to " << c.re_max;
        }
    }
}
