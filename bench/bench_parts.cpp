// Monte Carlo of the tolerances of a ladder: 10 000 samples of a Cauer 7 at 400
// frequencies (the target is under 0.3 s on two cores), and a million samples
// of a Chebyshev 12 (under 30 s; minutes of CPU: run it alone with
// --benchmark_filter=MonteCarloMillion); 10 000 samples of the Cauer 7 made a
// bandpass, each band point at its two images (400 frequencies).
//
// Run: ./build/bench/ondrel_bench --benchmark_filter=MonteCarlo

#include <benchmark/benchmark.h>

#include "networks/filter_circuits.h"
#include "parts/monte_carlo.h"
#include "support/stopping_ui.h"
#include "synthesis/filter_cases.h"
#include "transforms/transforms.h"

namespace {

TCircuit ladder_of(TFilter f)
{
    TState st;
    st.params.salvarladder = true;
    TStoppingUI ui;
    run_ladder_synthesis(st, ui, f);
    return ladder_circuit(f, st.params);
}

// With a transform, the circuit is the lowpass c transformed and the mask the
// image of the lowpass one.
void run(benchmark::State& state, const TCircuit& c, std::int64_t samples, const TTransform& t = {})
{
    // 200 points in each band: 400 frequencies, the grid kept as it is.
    TPartsMask mask = lowpass_mask(c, 1, 1.3L, 1.5L, 30);
    mask.transform = t;
    const int images = image_count(t);
    TMonteCarloRequest request;
    request.samples = samples;
    request.tolerances = {0.05L, 0.05L, TDistribution::uniform};
    request.threads = 2;
    request.intervals = 200 / images - 1;
    request.refine = false;
    request.envelope_samples = 0;
    TStoppingUI ui;
    const TCircuit circuit = images == 1 && t.kind == TTransformKind::lowpass ? c : apply(t, c);
    for (auto _ : state) {
        const TMonteCarloResult r = monte_carlo(circuit, mask, request, ui);
        benchmark::DoNotOptimize(r.yield.share);
    }
    state.SetItemsProcessed(state.iterations() * samples);
}

void MonteCarloCauer7(benchmark::State& state)
{
    run(state, ladder_of(cauer(7, 1.3L, 1)), 10000);
}
BENCHMARK(MonteCarloCauer7)->Unit(benchmark::kMillisecond)->UseRealTime();

void MonteCarloBandpassCauer7(benchmark::State& state)
{
    run(state, ladder_of(cauer(7, 1.3L, 1)), 10000, {TTransformKind::bandpass, 0.9L, 1.1L});
}
BENCHMARK(MonteCarloBandpassCauer7)->Unit(benchmark::kMillisecond)->UseRealTime();

void MonteCarloMillionChebyshev12(benchmark::State& state)
{
    run(state, ladder_of(chebyshev(12, 0.5L)), 1000000);
}
BENCHMARK(MonteCarloMillionChebyshev12)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
