/*
 * Turns a pass count into a yield: the plain share, Wilson's interval clamped to [0, 1], and the
 * binomial sigma.
 */
#include "parts/yield.h"

#include <cmath>

TYield binomial_yield(std::int64_t passed, std::int64_t samples)
{
    TYield y;
    y.passed = passed;
    y.samples = samples;
    // With no samples, everything but the two counts stays 0, and no division by zero happens.
    if (samples <= 0)
        return y;
    const extended N = static_cast<extended>(samples);
    const extended p = static_cast<extended>(passed) / N;
    const extended z = 1.959963984540054L;
    const extended z2 = z * z;
    const extended centre = (p + z2 / (2 * N)) / (1 + z2 / N);
    const extended half = z / (1 + z2 / N) * std::sqrt(p * (1 - p) / N + z2 / (4 * N * N));
    y.share = p;
    // For 10 of 10 passed, the interval is about 0.722 to 1.
    y.low = std::fmax(centre - half, extended(0));
    y.high = std::fmin(centre + half, extended(1));
    y.sigma = std::sqrt(p * (1 - p) / N);
    return y;
}
