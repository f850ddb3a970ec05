/*
 * Supplies the plot benchmarks with a canvas that draws nothing, a shared table of max_filters
 * filters built on first use, and the ranges of each repaint's zoom step.
 */
#include "plot_work.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include "graphs/plot_filters.h"
#include "graphs/response.h"

void TNullCanvas::line(int x0, int, int x1, int)
{
    benchmark::DoNotOptimize(x0 + x1);
}

void TNullCanvas::polyline(const std::vector<TPoint>& points)
{
    benchmark::DoNotOptimize(points.data());
}

const TFilterTable& highest_order_table()
{
    // Built on the first call only, then shared; filters fill indices 1 to max_filters, as readers
    // loop from 1 to nfil.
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

TRanges zoom_step(int kind, int step)
{
    // t runs from 0 at step 0 to 1 at step 15, and step 16 wraps back to 0.
    const extended t = extended(step % zoom_steps) / (zoom_steps - 1);
    auto between = [t](extended from, extended to) { return from + t * (to - from); };
    auto between_log = [t](extended from, extended to) { return from * std::pow(to / from, t); };
    // Frequencies narrow geometrically: wmin goes from 0.1 to 0.8 and wmax from 10 to 1.25; at t =
    // 0.5, wmin = 0.1·√8 ≈ 0.283.
    TRanges r{between_log(0.1L, 0.8L), between_log(10, 1.25L), 0, 0};
    switch (kind) {
    case kind_characteristic: r.ymin = between(-4, -1.5L); r.ymax = between(4, 1.5L); break;
    case kind_magnitude: r.ymin = between(-60, -1); r.ymax = between(10, 0.2L); break;
    case kind_group_delay: r.ymin = between(0, 5); r.ymax = between(20, 400); break;
    case kind_phase: r.ymin = between(-180, -90); r.ymax = between(180, 90); break;
    }
    return r;
}
