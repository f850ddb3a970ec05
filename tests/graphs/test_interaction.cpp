/*
 * Drives the key, mouse-zoom, readout and curve-saving handlers of the response and pole-zero
 * plots, using a recording canvas and a scripted UI. A fixture joins a table of three computed
 * Butterworth filters, the parameters, the graph state and the UI into one TGraphContext. Each
 * test sets ranges directly or by plotting, calls a handler, then checks the ranges, flags,
 * figures or log lines it leaves. Zoom and readout follow a plot because they turn pixels into
 * values through the mapping that the last plot stored in the graph state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphs/interaction.h"
#include "graphs/pole_zero.h"
#include "graphs/recording_canvas.h"
#include "graphs/response.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "synthesis/filter_cases.h"

namespace {

// The fixture puts butterworth(2), (3) and (4) in slots 1..3 and marks the table computed, so plot
// commands accept it.
struct InteractionTest : ::testing::Test {
    TFilterTable table;
    TParams params;
    TGraphState graphs;
    TScriptedUI ui;
    TGraphContext context{table, params, graphs, ui};
    TRecordingCanvas canvas;  // 680 × 413: area 57..680 × 0..400

    InteractionTest()
    {
        for (int i = 1; i <= 3; ++i)
            table.filters[i] = butterworth(i + 1);
        table.nfil = 3;
        table.computed = true;
    }
    void set_ranges(extended wmin, extended wmax, extended ymin, extended ymax)
    {
        graphs.plot_wmin = wmin;
        graphs.plot_wmax = wmax;
        graphs.plot_ymin = ymin;
        graphs.plot_ymax = ymax;
    }
    void expect_ranges(extended wmin, extended wmax, extended ymin, extended ymax, const std::string& where)
    {
        const TGraphState& g = graphs;
        // The tolerance is relative above magnitude 1 and absolute below it: a limit of 0 is
        // checked to 1E-15, and one of 100 to about 1E-13.
        const extended tolerance = 1E-15L;
        EXPECT_NEAR(g.plot_wmin, wmin, tolerance * (1 + std::fabs(wmin))) << where;
        EXPECT_NEAR(g.plot_wmax, wmax, tolerance * (1 + std::fabs(wmax))) << where;
        EXPECT_NEAR(g.plot_ymin, ymin, tolerance * (1 + std::fabs(ymin))) << where;
        EXPECT_NEAR(g.plot_ymax, ymax, tolerance * (1 + std::fabs(ymax))) << where;
    }
};

}  // namespace

TEST_F(InteractionTest, GraphKeysChangeTheRanges)
{
    struct Case {
        bool log;
        std::array<extended, 4> before;
        const char* keys;  // pressed in turn
        std::array<extended, 4> after;
    };
    // A log-axis shift moves by a quarter of the span in decades: 0.1..10 spans two decades, so a
    // quarter is half a decade, a factor of √10.
    const extended root10 = std::sqrt(10.0L);  // (10/0.1)^(1/4)
    // Linear readings from 0..2 and −60..10: A halves the w span from its minimum (0..1), r
    // doubles it (0..4), and < and > shift it by a quarter span (0.5). + and − halve or double the
    // y span from its minimum (−60..−25, −60..80), and U and d shift y by 70/4 = 17.5.
    const Case cases[] = {
        {true, {0.1L, 10, -60, 10}, "A", {0.1L, 1, -60, 10}},
        {true, {0.1L, 10, -60, 10}, "aR", {0.1L, 10, -60, 10}},
        {true, {0.1L, 10, -60, 10}, "<", {0.1L / root10, 10 / root10, -60, 10}},
        {true, {0.1L, 10, -60, 10}, ">", {0.1L * root10, 10 * root10, -60, 10}},
        {false, {0, 2, -60, 10}, "A", {0, 1, -60, 10}},
        {false, {0, 2, -60, 10}, "r", {0, 4, -60, 10}},
        {false, {0, 2, -60, 10}, ">", {0.5L, 2.5L, -60, 10}},
        {false, {0, 2, -60, 10}, "<", {-0.5L, 1.5L, -60, 10}},
        {false, {0, 2, -60, 10}, "+", {0, 2, -60, -25}},
        {false, {0, 2, -60, 10}, "-", {0, 2, -60, 80}},
        {false, {0, 2, -60, 10}, "U", {0, 2, -42.5L, 27.5L}},
        {false, {0, 2, -60, 10}, "d", {0, 2, -77.5L, -7.5L}},
        // logscale switched on over a range from 0: the changes are linear.
        {true, {0, 2, -60, 10}, "A>", {0.25L, 1.25L, -60, 10}},
        // Keys that change nothing here.
        {false, {0, 2, -60, 10}, "xQ9 ", {0, 2, -60, 10}},
    };
    for (const Case& c : cases) {
        params.logscale = c.log;
        set_ranges(c.before[0], c.before[1], c.before[2], c.before[3]);
        // Every key asks for a redraw, including keys that change nothing.
        for (const char* key = c.keys; *key != 0; ++key)
            EXPECT_EQ(graph_key(context, *key), TKeyAction::redraw);
        expect_ranges(c.after[0], c.after[1], c.after[2], c.after[3], std::string("keys ") + c.keys);
    }

    // A range beyond the largest real is not taken.
    const extended huge = std::numeric_limits<extended>::max();
    // Doubling a span of −max..max would overflow, so '-' leaves both y limits as they were.
    set_ranges(0, 2, -huge, huge);
    graph_key(context, '-');
    EXPECT_TRUE(graphs.plot_ymin == -huge && graphs.plot_ymax == huge);
}

TEST_F(InteractionTest, GraphKeysSwitchFlags)
{
    const TGraphState& g = graphs;
    EXPECT_TRUE(params.logscale);
    // Both cases of l flip logscale here. 'g' turns the default grid off and 'c' turns
    // black-and-white on. '#' and both cases of 's' return an action for the caller instead of a
    // redraw.
    EXPECT_EQ(graph_key(context, 'l'), TKeyAction::redraw);
    EXPECT_FALSE(params.logscale);
    graph_key(context, 'L');
    EXPECT_TRUE(params.logscale);
    graph_key(context, 'g');
    EXPECT_FALSE(g.grid);
    graph_key(context, 'c');
    EXPECT_TRUE(g.black_white);
    EXPECT_EQ(graph_key(context, '#'), TKeyAction::resize_640x400);
    EXPECT_EQ(graph_key(context, 's'), TKeyAction::save_curve);
    EXPECT_EQ(graph_key(context, 'S'), TKeyAction::save_curve);

    // "L" lasts for the next plot command.
    graph_key(context, 'L');
    // The third press has left logscale off, and the plot command then draws with plot_log off.
    Grafico2Click(context, canvas);
    EXPECT_FALSE(g.plot_log);
}

TEST_F(InteractionTest, PoleZeroKeys)
{
    TGraphState& g = graphs;
    struct Case {
        const char* keys;
        std::array<extended, 4> after;
    };
    // R/a and </> act on the real axis, and +/-, u/D on the imaginary one, by the same rules as
    // the graph keys. From −2..2, R gives −2..6, a gives −2..0, and a shift moves by 1, a quarter
    // of the span. "LCS" changes no range.
    const Case cases[] = {
        {"R", {-2, 6, -2, 2}}, {"a", {-2, 0, -2, 2}},  {"+", {-2, 2, -2, 0}},     {"-", {-2, 2, -2, 6}},
        {"<", {-3, 1, -2, 2}}, {">", {-1, 3, -2, 2}},  {"u", {-2, 2, -1, 3}},     {"D", {-2, 2, -3, 1}},
        {"LCS", {-2, 2, -2, 2}},
    };
    for (const Case& c : cases) {
        g.pz_remin = g.pz_immin = -2;
        g.pz_remax = g.pz_immax = 2;
        for (const char* key = c.keys; *key != 0; ++key)
            EXPECT_EQ(pole_zero_key(graphs, *key), TKeyAction::redraw);
        EXPECT_EQ((std::array{g.pz_remin, g.pz_remax, g.pz_immin, g.pz_immax}), c.after) << c.keys;
    }
    // L, C and S in the pole-zero handler leave logscale, black_white and save_curve as they were;
    // only the grid key acts on a flag.
    EXPECT_TRUE(params.logscale);
    EXPECT_FALSE(g.black_white);
    EXPECT_FALSE(g.save_curve);
    pole_zero_key(graphs, 'G');
    EXPECT_FALSE(g.grid);
    EXPECT_EQ(pole_zero_key(graphs, '#'), TKeyAction::resize_640x400);
}

// The band is drawn in exclusive-or mode, each rectangle exactly twice (drawn,
// then erased); right and down it zooms to the ranges under it.
TEST_F(InteractionTest, MouseZoomOfTheGraph)
{
    params.logscale = false;
    plot_response(context, canvas, kind_magnitude, 0, 2, -60, 10);
    canvas.figures.clear();
    TGraphState& g = graphs;

    // Only the left button starts a drag; without a drag, a move draws nothing.
    zoom_button_down(g, false, 100, 100);  // not the left button
    EXPECT_FALSE(g.dragging);
    zoom_mouse_move(g, canvas, 120, 120);
    EXPECT_TRUE(canvas.figures.empty());

    // The press is a quarter of the way across the 623 columns (column 212) at row 80; the release
    // is three quarters across (column 524) at row 320.
    zoom_button_down(g, true, 57 + 623 / 4, 80);
    zoom_mouse_move(g, canvas, 300, 200);
    zoom_mouse_move(g, canvas, 57 + 3 * 623 / 4, 320);
    EXPECT_TRUE(zoom_button_up(g, canvas));
    EXPECT_FALSE(g.dragging);

    const auto bands = canvas.of_kind(TFigure::Kind::polyline);
    ASSERT_EQ(bands.size(), 5u);  // the empty band, then two bands drawn and erased
    for (const TFigure& band : bands) {
        EXPECT_EQ(band.mode, TPenMode::exclusive_or);
        EXPECT_EQ(band.style, TPenStyle::dotted);
        EXPECT_EQ(band.pen, colour_red);
        EXPECT_EQ(band.brush, colour_black);
        ASSERT_EQ(band.points.size(), 5u);
        EXPECT_EQ(band.points.front(), band.points.back());
    }
    EXPECT_EQ(bands[1].points, bands[2].points);
    EXPECT_EQ(bands[3].points, bands[4].points);
    EXPECT_EQ(bands[3].points[2], (TPoint{57 + 3 * 623 / 4, 320}));

    graph_zoom(g);
    // Column x maps to w = 2·(x − 57)/623, and row r to y = −60 + 70·(400 − r)/400. Rows 320 and
    // 80 therefore give y from −46 to −4.
    const extended w0 = 2 * extended(623 / 4) / 623, w1 = 2 * extended(3 * 623 / 4) / 623;
    expect_ranges(w0, w1, -60 + 70 * (400 - 320) / 400.0L, -60 + 70 * (400 - 80) / 400.0L, "zoom");

    // On a logarithmic axis the columns give frequencies by the exponential.
    params.logscale = true;
    plot_response(context, canvas, kind_magnitude, 0.1L, 10, -60, 10);
    g.zoom_rect = {57, 0, 680, 400};
    graph_zoom(g);
    expect_ranges(0.1L, 10, -60, 10, "log zoom");
    // Readout uses the log mapping of the last plot: column 57 is w 0.1, and row 200, halfway
    // down, is −25, the middle of −60..10.
    EXPECT_EQ(graph_readout(g, 57, 200), "w=0.1000: -25.0000");
    EXPECT_EQ(graph_readout(g, 680, 0), "w=10.0000: 10.0000");
}

TEST_F(InteractionTest, LeftwardOrUpwardDragsAreIgnored)
{
    TGraphState& g = graphs;
    // The three cases are a leftward drag, an upward drag and a drag of zero width. Each band is
    // still drawn and erased, but the release reports no zoom.
    for (const TZoomRect band : {TZoomRect{300, 100, 200, 200}, TZoomRect{200, 200, 300, 100},
                                 TZoomRect{200, 100, 200, 200}}) {
        canvas.figures.clear();
        zoom_button_down(g, true, band.x0, band.y0);
        zoom_mouse_move(g, canvas, band.x1, band.y1);
        EXPECT_FALSE(zoom_button_up(g, canvas));
        const auto bands = canvas.of_kind(TFigure::Kind::polyline);
        ASSERT_EQ(bands.size(), 3u);
        EXPECT_EQ(bands[1].points, bands[2].points);  // drawn, then erased
    }
    EXPECT_FALSE(zoom_button_up(g, canvas));  // no drag: nothing
}

TEST_F(InteractionTest, MouseZoomOfThePoleZeroPlot)
{
    plot_poles_zeros(context, canvas, -2, 2, -2, 2);
    TGraphState& g = graphs;
    // Row 300 is three quarters of the way down from Im 2 to −2, so Im = 2 − 4·300/400 = −1.
    EXPECT_EQ(pole_zero_readout(g, 57, 0), "Re=-2.0000 Im=2.0000");
    EXPECT_EQ(pole_zero_readout(g, 680, 300), "Re=2.0000 Im=-1.0000");
    // Columns 57..368 cover the left 311 of the 623 columns, and rows 100..300 cover the middle
    // half, giving Im from −1 to 1.
    g.zoom_rect = {57, 100, 57 + 623 / 2, 300};
    pole_zero_zoom(g);
    EXPECT_NEAR(g.pz_remin, -2, 1E-15L);
    EXPECT_NEAR(g.pz_remax, -2 + 4 * extended(623 / 2) / 623, 1E-15L);
    EXPECT_NEAR(g.pz_immin, -1, 1E-15L);
    EXPECT_NEAR(g.pz_immax, 1, 1E-15L);

    // An undefined mapping (equal limits) gives no zoom.
    plot_poles_zeros(context, canvas, 1, 1, -2, 2);
    g.zoom_rect = {100, 100, 200, 200};
    pole_zero_zoom(g);
    EXPECT_EQ(g.pz_remin, 1);
    EXPECT_EQ(g.pz_remax, 1);
}

TEST_F(InteractionTest, GraphReadout)
{
    params.logscale = false;
    plot_response(context, canvas, kind_characteristic, 0, 2, -4, 4);
    // The characteristic plot maps rows to −4..4 and columns 57..680 to w 0..2.
    EXPECT_EQ(graph_readout(graphs, 57, 0), "w=0.0000: 4.0000");
    EXPECT_EQ(graph_readout(graphs, 680, 400), "w=2.0000: -4.0000");
}

TEST_F(InteractionTest, SaveCurveAnswers)
{
    TTempDir dir;
    TGraphState& g = graphs;

    // nfil + 1: refused, no dialog, curve number back to 1.
    ui.integer("Salvar filtro número?", 4);
    ask_curve_file(context);
    EXPECT_EQ(ui.log, std::vector<std::string>{"Número de filtro inválido"});
    EXPECT_EQ(g.curve_number, 1);
    EXPECT_FALSE(g.save_curve);
    ui.integer("Salvar filtro número?", -1);
    ask_curve_file(context);
    EXPECT_EQ(ui.log.back(), "Número de filtro inválido");

    // The dialog cancelled: no file.
    ui.integer("Salvar filtro número?", 2).save_file(std::nullopt);
    // Cancelling the file dialog keeps the accepted number but leaves saving off.
    ask_curve_file(context);
    EXPECT_FALSE(g.save_curve);
    EXPECT_FALSE(g.curve_file);
    EXPECT_EQ(g.curve_number, 2);

    // A file that cannot be created: the error, and save_curve as it was.
    ui.integer("", 2).save_file(dir.file("no/such/folder"));
    // A file that cannot be created raises TIoError out of ask_curve_file instead of being logged.
    EXPECT_THROW(ask_curve_file(context), TIoError);
    EXPECT_FALSE(g.save_curve);

    // 0: the file is created, and the next plot leaves it empty.
    const std::string path = dir.file("zero.txt");
    ui.integer("", 0).save_file(path);
    ask_curve_file(context);
    EXPECT_TRUE(g.save_curve);
    // Each prompt proposes the current curve number: 1 at first and after the refusals reset it,
    // then 2 once 2 was accepted. Every save dialog opens with the last-used filter.
    EXPECT_EQ(ui.proposed_ints, (std::vector<std::int32_t>{1, 1, 1, 2, 2}));
    for (const TSaveFilter filter : ui.save_filters)
        EXPECT_EQ(filter, TSaveFilter::last_used);
    plot_response(context, canvas, kind_magnitude, 0.1L, 10, -60, 10);
    // Curve 0 is accepted: the plot leaves the file empty yet still logs it as saved.
    EXPECT_EQ(read_bytes(path), "");
    EXPECT_EQ(ui.log.back(), "Curva #0 salva em " + path);
    // Every scripted answer has been consumed, so no prompt was skipped or added.
    EXPECT_EQ(ui.pending(), 0u);
}
