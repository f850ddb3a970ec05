// The lowest order of every family for one mask (the classical ones by their
// closed forms, the ladder forms and the nine intermediate families computed),
// for masks whose computed orders reach 12 and 20. Target: under 0.2 s each.
//
// Run: ./build/bench/ondrel_bench --benchmark_filter=OrderMask

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "model/params.h"
#include "order/lowest_order.h"

namespace {

void time_mask(benchmark::State& state, const TMask& mask)
{
    int computed = 0, highest = 0;
    for (auto _ : state) {
        const std::vector<TFamilyOrder> families = lowest_orders(mask, TParams{});
        computed = 0;
        highest = 0;
        for (const TFamilyOrder& f : families) {
            computed += f.computed;
            if (!f.classical())
                highest = std::max(highest, f.order);
        }
        benchmark::DoNotOptimize(families.data());
    }
    state.counters["filters"] = computed;
    state.counters["highest_order"] = highest;
}

// 0.5 dB to 10 MHz, 60 dB from 13 MHz: Cauer 7, the others up to 12.
void BM_OrderMaskUpTo12(benchmark::State& state)
{
    time_mask(state, {10E6L, 13E6L, 0.5L, 60});
}
// A transition of 2 %: Cauer 18, the intermediate families up to 20.
void BM_OrderMaskIntermediatesUpTo20(benchmark::State& state)
{
    time_mask(state, {1, 1.02L, 0.1L, 100});
}
// The inverse Chebyshev ladder form of order 20 (py = 2) computed too.
void BM_OrderMaskInverseChebyshevLadder20(benchmark::State& state)
{
    time_mask(state, {1, 1.25L, 0.5L, 100});
}

}  // namespace

BENCHMARK(BM_OrderMaskUpTo12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderMaskIntermediatesUpTo20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderMaskInverseChebyshevLadder20)->Unit(benchmark::kMillisecond);
