#pragma once
// The complete elliptic integral of the first kind by the arithmetic-geometric
// mean (Abramowitz & Stegun 17.6): K(k) = π / (2·AGM(1, k′)), k′ = √(1 − k²).
// It is given the complementary modulus, so that K close to k = 1 (where k′ is
// tiny and 1 − k² would cancel) keeps every digit. Generic in the real type R.

#include <cmath>
#include <limits>

#include "numeric/real.h"

// AGM(a, b) for a, b ≥ 0; the means agree to R's rounding level after at most
// some 10 steps (the convergence is quadratic), so 64 is a bound never met.
template <class R>
R arithmetic_geometric_mean(R a, R b)
{
    using std::fabs;
    using std::sqrt;
    for (int step = 0; step < 64 && fabs(a - b) > real_epsilon<R>() * a; ++step) {
        const R mean = (a + b) / 2;
        b = sqrt(a * b);
        a = mean;
    }
    return a;
}

// K of the modulus whose complement is kc (0 ≤ kc ≤ 1): π / (2·AGM(1, kc));
// +∞ for kc = 0 (k = 1).
template <class R>
R elliptic_k_from_complement(const R& kc)
{
    if (kc <= 0)
        return R(std::numeric_limits<extended>::infinity());
    return real_pi<R>() / (2 * arithmetic_geometric_mean(R(1), kc));
}

// K(k) for 0 ≤ k < 1.
template <class R>
R elliptic_k(const R& k)
{
    using std::sqrt;
    return elliptic_k_from_complement(R(sqrt((1 - k) * (1 + k))));
}
