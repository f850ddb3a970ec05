#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "parts/sampling.h"
#include "parts/yield.h"

// The per-sample random deviations and the yield's confidence interval.

TEST(Sampling, EachSampleHasItsOwnReproducibleStream)
{
    TSampleRandom a(42, 7), b(42, 7), c(42, 8), d(43, 7);
    std::set<std::uint64_t> firsts;
    for (int i = 0; i < 5; ++i) {
        const std::uint64_t x = a.next();
        EXPECT_EQ(x, b.next());
        firsts.insert(x);
    }
    EXPECT_NE(TSampleRandom(42, 7).next(), c.next());
    EXPECT_NE(TSampleRandom(42, 7).next(), d.next());
    EXPECT_EQ(firsts.size(), 5u);
}

TEST(Sampling, DeviationsHaveTheirDistributions)
{
    // Uniform on [−t, t): mean 0, variance t²/3. Normal with σ = t/3: variance
    // t²/9, 68.27 % within one σ. N samples of one stream each, as the Monte
    // Carlo draws them; bounds of four standard errors.
    const int N = 200000;
    const extended t = 0.05L;
    for (const TDistribution d : {TDistribution::uniform, TDistribution::normal}) {
        extended sum = 0, squares = 0, low = 0, high = 0;
        int within_sigma = 0;
        for (int k = 0; k < N; ++k) {
            TSampleRandom r(1, static_cast<std::uint64_t>(k));
            const extended x = part_deviation(r, d, t);
            sum += x;
            squares += x * x;
            low = std::min(low, x);
            high = std::max(high, x);
            within_sigma += std::fabs(x) < t / 3 ? 1 : 0;
        }
        const extended variance = d == TDistribution::uniform ? t * t / 3 : t * t / 9;
        EXPECT_NEAR(sum / N, 0, 4 * std::sqrt(variance / N));
        // The variance of x² is 4σ⁴/5 for the uniform, 2σ⁴ for the normal.
        EXPECT_NEAR(squares / N, variance, 4 * std::sqrt(2 * variance * variance / N));
        if (d == TDistribution::uniform) {
            EXPECT_GE(low, -t);
            EXPECT_LT(high, t);
            EXPECT_LT(low, -0.999L * t);
        } else {
            EXPECT_NEAR(within_sigma / extended(N), 0.682689L, 4 * std::sqrt(0.6827L * 0.3173L / N));
            EXPECT_GT(high, 1.2L * t);  // the normal has tails beyond the tolerance
        }
    }
}

TEST(Yield, WilsonIntervalAgainstClosedForms)
{
    const extended z = 1.959963984540054L;
    // 50 of 100: the published (0.4038, 0.5962).
    const TYield half = binomial_yield(50, 100);
    EXPECT_NEAR(half.share, 0.5L, 1E-18L);
    EXPECT_NEAR(half.low, 0.4038L, 1E-4L);
    EXPECT_NEAR(half.high, 0.5962L, 1E-4L);
    EXPECT_NEAR(half.sigma, 0.05L, 1E-18L);
    // None or all of N: one end at 0 or 1, the other at z²/(N + z²) from it.
    const TYield none = binomial_yield(0, 1000);
    EXPECT_EQ(none.low, 0);
    EXPECT_NEAR(none.high, z * z / (1000 + z * z), 1E-15L);
    const TYield all = binomial_yield(1000, 1000);
    EXPECT_EQ(all.high, 1);
    EXPECT_NEAR(all.low, 1000 / (1000 + z * z), 1E-15L);
    EXPECT_EQ(binomial_yield(0, 0).samples, 0);
}
