#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "engine/engine_support.h"
#include "exports/export_support.h"
#include "table/compute.h"
#include "graphs/interaction.h"
#include "graphs/plot_frame.h"
#include "graphs/recording_canvas.h"
#include "graphs/response.h"
#include "networks/filter_circuits.h"
#include "networks/ladder_chain.h"
#include "numeric/linear_solve.h"
#include "parts/real_parts.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "synthesis/filter_cases.h"
#include "transforms/transforms.h"

namespace {

const extended pi = std::numbers::pi_v<extended>;

struct ResponseTest : ::testing::Test {
    TState st;
    TGraphState graphs;
    TScriptedUI ui;
    TGraphContext context{st.table, st.params, graphs, ui};
    TRecordingCanvas canvas;  // 680 × 413: area 57..680 × 0..400

    ResponseTest()
    {
        st.params.salvarladder = false;
        st.params.salvarsem = false;
        graphs.legend = false;  // shown by its own tests
    }
    // Computes the filters given as (n, px, py) with Amax 1 dB and Amin 40 dB.
    void compute(std::initializer_list<std::array<int, 3>> filters)
    {
        int i = 0;
        for (const auto& [n, px, py] : filters)
            set_filter(st, ++i, n, px, py);
        st.table.nfil = i;
        Calcular1Click(st, ui);
        ASSERT_TRUE(st.table.computed);
    }
    // A table of closed-form filters (no X, Y: not for the characteristic function).
    void table_of(std::initializer_list<TFilter> filters)
    {
        int i = 0;
        for (const TFilter& f : filters)
            st.table.filters[++i] = f;
        st.table.nfil = i;
        st.table.computed = true;
    }
    void plot(int kind, extended wmin, extended wmax, extended ymin, extended ymax)
    {
        canvas.figures.clear();
        plot_response(context, canvas, kind, wmin, wmax, ymin, ymax);
    }
    // The column of a frequency and the row of a value in the current plot.
    int column_of(extended w) const
    {
        const TGraphState& g = graphs;
        return static_cast<int>(nearest(g.x_scale * (g.plot_log ? std::log(w) : w) + g.x_offset));
    }
    int row_of(extended y) const
    {
        return static_cast<int>(nearest(graphs.y_scale * y + graphs.y_offset));
    }
};

std::complex<extended> at_jw(const TPoly& p, extended w)
{
    return value_at(p, {0, w});
}

}  // namespace

// With norm off, the magnitude is −10·log10(1 + (epsilon·alfa·X/Yr)²) of the same
// w; the phase is the argument of P(jw)/E(jw), and the group delay the
// derivative of −phase.
TEST_F(ResponseTest, CurvesAgreeWithTheCharacteristicFunction)
{
    st.params.norm = false;
    compute({{5, 1, 1}, {4, 0, 2}});
    for (int i = 1; i <= 2; ++i) {
        const TFilter& f = st.table.filters[i];
        const TPoly dE = derivative(f.E);
        for (const extended w : {0.05L, 0.3L, 0.77L, 0.99L, 1.3L, 2.0L, 7.5L}) {
            SCOPED_TRACE("filter " + std::to_string(i) + ", w = " + std::to_string(double(w)));
            const extended y = characteristic_value(f, w);
            const extended K = std::fabs(y) <= 1 ? y : std::copysign(std::pow(10.0L, std::fabs(y) - 1), y);
            const extended attenuation = 10 * std::log10(1 + f.epsilon * f.epsilon * K * K);
            EXPECT_NEAR(magnitude_value(f, w), -attenuation, 1E-8L * (1 + attenuation));

            // P/E on the constants' signs as the plot takes it: without them.
            TPoly P = f.P, E = f.E;
            P.cte = E.cte = 1;
            const extended phase = std::arg(at_jw(P, w) / at_jw(E, w)) * 180 / pi;
            const extended plotted = phase_value(f, w);
            EXPECT_NEAR(plotted, phase == 180 ? -180 : phase, 1E-12L);
            EXPECT_GE(plotted, -180);
            EXPECT_LT(plotted, 180);

            const extended h = 1E-6L;
            extended difference = phase_value(f, w + h) - phase_value(f, w - h);
            difference -= 360 * nearest(difference / 360);  // a wrap at ±180
            const extended derivative = difference / (2 * h) * pi / 180;
            EXPECT_NEAR(group_delay_value(f.E, dE, w), -derivative, 1E-7L * (1 + std::fabs(derivative)));
        }
    }
}

TEST_F(ResponseTest, ButterworthIsMinusAmaxAtOneRadianPerSecond)
{
    compute({{4, 4, 4}, {7, 7, 7}});
    for (int i = 1; i <= 2; ++i) {
        const TFilter& f = st.table.filters[i];
        EXPECT_NEAR(magnitude_value(f, 1), -1, 1E-9L);
        EXPECT_NEAR(magnitude_value(f, 0), 0, 1E-12L);
        // −10·log10(1 + epsilon²·w^2n) anywhere.
        for (const extended w : {0.5L, 1.7L, 3.0L}) {
            const extended expected = -10 * std::log10(1 + f.epsilon * f.epsilon * std::pow(w, 2 * f.n));
            EXPECT_NEAR(magnitude_value(f, w), expected, 1E-9L * (1 + std::fabs(expected)));
        }
    }
}

