// Time of one repaint of the graph window with a full table: 100 filters of order
// 40 with poles, zeros and polynomials that agree, one evaluation per pixel
// column of a paint box 1920 pixels wide, for each kind of curve; and of the
// pole-zero plot of the same table. Every repaint shows other ranges, as a zoom
// that follows the mouse does, so no sample of one repaint serves the next.
//
// Run: ./build/bench/ondrel_bench --benchmark_filter=Plot

#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <string>

#include "graphs/plot_filters.h"
#include "graphs/pole_zero.h"
#include "graphs/response.h"

namespace {

constexpr int paint_box_width = 1920;

// Draws nothing: the time is the plot's own.
class TNullCanvas : public TCanvas {
public:
    void set_pen_colour(TColour) override {}
    void set_pen_style(TPenStyle) override {}
    void set_pen_mode(TPenMode) override {}
    void set_brush_colour(TColour) override {}
    void set_font_colour(TColour) override {}
    void fill_rect(int, int, int, int) override {}
    void frame_rect(int, int, int, int) override {}
    void line(int x0, int, int x1, int) override { benchmark::DoNotOptimize(x0 + x1); }
    void polyline(const std::vector<TPoint>& points) override { benchmark::DoNotOptimize(points.data()); }
    void ellipse(int, int, int, int) override {}
    void text_out(int, int, const std::string&) override {}
    int text_width(const std::string& text) override { return 7 * static_cast<int>(text.size()); }
    int paint_box_width() override { return ::paint_box_width; }
    int paint_box_height() override { return 1000; }
    void set_caption(const std::string&) override {}
    void show_window() override {}
};

class TNoUI : public TUserInterface {
public:
    bool ask_yes_no(const std::string&) override { return false; }
    void ask_int(const std::string&, std::int32_t&) override {}
    void ask_real(const std::string&, extended&) override {}
    std::optional<std::string> choose_open_file() override { return {}; }
    std::optional<std::string> choose_save_file(TSaveFilter) override { return {}; }
    void show_error(const std::string&) override {}

protected:
    void write_log_line(const std::string&) override {}
};

// The table of 100 filters of order 40, built once.
const TFilterTable& highest_order_table()
{
    static const TFilterTable table = [] {
        TFilterTable t;
        const std::vector<TFilter> filters = highest_order_filters(max_filters);
        for (int i = 1; i <= max_filters; ++i)
            t.filters[i] = filters[i - 1];
        t.nfil = max_filters;
        t.computed = true;
        return t;
    }();
    return table;
}

struct TRanges {
    extended wmin, wmax, ymin, ymax;
};

// Sixteen steps of a zoom from the default ranges of each kind into the
// passband edge and, for the magnitude, into the ripple.
TRanges zoom_step(int kind, int step)
{
    const extended t = extended(step % 16) / 15;
    auto between = [t](extended from, extended to) { return from + t * (to - from); };
    auto between_log = [t](extended from, extended to) { return from * std::pow(to / from, t); };
    TRanges r{between_log(0.1L, 0.8L), between_log(10, 1.25L), 0, 0};
    switch (kind) {
    case kind_characteristic: r.ymin = between(-4, -1.5L); r.ymax = between(4, 1.5L); break;
    case kind_magnitude: r.ymin = between(-60, -1); r.ymax = between(10, 0.2L); break;
    case kind_group_delay: r.ymin = between(0, 5); r.ymax = between(20, 400); break;
    case kind_phase: r.ymin = between(-180, -90); r.ymax = between(180, 90); break;
    }
    return r;
}

void BM_PlotResponse(benchmark::State& state)
{
    TParams params;
    TGraphState graphs;
    TNoUI ui;
    TGraphContext context{highest_order_table(), params, graphs, ui};
    TNullCanvas canvas;
    const int kind = static_cast<int>(state.range(0));
    int step = 0;
    for (auto _ : state) {
        const TRanges r = zoom_step(kind, step++);
        plot_response(context, canvas, kind, r.wmin, r.wmax, r.ymin, r.ymax);
    }
    state.SetItemsProcessed(state.iterations() * max_filters * (paint_box_width - 57 + 1));
}
BENCHMARK(BM_PlotResponse)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_PlotPolesZeros(benchmark::State& state)
{
    TParams params;
    TGraphState graphs;
    TNoUI ui;
    TGraphContext context{highest_order_table(), params, graphs, ui};
    TNullCanvas canvas;
    int step = 0;
    for (auto _ : state) {
        const extended t = extended(step++ % 16) / 15;
        plot_poles_zeros(context, canvas, -2 + t, 2 - t, -2 + t, 2 - t);
    }
}
BENCHMARK(BM_PlotPolesZeros)->Unit(benchmark::kMicrosecond);

}  // namespace
