#pragma once
// Random deviations of the parts, one generator per sample: sample k's values
// depend only on the run's seed and k, so a Monte Carlo gives the same result
// however its samples are shared among threads.

#include <cstdint>

#include "numeric/extended.h"

enum class TDistribution { uniform, normal };

// SplitMix64 (Steele, Lea, Flood, "Fast splittable pseudorandom number
// generators", OOPSLA 2014): each sample's stream starts from the run's seed and
// the sample's number, mixed so that neighbouring samples are unrelated.
class TSampleRandom {
public:
    TSampleRandom(std::uint64_t seed, std::uint64_t sample);

    std::uint64_t next();
    // Uniform in [0, 1), 64 random bits.
    extended unit();
    // Uniform in [−1, 1).
    extended symmetric();
    // Standard normal, by the Box–Muller transform (two draws per deviate, so
    // that every deviate costs the same draws).
    extended gaussian();

private:
    std::uint64_t state_;
};

// The relative deviation of one part of tolerance t (0.05 for 5 %): uniform on
// [−t, t), or normal with σ = t/3.
extended part_deviation(TSampleRandom& random, TDistribution distribution, extended tolerance);