// n = 3, px = py = 1 with the default extremes: alfa·X/Yr swings between −1 and 1
// in the passband, reaching −1 at its extreme near 0.33299. With X = Y the
// function is reciprocal, K(1/w) = 1/K(w): it is alfa at the centre 1 rad/s and
// alfa² at the stopband edge 1/wp.
TEST_F(ResponseTest, CharacteristicFunctionOfOrderThree)
{
    compute({{3, 1, 1}});
    const TFilter& f = st.table.filters[1];
    EXPECT_NEAR(characteristic_value(f, 0.33299L), -1, 1E-8L);
    // The passband edge: where alfa·K comes back to +1 after its extreme.
    extended low = 0.34L, high = 1;
    for (int i = 0; i < 100; ++i)
        (characteristic_value(f, (low + high) / 2) < 1 ? low : high) = (low + high) / 2;
    const extended wp = low;
    for (extended w = 0; w <= wp; w += wp / 64)
        EXPECT_LE(std::fabs(characteristic_value(f, w)), 1 + 1E-12L) << "w = " << double(w);
    EXPECT_NEAR(characteristic_value(f, 1), 1 + std::log10(f.alfa), 1E-15L);
    EXPECT_NEAR(characteristic_value(f, 1 / wp), 1 + std::log10(f.alfa * f.alfa), 1E-12L);

    // Above 1 rad/s: alfa·X(w)/(w³·Y(1/w)) from the coefficients, compressed.
    for (const extended w : {1.2L, 1.9L, 6.0L}) {
        extended x = 0, yr = 0;
        for (int k = 0; k <= 3; ++k) {
            x += f.X.coef[k] * std::pow(w, k);
            yr += f.Y.coef[k] * std::pow(w, 3 - k);
        }
        const extended K = f.alfa * f.X.cte * x / (f.Y.cte * yr);
        ASSERT_GT(std::fabs(K), 1);
        EXPECT_NEAR(characteristic_value(f, w), std::copysign(1 + std::log10(std::fabs(K)), K), 1E-12L);
    }

    struct Case {
        extended K, y;
    };
    for (const Case& c : {Case{100, 3}, Case{-100, -3}, Case{1, 1}, Case{-1, -1}, Case{0.5L, 0.5L}, Case{10, 2}})
        EXPECT_NEAR(compressed_characteristic(c.K), c.y, 1E-18L) << "K = " << double(c.K);

    // On −4..4, K = ±100 lands on the rows of ±3.
    plot(kind_characteristic, 0, 2, -4, 4);
    EXPECT_EQ(value_to_row(graphs, compressed_characteristic(100)), 400 - 3 * 400 / 8 - 200);
    EXPECT_EQ(value_to_row(graphs, compressed_characteristic(-100)), 200 + 3 * 400 / 8);
    // Every segment in the passband lies between the rows of 1 and −1.
    for (const TFigure& segment : canvas.solid_lines())
        if (segment.x1 <= column_of(wp)) {
            EXPECT_GE(segment.y1, row_of(1));
            EXPECT_LE(segment.y1, row_of(-1));
        }
}

TEST_F(ResponseTest, PhaseAndComplexDivision)
{
    struct Division {
        extended a, b, c, d, re, im;
    };
    for (const Division& q : {Division{1, 2, 3, 4, 11.0L / 25, 2.0L / 25}, Division{1, 2, 0, 2, 1, -0.5L},
                             Division{1, 2, 2, 0, 0.5L, 1}, Division{-3, 0, -1, 0, 3, 0}}) {
        const TComplex r = TComplex(q.a, q.b) / TComplex(q.c, q.d);
        EXPECT_NEAR(r.re, q.re, 1E-18L);
        EXPECT_NEAR(r.im, q.im, 1E-18L);
    }

    // P/E = −1: a negative real gives −180, not 180.
    TFilter f;
    f.P = real_poly({-1});
    f.E = real_poly({1});
    EXPECT_EQ(phase_value(f, 0.5L), -180);
    f.E = real_poly({1, 1});  // −1/(1 + jw): second quadrant
    EXPECT_NEAR(phase_value(f, 1), 135, 1E-15L);
    f.P = real_poly({1});  // 1/(1 + jw)
    EXPECT_NEAR(phase_value(f, 1), -45, 1E-15L);
    f.E = real_poly({-1, 1});  // 1/(−1 + jw): third quadrant
    EXPECT_NEAR(phase_value(f, 1), -135, 1E-15L);
}

// A transmission zero on a sample floors the power ratio at 1E-20: about −200 dB.
TEST_F(ResponseTest, MagnitudeFloors)
{
    TFilter f;
    f.P = real_poly({1, 0, 1});  // zeros at ±j
    f.E = real_poly({1, 2, 1});
    EXPECT_NEAR(magnitude_value(f, 1), 4.342944818L * std::log(1E-20L), 1E-15L);
    EXPECT_NEAR(magnitude_value(f, 1), -200, 1E-6L);
    // E(jw) = 0 has the same floor: the ratio is |P|²·1E20.
    f.E = real_poly({0});
    EXPECT_NEAR(magnitude_value(f, 0), 200, 1E-6L);
}

