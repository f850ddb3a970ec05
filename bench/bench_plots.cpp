// Time of one repaint of the graph window with a full table (plot_work.h), for
// each kind of curve, and of the pole-zero plot of the same table.
//
// Run: ./build/bench/ondrel_bench --benchmark_filter=Plot
// numpy_freqs_zpk.py times scipy's freqs_zpk on the work of BM_PlotResponse/2
// and runs that benchmark in the same run.

#include <benchmark/benchmark.h>

#include "plot_work.h"
#include "graphs/pole_zero.h"
#include "graphs/response.h"

namespace {

void BM_PlotResponse(benchmark::State& state)
{
    TParams params;
    TGraphState graphs;
    TQuietUI ui;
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
    TQuietUI ui;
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
