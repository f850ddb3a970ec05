#pragma once
// Tolerances of the parts, Monte Carlo: samples of the ladder with each
// inductor and capacitor off its value by a random deviation, the share that
// meets a mask (the yield) with its confidence interval, the spread of the
// attenuation over frequency and the worst passband attenuation of each sample.

#include <cstdint>
#include <vector>

#include "networks/circuit.h"
#include "model/user_interface.h"
#include "parts/mask.h"
#include "parts/sampling.h"
#include "parts/yield.h"

struct TPartTolerances {
    extended L = 0;  // relative: 0.05 for ±5 %
    extended C = 0;
    TDistribution distribution = TDistribution::uniform;
};

inline constexpr std::int64_t max_samples = 1000000;

struct TMonteCarloRequest {
    std::int64_t samples = 10000;
    TPartTolerances tolerances;
    std::uint64_t seed = 1;
    int threads = 0;  // 0: as many as the machine runs at once
    // The first grid: intervals per band. With `refine` the grid is doubled
    // while a doubling moves the yield by 0.1 % or more (up to max_intervals).
    int intervals = 64;
    bool refine = true;
    int max_intervals = 8192;
    // The envelope: the attenuation of the first envelope_samples samples at
    // envelope_points frequencies (the circuit's rad/s) evenly from
    // envelope_bottom to envelope_top (none when the top is not above the bottom).
    int envelope_samples = 2000;
    int envelope_points = 300;
    extended envelope_bottom = 0;
    extended envelope_top = 0;
};

// At each frequency of the envelope, the attenuation (dB) that the samples'
// least, 5 %, median, 95 % and greatest reach.
struct TEnvelope {
    std::vector<extended> w;
    std::vector<extended> least, p5, median, p95, most;
};

struct TMonteCarloResult {
    TYield yield;
    std::int64_t done = 0;  // samples computed: all of them unless stopped
    bool stopped = false;
    int intervals = 0;  // of the grid the yield was judged on, per band
    extended nominal_worst_pass = 0;  // dB, the circuit as given
    std::vector<extended> worst_pass;  // each sample's worst passband attenuation (dB), first grid
    TEnvelope envelope;
};

// Runs the samples in blocks on `threads` threads (the calling one among them);
// sample k draws its deviations from TSampleRandom(seed, k), element by element
// in the circuit's order, so the result does not depend on the threads. The
// calling thread logs a progress line now and then, shows the progress and
// asks ui.keep_alive() between blocks; a stop ends the run with the samples
// done. A circuit that is no ladder is evaluated by nodal analysis.
TMonteCarloResult monte_carlo(const TCircuit& c, const TPartsMask& mask, const TMonteCarloRequest& request,
                              TUserInterface& ui);

// d(worst passband attenuation)/d(value) of each inductor and capacitor, in dB
// per 1 % of the element, by central differences on the mask's pass bands.
struct TSensitivity {
    std::string name;
    extended dB_per_percent = 0;
};
std::vector<TSensitivity> passband_sensitivities(const TCircuit& c, const TPartsMask& mask);