TEST_F(ResponseTest, GridLines)
{
    table_of({butterworth(3)});
    struct Case {
        bool log;
        extended wmin, wmax, ymin, ymax;
        std::vector<extended> ws, ys;  // the grid's values
    };
    const Case cases[] = {
        {false, 0, 2, -4, 4, {0, 1}, {-4, -3, -2, -1, 0, 1, 2, 3}},
        {false, 0, 2, -180, 180, {0, 1}, {-100, 0, 100}},
        {false, 0, 2, -60, 10, {0, 1}, {-60, -50, -40, -30, -20, -10, 0}},
        {true, 0.1L, 10, 0, 20, {0.2L, 0.3L, 0.4L, 0.5L, 0.6L, 0.7L, 0.8L, 0.9L, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("w " + std::to_string(double(c.wmin)) + ".." + std::to_string(double(c.wmax)) + ", y " +
                     std::to_string(double(c.ymin)) + ".." + std::to_string(double(c.ymax)));
        st.params.logscale = c.log;
        graphs.grid = true;
        plot(kind_magnitude, c.wmin, c.wmax, c.ymin, c.ymax);
        ASSERT_EQ(graphs.plot_log, c.log);
        std::vector<int> columns, rows;
        for (const TFigure& line : canvas.grid_lines()) {
            if (line.vertical_line()) {
                EXPECT_EQ(line.y0, 0);
                EXPECT_EQ(line.y1, 400);
                columns.push_back(line.x0);
                // On a logarithmic axis the decade line is yellow, the others silver.
                EXPECT_EQ(line.pen, c.log && line.x0 == column_of(1) ? colour_yellow : colour_silver);
            } else {
                ASSERT_TRUE(line.horizontal_line());
                EXPECT_EQ(line.x0, 57);
                EXPECT_EQ(line.x1, 680);
                rows.push_back(line.y0);
            }
        }
        std::vector<int> expected_columns, expected_rows;
        for (const extended w : c.ws)
            expected_columns.push_back(column_of(w));
        for (const extended y : c.ys)
            expected_rows.push_back(row_of(y));
        EXPECT_EQ(columns, expected_columns);
        EXPECT_EQ(rows, expected_rows);
    }
}

TEST_F(ResponseTest, FrameLabelsAndCaptions)
{
    table_of({butterworth(3)});
    st.params.logscale = false;
    graphs.grid = false;  // the grid's labels have a test of their own
    const char* const captions[] = {"Função característica normalizada", "Módulo", "Atraso de grupo", "Fase"};
    const char* const units[] = {"(*)", "dB", "seg", "deg"};
    for (int kind = 1; kind <= 4; ++kind) {
        plot(kind, 0, 2, -60, 10);
        EXPECT_EQ(canvas.caption, captions[kind - 1]);
        const auto fills = canvas.of_kind(TFigure::Kind::fill);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].brush, colour_black);
        EXPECT_EQ(fills[0].corners(), (std::array{0, 0, 680, 413}));
        const auto frames = canvas.of_kind(TFigure::Kind::frame);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].pen, colour_white);
        EXPECT_EQ(frames[0].corners(), (std::array{57, 0, 680, 401}));

        struct Label {
            int x, y;
            std::string text;
        };
        const std::string unit = units[kind - 1];
        const std::vector<Label> expected{
            {55 - 6 * 7, 0, " 10.00"},         {55 - 6 * 7, 388, "-60.00"},
            {58, 401, "   0.000"},             {678 - 8 * 7, 401, "   2.000"},
            {55 - 5 * 7, 401, "rad/s"},        {55 - 7 * int(unit.size()), 194, unit},
        };
        const auto texts = canvas.of_kind(TFigure::Kind::text);
        ASSERT_EQ(texts.size(), expected.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, expected[i].text);
            EXPECT_EQ(texts[i].x0, expected[i].x) << expected[i].text;
            EXPECT_EQ(texts[i].y0, expected[i].y) << expected[i].text;
            EXPECT_EQ(texts[i].font, colour_yellow);
            EXPECT_EQ(texts[i].brush, colour_black);
        }
    }
    EXPECT_EQ(canvas.shown, 4);
}

// wmin = 0 switches the parameter logscale off: this plot and the next are linear.
TEST_F(ResponseTest, NonPositiveLimitTurnsTheLogarithmicAxisOff)
{
    table_of({butterworth(3)});
    ASSERT_TRUE(st.params.logscale);
    plot(kind_magnitude, 0, 10, -60, 10);
    EXPECT_FALSE(graphs.plot_log);
    EXPECT_FALSE(st.params.logscale);
    plot(kind_magnitude, 0.1L, 10, -60, 10);
    EXPECT_FALSE(graphs.plot_log);
    EXPECT_NEAR(graphs.x_scale * 5.05L + graphs.x_offset, (57 + 680) / 2.0L, 1E-12L);

    plot(kind_magnitude, 1E12L, 1E15L, -60, 10);  // both limits held at 1E10
    EXPECT_EQ(graphs.plot_wmin, 1E10L);
    EXPECT_EQ(graphs.plot_wmax, 1E10L);
}

// Crossed or equal limits switch the grid off; with the grid switched on again
// ("G") or limits beyond the reals, nothing hangs and no row is invented.
TEST_F(ResponseTest, DegenerateLimitsDrawAndReturn)
{
    table_of({butterworth(3), butterworth(4)});
    st.params.logscale = false;
    struct Case {
        extended wmin, wmax, ymin, ymax;
    };
    const extended huge = std::numeric_limits<extended>::max();
    for (const Case& c : {Case{2, 0, -60, 10}, Case{0, 2, 10, -60}, Case{1, 1, -60, 10}, Case{0, 2, 5, 5},
                         Case{0, 2, -huge, huge}, Case{0, 2, -INFINITY, 10}, Case{0, 2, 1, std::nextafter(1.0L, 2.0L)},
                         Case{NAN, 2, -60, 10}}) {
        SCOPED_TRACE(std::to_string(double(c.wmin)) + ".." + std::to_string(double(c.wmax)) + ", " +
                     std::to_string(double(c.ymin)) + ".." + std::to_string(double(c.ymax)));
        for (const bool grid : {true, false}) {
            graphs.grid = grid;
            plot(kind_magnitude, c.wmin, c.wmax, c.ymin, c.ymax);
            EXPECT_EQ(canvas.of_kind(TFigure::Kind::frame).size(), 1u);
            EXPECT_LE(canvas.grid_lines().size(), 30u);
            for (const TFigure& segment : canvas.solid_lines()) {
                EXPECT_TRUE(segment.y0 >= 0 && segment.y0 <= 400 && segment.y1 >= 0 && segment.y1 <= 400);
                EXPECT_TRUE(segment.x0 >= 57 && segment.x1 <= 680);
            }
        }
        if (!(c.wmax > c.wmin) && !std::isnan(c.wmin)) {
            EXPECT_FALSE(graphs.grid);
        }
    }
    // Equal frequency limits leave no column with a frequency: no curve.
    graphs.grid = true;
    plot(kind_magnitude, 1, 1, -60, 10);
    EXPECT_FALSE(graphs.grid);
    EXPECT_TRUE(canvas.solid_lines().empty());
}

