// Time of one repaint of the graph window with a full table: 100 filters of order
// 40, one evaluation per pixel column of a paint box 1920 pixels wide, for each
// kind of curve; and of the pole-zero plot of the same table.
//
// Run: ./build/bench/ondrel_bench --benchmark_filter=Plot

#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <string>

#include "graphs/pole_zero.h"
#include "graphs/response.h"
#include "model/state.h"

namespace {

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
    void polyline(const std::vector<TPoint>&) override {}
    void ellipse(int, int, int, int) override {}
    void text_out(int, int, const std::string&) override {}
    int text_width(const std::string& text) override { return 7 * static_cast<int>(text.size()); }
    int paint_box_width() override { return 1920; }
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

// Polynomials of degree 40 with coefficients of mixed size: the cost of a
// sample does not depend on their values.
void fill_table(TState& st)
{
    for (int i = 1; i <= max_filters; ++i) {
        TFilter& f = st.table.filters[i];
        f.n = max_order;
        f.alfa = 14;
        for (TPoly* p : {&f.X, &f.Y, &f.P, &f.E}) {
            p->degree = max_order;
            for (int k = 0; k <= max_order; ++k)
                p->coef[k] = std::cos(extended(i * 41 + k)) + 1.5L;
        }
        for (int k = 1; k <= max_order; ++k) {
            f.pole_re[k] = -std::fabs(std::sin(extended(k)));
            f.pole_im[k] = std::cos(extended(k));
            f.zero_im[k] = 1 + extended(k) / max_order;
        }
    }
    st.table.nfil = max_filters;
    st.table.computed = true;
}

void BM_PlotResponse(benchmark::State& state)
{
    TState st;
    TNoUI ui;
    TNullCanvas canvas;
    fill_table(st);
    const int kind = static_cast<int>(state.range(0));
    for (auto _ : state)
        plot_response(st, ui, canvas, kind, 0.1L, 10, -60, 10);
    state.SetItemsProcessed(state.iterations() * max_filters * (1920 - 57 + 1));
}
BENCHMARK(BM_PlotResponse)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_PlotPolesZeros(benchmark::State& state)
{
    TState st;
    TNoUI ui;
    TNullCanvas canvas;
    fill_table(st);
    for (auto _ : state)
        plot_poles_zeros(st, ui, canvas, -2, 2, -2, 2);
}
BENCHMARK(BM_PlotPolesZeros)->Unit(benchmark::kMicrosecond);

}  // namespace
