#pragma once
// The yield of a Monte Carlo: the share of samples that meet the mask, with its
// binomial confidence interval.

#include <cstdint>

#include "numeric/extended.h"

struct TYield {
    std::int64_t passed = 0;
    std::int64_t samples = 0;
    extended share = 0;  // passed / samples
    extended low = 0;    // the 95 % interval
    extended high = 0;
    extended sigma = 0;  // the estimate's standard deviation, sqrt(p(1 − p)/N)
};

// Wilson's score interval at 95 % (z = 1.959964): unlike p ± z·σ it stays inside
// [0, 1] and is not empty when every sample passes or none does
// (Wilson, JASA 22, 1927; Brown, Cai, DasGupta, Statistical Science 16, 2001).
TYield binomial_yield(std::int64_t passed, std::int64_t samples);