// Twelve colours that stand out from one another and from the black background,
// none pure blue; then the same colours dashed, dash-dotted, ... In black and
// white every curve is white and the dashes alone tell them apart.
TEST_F(ResponseTest, ColoursAndDashesOfTheFilters)
{
    const int count = 26;
    st.table.nfil = count;
    st.table.computed = true;
    for (int i = 1; i <= count; ++i)
        st.table.filters[i] = butterworth(2);
    plot(kind_magnitude, 0.1L, 10, -60, 10);
    const auto curves = canvas.of_kind(TFigure::Kind::polyline);
    ASSERT_EQ(curves.size(), std::size_t(count));
    for (int i = 1; i <= count; ++i) {
        const TFigure& curve = curves[i - 1];
        EXPECT_EQ(curve.points.size(), 624u) << "filter " << i;
        EXPECT_EQ(curve.pen, curves[(i - 1) % 12].pen) << "filter " << i;
        const TPenStyle style = i <= 12 ? TPenStyle::solid : i <= 24 ? TPenStyle::dashed : TPenStyle::dash_dot;
        EXPECT_EQ(curve.style, style) << "filter " << i;
    }
    EXPECT_EQ(curves[0].pen, colour_white);
    EXPECT_EQ(curves[1].pen, colour_yellow);
    const auto distance = [](TColour a, TColour b) {
        return std::hypot(double(a.r) - b.r, double(a.g) - b.g, double(a.b) - b.b);
    };
    // The contrast ratio on black of the sRGB definition (WCAG 2): pure blue has 2.4.
    const auto contrast_on_black = [](TColour c) {
        const auto linear = [](double v) {
            v /= 255;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        const double luminance = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
        return (luminance + 0.05) / 0.05;
    };
    EXPECT_LT(contrast_on_black({0, 0, 255}), 3);
    for (int i = 0; i < 12; ++i) {
        const TColour ci = curves[i].pen;
        EXPECT_GE(contrast_on_black(ci), 4.5) << "filter " << i + 1;
        for (int k = 0; k < i; ++k)
            EXPECT_GE(distance(ci, curves[k].pen), 90) << "filters " << k + 1 << " and " << i + 1;
    }

    graphs.black_white = true;
    plot(kind_magnitude, 0.1L, 10, -60, 10);
    const auto white = canvas.of_kind(TFigure::Kind::polyline);
    const TPenStyle cycle[] = {TPenStyle::solid, TPenStyle::dashed, TPenStyle::dash_dot, TPenStyle::dash_dot_dot};
    for (int i = 1; i <= count; ++i) {
        EXPECT_EQ(white[i - 1].pen, colour_white);
        EXPECT_EQ(white[i - 1].style, cycle[(i - 1) % 4]);
    }
}

// Filter 2 of three, paint box 680 wide: one line per column 57..680.
TEST_F(ResponseTest, CurveFile)
{
    table_of({butterworth(2), butterworth(3), butterworth(4)});
    TTempDir dir;
    const std::string path = dir.file("curva.txt");
    graphs.curve_number = 2;
    graphs.curve_file = std::make_unique<TTextFileWriter>(path);
    graphs.save_curve = true;
    plot(kind_magnitude, 0.1L, 10, -60, 10);
    EXPECT_FALSE(graphs.save_curve);
    EXPECT_FALSE(graphs.curve_file);
    EXPECT_EQ(ui.log, std::vector<std::string>{"Curva #2 salva em " + path});

    const std::string bytes = read_bytes(path);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 624u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const extended w = column_to_frequency(graphs, 57 + extended(i));
        ASSERT_EQ(lines[i], text_exp(w, 23) + " " + text_exp(magnitude_value(st.table.filters[2], w), 23));
    }
    // Butterworth of order 3: −10·log10(1 + w⁶) dB, from 0.1 to 10 rad/s.
    EXPECT_EQ(lines.front().substr(0, 23), " 1.00000000000000E-0001");
    EXPECT_EQ(lines.back().substr(0, 23), " 1.00000000000000E+0001");
    for (const std::string& line : {lines.front(), lines[300], lines.back()}) {
        const extended w = std::stold(line.substr(0, 23));
        const extended dB = std::stold(line.substr(24));
        EXPECT_NEAR(dB, -10 * std::log10(1 + std::pow(w, 6)), 1E-9L * (1E-6L + std::fabs(dB))) << line;
    }
    EXPECT_EQ(canvas.solid_lines().size(), 3u * 623);  // the curves are drawn all the same
    // The curve saved is the one drawn: its rows are those of the file's values.
    const auto saved = canvas.of_kind(TFigure::Kind::polyline)[1];
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(saved.points[i].y, value_to_row(graphs, std::stold(lines[i].substr(24))));

    // Curve number 0 matches no filter: the file is closed empty, and logged.
    graphs.curve_number = 0;
    graphs.curve_file = std::make_unique<TTextFileWriter>(path);
    graphs.save_curve = true;
    plot(kind_magnitude, 0.1L, 10, -60, 10);
    EXPECT_EQ(read_bytes(path), "");
    EXPECT_EQ(ui.log.back(), "Curva #0 salva em " + path);
    EXPECT_FALSE(graphs.save_curve);
}

// A full disk: the plot is finished, then the error reaches the command boundary.
TEST_F(ResponseTest, CurveFileWriteErrorAfterTheDrawing)
{
    table_of({butterworth(2)});
    graphs.curve_number = 1;
    graphs.curve_file = std::make_unique<TTextFileWriter>("/dev/full");
    graphs.save_curve = true;
    EXPECT_THROW(plot(kind_phase, 0.1L, 10, -180, 180), TIoError);
    EXPECT_EQ(canvas.solid_lines().size(), 623u);
    EXPECT_FALSE(graphs.save_curve);
    EXPECT_FALSE(graphs.curve_file);
    EXPECT_TRUE(ui.log.empty());
    EXPECT_NO_THROW(plot(kind_phase, 0.1L, 10, -180, 180));  // the next repaint writes nothing
}

// E′(s) of the curve file's group delay: k·coef[k], the same constant. For the
// Butterworth filter of order 3, E = 1 + 2s + 2s² + s³, the delay at 0 is
// E′(0)/E(0) = 2 s, and (2 + w² + 2w⁴)/(1 + w⁶) in general.
TEST_F(ResponseTest, GroupDelayOfTheCurveFile)
{
    const TFilter f = butterworth(3);
    const TPoly dE = derivative(f.E);
    EXPECT_EQ(dE.degree, 2);
    EXPECT_EQ(dE.cte, f.E.cte);
    for (int k = 0; k <= 2; ++k)
        EXPECT_NEAR(dE.coef[k], (k + 1) * f.E.coef[k + 1], 1E-18L);
    for (const extended w : {0.0L, 0.5L, 1.0L, 3.0L}) {
        const extended w2 = w * w;
        EXPECT_NEAR(group_delay_value(f.E, dE, w), (2 + w2 + 2 * w2 * w2) / (1 + w2 * w2 * w2), 1E-15L);
    }
    EXPECT_EQ(derivative(real_poly({5})).degree, 0);
}

TEST_F(ResponseTest, GraphCommandsNeedAComputedTable)
{
    table_of({butterworth(3)});
    st.table.computed = false;
    Grafico1Click(context, canvas);
    Grafico2Click(context, canvas);
    Grafico3Click(context, canvas);
    Grafico4Click(context, canvas);
    EXPECT_TRUE(canvas.figures.empty());
    EXPECT_EQ(canvas.shown, 0);

    st.table.computed = true;
    struct Case {
        void (*command)(TGraphContext&, TCanvas&);
        int kind;
        extended TParams::*low;
        extended TParams::*high;
    };
    for (const Case& c : {Case{Grafico1Click, 1, &TParams::kmin, &TParams::kmax},
                         Case{Grafico2Click, 2, &TParams::tmin, &TParams::tmax},
                         Case{Grafico3Click, 4, &TParams::fmin, &TParams::fmax},
                         Case{Grafico4Click, 3, &TParams::dmin, &TParams::dmax}}) {
        c.command(context, canvas);
        EXPECT_EQ(graphs.plot_kind, c.kind);
        EXPECT_EQ(graphs.plot_wmin, st.params.wmin);
        EXPECT_EQ(graphs.plot_wmax, st.params.wmax);
        EXPECT_EQ(graphs.plot_ymin, st.params.*c.low);
        EXPECT_EQ(graphs.plot_ymax, st.params.*c.high);
    }
}

namespace {

// The boxes of two texts of the recording canvas (7 pixels a character, 12 high),
// without the blanks that right-align them, meet.
bool overlap(const TFigure& a, const TFigure& b)
{
    const auto left = [](const TFigure& t) {
        return t.x0 + 7 * static_cast<int>(std::min(t.text.find_first_not_of(' '), t.text.size()));
    };
    const int a_right = a.x0 + 7 * static_cast<int>(utf8_length(a.text));
    const int b_right = b.x0 + 7 * static_cast<int>(utf8_length(b.text));
    return left(a) < b_right && left(b) < a_right && a.y0 < b.y0 + 12 && b.y0 < a.y0 + 12;
}

}  // namespace

// The step of a range whose length lies a rounding from a power of ten follows
// the side the stored length lies on (log10 h − 0.5 is then a rounding from a
// tie), and an exact power of ten is a tie rounded to even; the frequency's
// offset 0.499999 keeps the power of ten just below h.
TEST(GridStep, PowersOfTenAndTheRangesBesideThem)
{
    const extended below_hundredth = -0.095L - -0.105L;  // 0.0099999999999999999981
    ASSERT_LT(below_hundredth, 0.01L);
    const extended above_tenth = 0.1L;  // 0.10000000000000000000136
    const extended below_tenth = std::nextafter(above_tenth, 0.0L);
    struct Case {
        extended h, offset, step;
    };
    const Case cases[] = {
        {below_hundredth, value_step_offset, 0.001L},  // −2.5 − 8e-21 → −3
        {above_tenth, value_step_offset, 0.1L},
        {below_tenth, value_step_offset, 0.01L},
        {1, value_step_offset, 1},      // −0.5 → 0
        {10, value_step_offset, 1},     // 0.5 → 0
        {100, value_step_offset, 100},  // 1.5 → 2
        {8, value_step_offset, 1},
        {360, value_step_offset, 100},
        {below_tenth, frequency_step_offset, 0.1L},
        {below_hundredth, frequency_step_offset, 0.01L},
        {2, frequency_step_offset, 1},
        {100, frequency_step_offset, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid_step(c.h, c.offset), c.step) << double(c.h) << " " << double(c.offset);
}

// Every grid line that has room carries its value, with the decimals of the
// grid's step, so that a zoom into a ripple of 0.1 dB reads as such; no label
// overprints another or leaves the paint box; the limits show at least the
// decimals of their grid.
TEST_F(ResponseTest, GridLabelsSuitTheRangeAndNeverOverlap)
{
    table_of({butterworth(3)});
    struct Case {
        bool log;
        extended wmin, wmax, ymin, ymax;
        std::vector<std::string> values, frequencies;  // the grid labels drawn, in order
        std::string ymax_label;
    };
    const Case cases[] = {
        // −60 lies under the lower limit, and 0 rad/s under the left one.
        {false, 0, 2, -60, 10, {"-50", "-40", "-30", "-20", "-10", "0"}, {"1"}, " 10.00"},
        // A ripple of 0.1 dB: −0.1 under the lower limit.
        {false, 0, 2, -0.1L, 0.02L, {"0.0"}, {"1"}, "  0.02"},
        // Steps of 0.001 dB; the unit "dB" gives way to −0.100 in the middle.
        {false, 0.98L, 1.02L, -0.105L, -0.095L,
         {"-0.104", "-0.103", "-0.102", "-0.101", "-0.100", "-0.099", "-0.098", "-0.097", "-0.096"},
         {"0.99", "1.00", "1.01"}, "-0.095"},
        // Decades: the labels crowd towards each decade's end, and skip there;
        // the unit gives way to 0.
        {true, 0.1L, 10, -4, 4, {"-3", "-2", "-1", "0", "1", "2", "3"},
         {"0.2", "0.3", "0.4", "0.5", "0.6", "0.8", "1", "2", "3", "4", "5", "6"}, "  4.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("w " + std::to_string(double(c.wmin)) + ".." + std::to_string(double(c.wmax)) + ", y " +
                     std::to_string(double(c.ymin)) + ".." + std::to_string(double(c.ymax)));
        st.params.logscale = c.log;
        graphs.grid = true;
        plot(kind_magnitude, c.wmin, c.wmax, c.ymin, c.ymax);
        const auto texts = canvas.of_kind(TFigure::Kind::text);
        ASSERT_GE(texts.size(), 6u);
        EXPECT_EQ(texts[0].text, c.ymax_label);
        // The limits and "rad/s" first, the unit of the values last.
        EXPECT_EQ(texts.back().text, "dB");
        std::vector<std::string> values, frequencies;
        for (std::size_t i = 5; i + 1 < texts.size(); ++i) {
            const TFigure& t = texts[i];
            if (t.y0 > 400) {
                frequencies.push_back(t.text);
                // Centred on its line: the column of its value.
                EXPECT_NEAR(t.x0 + 3.5 * t.text.size(), column_of(std::stold(t.text)), 4) << t.text;
            } else {
                values.push_back(t.text);
                EXPECT_EQ(t.x0 + 7 * int(t.text.size()), 55) << t.text;
                EXPECT_NEAR(t.y0 + 6, row_of(std::stold(t.text)), 1) << t.text;
            }
        }
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(frequencies, c.frequencies);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(texts[i].x0 >= 0 && texts[i].x0 + 7 * int(utf8_length(texts[i].text)) <= 680)
                << texts[i].text;
            for (std::size_t k = 0; k < i; ++k)
                EXPECT_FALSE(overlap(texts[i], texts[k])) << texts[i].text << " over " << texts[k].text;
        }
    }
}

// The unit of the values stands between two grid values, never in place of
// one: 0 deg in the middle of the phase plot, 10 s in the middle of the delay's.
TEST_F(ResponseTest, UnitLabelGivesWayToTheMiddleValue)
{
    table_of({butterworth(3)});
    st.params.logscale = false;
    graphs.grid = true;
    struct Case {
        int kind;
        extended ymin, ymax;
        std::string unit, middle;
    };
    for (const Case& c : {Case{kind_phase, -180, 180, "deg", "0"}, Case{kind_group_delay, 0, 20, "seg", "10"}}) {
        plot(c.kind, 0, 2, c.ymin, c.ymax);
        const auto texts = canvas.of_kind(TFigure::Kind::text);
        const auto found = [&](const std::string& text) {
            return std::find_if(texts.begin(), texts.end(), [&](const TFigure& t) { return t.text == text; });
        };
        ASSERT_NE(found(c.middle), texts.end()) << c.unit;
        EXPECT_NEAR(found(c.middle)->y0 + 6, row_of((c.ymin + c.ymax) / 2), 1) << c.unit;
        ASSERT_NE(found(c.unit), texts.end()) << c.unit;
        EXPECT_FALSE(overlap(*found(c.unit), *found(c.middle))) << c.unit;
        EXPECT_GT(found(c.unit)->y0, 0);
        EXPECT_LT(found(c.unit)->y0 + 12, 401);
    }
}

// A filter whose specification changed after the computation has no curve,
// and the graph command says so; the others are drawn as before.
TEST_F(ResponseTest, FiltersChangedSinceTheComputationAreLeftOut)
{
    compute({{3, 3, 3}, {5, 1, 1}, {4, 0, 2}});
    specification_changed(st.table.filters[2]);
    const std::size_t mark = ui.log.size();
    Grafico2Click(context, canvas);
    std::vector<TColour> colours;
    for (const TFigure& f : canvas.of_kind(TFigure::Kind::polyline))
        if (colours.empty() || colours.back() != f.pen)
            colours.push_back(f.pen);
    EXPECT_EQ(colours, (std::vector<TColour>{curve_colour(1), curve_colour(3)}));
    EXPECT_EQ(ui.log_from(mark), (std::vector<std::string>{"* Filtros sem resultados: 2 (a especificação mudou "
                                                           "depois do cálculo); fora do gráfico"}));
}

// The legend: one row per filter at the top right, a stretch of the filter's
// pen and its number in its colour; "N" hides it. A table too long for the
// area shows a window of it, with marks of what lies above and below, that
// PgUp and PgDn move.
TEST_F(ResponseTest, LegendOfTheFilters)
{
    table_of({butterworth(2), butterworth(3), butterworth(4)});
    graphs.legend = true;
    plot(kind_magnitude, 0.1L, 10, -60, 10);
    const auto frames = canvas.of_kind(TFigure::Kind::frame);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].x1, 680 - 4);
    EXPECT_EQ(frames[1].y0, 4);
    const auto all_texts = canvas.texts();
    EXPECT_EQ(std::vector<std::string>(all_texts.end() - 3, all_texts.end()),
              (std::vector<std::string>{"1", "2", "3"}));
    const auto texts = canvas.of_kind(TFigure::Kind::text);
    const auto samples = canvas.segments_if([&](const TFigure& f) {
        return f.kind == TFigure::Kind::line && f.style == TPenStyle::solid && f.x0 > frames[1].x0;
    });
    ASSERT_EQ(samples.size(), 3u);
    for (int i = 1; i <= 3; ++i) {
        const TFigure& number = texts[texts.size() - 4 + i];
        EXPECT_EQ(number.font, curve_colour(i));
        EXPECT_EQ(samples[i - 1].pen, curve_colour(i));
        EXPECT_EQ(samples[i - 1].y0, number.y0 + 6);  // the stretch beside its number
        EXPECT_LT(samples[i - 1].x1, number.x0);
    }
    EXPECT_EQ(graph_key(context, 'n'), TKeyAction::redraw);
    EXPECT_FALSE(graphs.legend);
    plot(kind_magnitude, 0.1L, 10, -60, 10);
    EXPECT_EQ(canvas.of_kind(TFigure::Kind::frame).size(), 1u);
    EXPECT_EQ(graph_key(context, 'N'), TKeyAction::redraw);
    EXPECT_TRUE(graphs.legend);

    // 40 filters in an area of 400 rows: 29 rows of 13, 27 of them filters.
    st.table.nfil = 40;
    for (int i = 4; i <= 40; ++i)
        st.table.filters[i] = butterworth(2);
    ASSERT_EQ(legend_rows(400, 12), 29);
    struct Case {
        int scroll;
        std::string first_row, first_filter, last_filter, last_row;
    };
    for (const Case& c : {Case{0, "", "1", "27", "▼ PgDn"}, Case{10, "▲ PgUp", "11", "37", "▼ PgDn"},
                         Case{10, "▲ PgUp", "14", "40", ""}, Case{-30, "", "1", "27", "▼ PgDn"}}) {
        scroll_legend(graphs, c.scroll, 40);
        plot(kind_magnitude, 0.1L, 10, -60, 10);
        const TFigure panel = canvas.of_kind(TFigure::Kind::frame).at(1);
        std::vector<std::string> legend;
        for (const TFigure& t : canvas.of_kind(TFigure::Kind::text))
            if (t.x0 > panel.x0 && t.y0 < 400)
                legend.push_back(t.text);
        std::vector<std::string> expected;
        if (!c.first_row.empty())
            expected.push_back(c.first_row);
        for (int i = std::stoi(c.first_filter); i <= std::stoi(c.last_filter); ++i)
            expected.push_back(std::to_string(i));
        if (!c.last_row.empty())
            expected.push_back(c.last_row);
        EXPECT_EQ(legend, expected) << "scroll " << c.scroll;
    }
}

// A plot that no longer matches the table (marked by the windows when it
// changes or a computation starts, or a table not computed) shows a notice
// instead of curves, until a graph command draws it again.
TEST_F(ResponseTest, OutOfDatePlotsShowANotice)
{
    table_of({butterworth(3)});
    Grafico2Click(context, canvas);
    const auto expect_notice = [&](const char* where) {
        EXPECT_EQ(canvas.of_kind(TFigure::Kind::polyline).size(), 0u) << where;
        EXPECT_EQ(canvas.texts(), (std::vector<std::string>{out_of_date_text[0], out_of_date_text[1]})) << where;
        EXPECT_EQ(canvas.of_kind(TFigure::Kind::fill)[0].corners(), (std::array{0, 0, 680, 413})) << where;
    };
    graphs.out_of_date = true;
    canvas.figures.clear();
    repaint_response(context, canvas);
    expect_notice("marked");

    // A graph command on a table still being computed does nothing.
    st.table.computed = false;
    graphs.out_of_date = false;
    canvas.figures.clear();
    repaint_response(context, canvas);
    expect_notice("not computed");
    Grafico2Click(context, canvas);
    EXPECT_TRUE(canvas.of_kind(TFigure::Kind::polyline).empty());

    st.table.computed = true;
    graphs.out_of_date = true;
    Grafico2Click(context, canvas);
    EXPECT_FALSE(graphs.out_of_date);
    canvas.figures.clear();
    repaint_response(context, canvas);
    EXPECT_EQ(canvas.of_kind(TFigure::Kind::polyline).size(), 1u);
}

// A filter whose roots are not those of its polynomials is drawn from the
// polynomials: the rows of the extended evaluation.
TEST_F(ResponseTest, FilterWithoutUsableRootsIsDrawnFromItsPolynomials)
{
    TFilter f = chebyshev(5, 0.5L);
    f.pole_re[1] *= 2;  // as an entry being recomputed may hold
    table_of({f});
    for (const int kind : {kind_magnitude, kind_phase, kind_group_delay}) {
        plot(kind, 0.1L, 10, kind == kind_phase ? -180 : kind == kind_magnitude ? -60 : 0, kind == kind_phase ? 180 : 20);
        const TPoly dE = derivative(f.E);
        const auto curve = canvas.of_kind(TFigure::Kind::polyline).at(0);
        for (const TPoint& p : curve.points) {
            const extended w = column_to_frequency(graphs, p.x);
            const extended y = kind == kind_magnitude ? magnitude_value(f, w)
                               : kind == kind_phase   ? phase_value(f, w)
                                                      : group_delay_value(f.E, dE, w);
            ASSERT_EQ(p.y, value_to_row(graphs, y)) << "kind " << kind << ", w = " << double(w);
        }
    }
}

// A mask given, the magnitude plot shows it dashed in red: the Amax line up to
// 1 rad/s and down from there, the Amin line from ws on and up from there. The
// key M hides it; other plots never show it.
TEST_F(ResponseTest, MaskOverTheMagnitudeWhenShown)
{
    compute({{3, 1, 1}});
    graphs.mask = TPlotMask{true, true, 2, 1, 40};
    auto mask_lines = [&] {
        std::vector<std::array<int, 4>> found;
        for (const TFigure& f : canvas.lines_of_style(TPenStyle::dashed))
            if (f.pen == colour_red)
                found.push_back(f.corners());
        return found;
    };
    plot(kind_magnitude, 0.1L, 10, -60, 10);
    const int left = graphs.area_left, right = graphs.area_right;
    const int top = graphs.area_top, bottom = graphs.area_bottom;
    const std::vector<std::array<int, 4>> expected = {
        {left, row_of(-1), column_of(1), row_of(-1)},
        {column_of(1), row_of(-1), column_of(1), bottom},
        {column_of(2), top, column_of(2), row_of(-40)},
        {column_of(2), row_of(-40), right, row_of(-40)},
    };
    EXPECT_EQ(mask_lines(), expected);
    EXPECT_EQ(graph_key(context, 'm'), TKeyAction::redraw);
    EXPECT_FALSE(graphs.mask.shown);
    plot(kind_magnitude, 0.1L, 10, -60, 10);
    EXPECT_TRUE(mask_lines().empty());
    graph_key(context, 'M');
    EXPECT_TRUE(graphs.mask.shown);
    plot(kind_phase, 0.1L, 10, -180, 180);
    EXPECT_TRUE(mask_lines().empty());
}

// A Cauer 5 with lossy inductors (Q = 10) as its real ladder: its magnitude,
// phase and delay drawn solid in the filter's pen beside the ideal curve,
// dotted, each sample on the row of the nodal analysis of the lossy circuit;
// a table changed since leaves the real ladder out.
TEST_F(ResponseTest, RealLadderBesideTheIdealCurve)
{
    st.params.salvarladder = true;
    compute({{5, 1, 1}});
    const TCircuit lossy = lossy_circuit(ladder_circuit(st.table.filters[1], st.params), {10, std::nullopt, 1});
    // H = 2·√(Rg/Rl)·V(out) for 1 V behind Rg.
    const auto nodal = [&](extended w) {
        const std::vector<TComplex> V = solve_linear(node_equations(lossy, TComplex(0, w)));
        return 2 * std::sqrt(lossy.Rg / lossy.Rl) * V[static_cast<std::size_t>(wired_nodes(lossy)[node_out] - 1)];
    };
    const auto value = [&](int kind, extended w) {
        if (kind == kind_magnitude)
            return 10 * std::log10(squared_magnitude(nodal(w)));
        if (kind == kind_phase)
            return argument(nodal(w)) * 180 / pi;
        const extended h = 1E-6L * w;
        return -argument(nodal(w + h) / nodal(w - h)) / (2 * h);
    };
    struct Case {
        int kind;
        extended ymin, ymax;
    };
    for (const Case c : {Case{kind_magnitude, -60, 5}, Case{kind_phase, -180, 180}, Case{kind_group_delay, -2, 10}}) {
        graphs.real_ladders = {{1, lossy, st.table.revision}};
        plot(c.kind, 0.1L, 10, c.ymin, c.ymax);
        std::size_t real_points = 0, ideal_points = 0;
        for (const TFigure& f : canvas.of_kind(TFigure::Kind::polyline)) {
            EXPECT_EQ(f.pen, curve_colour(1));
            if (f.style == TPenStyle::dotted) {
                ideal_points += f.points.size();
                continue;
            }
            for (const TPoint& p : f.points) {
                ++real_points;
                const extended y = value(c.kind, column_to_frequency(graphs, p.x));
                // Rows held on the area's edges, and the phase's turn from 180° to −180°, aside.
                if (y > c.ymin && y < c.ymax && std::fabs(y) < 179) {
                    EXPECT_NEAR(p.y, row_of(y), 1) << "kind " << c.kind << " at column " << p.x;
                }
            }
        }
        EXPECT_GT(real_points, 600u) << c.kind;
        EXPECT_GT(ideal_points, 600u) << c.kind;

        graphs.real_ladders.front().revision = st.table.revision - 1;
        plot(c.kind, 0.1L, 10, c.ymin, c.ymax);
        for (const TFigure& f : canvas.of_kind(TFigure::Kind::polyline))
            EXPECT_NE(f.style, TPenStyle::dotted) << c.kind;
    }
}

// Under a transform the delay axis is sized from every delay drawn. A real
// ladder with every element 1.5 times the ideal's is the ideal bandpass at
// 1.5·w: its delay 1.5·τ(1.5·w) peaks 1.5 times as high as the ideal curve,
// above the 1.2 times the ideal's alone would leave room for; no sample of it
// is held on the top edge.
TEST_F(ResponseTest, TransformedDelayAxisHoldsTheRealLadder)
{
    st.params.salvarladder = true;
    compute({{5, 1, 1}});
    const TFilter& f = st.table.filters[1];
    const TTransform t{TTransformKind::bandpass, 1, 2};
    constexpr extended a = 1.5L;
    graphs.transform = t;
    graphs.real_ladders = {{1, bandpass(ladder_circuit(f, st.params), 1 / a, 2 / a), st.table.revision}};
    Grafico4Click(context, canvas);

    const TBandView view = band_view(t);
    extended ideal = 0, real = 0;
    for (int k = 0; k <= 2000; ++k) {
        const extended w = view.wmin + (view.wmax - view.wmin) * k / 2000;
        ideal = std::max(ideal, transformed_group_delay(f, t, w));
        real = std::max(real, a * transformed_group_delay(f, t, a * w));
    }
    ASSERT_GT(real, 1.3L * ideal);
    EXPECT_EQ(graphs.plot_ymin, 0);
    // The axis' own samples may fall beside the sharp peak: above it, not beyond 1.2 times it.
    EXPECT_GT(graphs.plot_ymax, real);
    EXPECT_LE(graphs.plot_ymax, 1.2L * real);
    std::size_t real_points = 0, held_on_top = 0;
    for (const TFigure& figure : canvas.of_kind(TFigure::Kind::polyline)) {
        if (figure.style == TPenStyle::dotted)
            continue;
        real_points += figure.points.size();
        held_on_top += std::count_if(figure.points.begin(), figure.points.end(),
                                     [&](const TPoint& p) { return p.y <= graphs.area_top; });
    }
    EXPECT_GT(real_points, 600u);
    EXPECT_EQ(held_on_top, 0u);
}

// The curve file of a Cauer 23 (0.1/100 dB) across its band edge, where E(jw)
// is ~1e-15 of the sum of its terms: its magnitude and phase are those of its
// ladder, along the chain, not what the expanded polynomials round to (tenths
// of a dB off there).
TEST(CurveFileValues, HighOrderAtItsBandEdgeIsItsLadder)
{
    TState st;
    compute_table(st, {{23, 1, 1, 100, 0.1L}});
    const TFilter& f = st.table.filters[1];
    const TCircuit c = ladder_circuit(f, st.params);
    const TLadderChain chain = *ladder_chain(c);
    const std::vector<extended> values = element_values<extended>(c);
    // The plot leaves the constants' signs out.
    const extended sign = (f.P.cte < 0) != (f.E.cte < 0) ? -1 : 1;
    for (int k = 0; k <= 150; ++k) {
        const extended w = 0.9L + 0.15L * k / 150;
        const extended gain = chain_gain<extended>(chain, values, w);
        if (!(gain > 1E-10L))
            continue;
        const extended dB = 10 * std::log10(gain);
        EXPECT_NEAR(magnitude_value(f, w), dB, 1E-9L * (1 + std::fabs(dB))) << "w = " << w;
        const extended phase = argument(sign * chain_response(chain, values, w)) * 180 / pi;
        extended d = phase_value(f, w) - phase;
        d -= 360 * nearest(d / 360);  // the same angle on either side of ±180
        EXPECT_NEAR(d, 0, 1E-9L) << "w = " << w;
    }
}
