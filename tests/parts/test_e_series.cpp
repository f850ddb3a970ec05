#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "parts/e_series.h"

// The E series against the lists published in IEC 60063, and the snapping of
// ideal values to them.

namespace {

std::vector<int> digits(TESeries s)
{
    const auto d = series_digits(s);
    return {d.begin(), d.end()};
}

bool contains(TESeries s, int value)
{
    const std::vector<int> d = digits(s);
    return std::find(d.begin(), d.end(), value) != d.end();
}

}  // namespace

TEST(ESeries, PublishedLists)
{
    EXPECT_EQ(digits(TESeries::E6), (std::vector<int>{10, 15, 22, 33, 47, 68}));
    EXPECT_EQ(digits(TESeries::E12), (std::vector<int>{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82}));
    EXPECT_EQ(digits(TESeries::E24), (std::vector<int>{10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                                       33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91}));
    // The historic values of E24, which the rounded powers of 10^(1/24) miss.
    for (const int v : {27, 30, 33, 36, 39, 43, 47, 82})
        EXPECT_TRUE(contains(TESeries::E24, v)) << v;
    // E192's known exception, and a few published three-digit values.
    EXPECT_TRUE(contains(TESeries::E192, 920));
    EXPECT_FALSE(contains(TESeries::E192, 919));
    for (const int v : {100, 101, 102, 104, 162, 499, 976, 988})
        EXPECT_TRUE(contains(TESeries::E192, v)) << v;
    for (const int v : {102, 499, 976})
        EXPECT_TRUE(contains(TESeries::E96, v)) << v;
    for (const int v : {105, 953})
        EXPECT_TRUE(contains(TESeries::E48, v)) << v;

    // Sizes, ascending in one decade, and each series every other value of
    // the next (E6 ⊂ E12 ⊂ E24, E48 ⊂ E96 ⊂ E192).
    const TESeries all[] = {TESeries::E6, TESeries::E12, TESeries::E24, TESeries::E48, TESeries::E96, TESeries::E192};
    const std::size_t sizes[] = {6, 12, 24, 48, 96, 192};
    for (int i = 0; i < 6; ++i) {
        const std::vector<int> d = digits(all[i]);
        ASSERT_EQ(d.size(), sizes[i]) << series_name(all[i]);
        EXPECT_TRUE(std::is_sorted(d.begin(), d.end()) && std::adjacent_find(d.begin(), d.end()) == d.end());
        EXPECT_EQ(d.front(), series_scale(all[i]));
        EXPECT_LT(d.back(), 10 * series_scale(all[i]));
        if (i == 2 || i == 5)
            continue;
        const std::vector<int> finer = digits(all[i + 1]);
        for (std::size_t k = 0; k < d.size(); ++k)
            EXPECT_EQ(d[k], finer[2 * k]) << series_name(all[i]) << " in " << series_name(all[i + 1]);
    }
}

TEST(ESeries, Names)
{
    EXPECT_EQ(series_by_name("E24"), TESeries::E24);
    EXPECT_EQ(series_by_name("e192"), TESeries::E192);
    EXPECT_EQ(series_name(TESeries::E96), "E96");
    for (const char* bad : {"", "E", "E25", "E3", "24", "E24 ", "EE24"})
        EXPECT_FALSE(series_by_name(bad).has_value()) << bad;
}

TEST(ESeries, SnapsToTheNearestValueOnALogScale)
{
    struct Case {
        extended value;
        TESeries series;
        extended expected;
    };
    // Halfway points are the geometric means of neighbours: sqrt(1.0·1.5) =
    // 1.2247 in E6, sqrt(2.7·3.0) = 2.8460 in E24, sqrt(9.1·10) = 9.5394 across
    // the decade's edge, sqrt(9.09·9.20) = 9.1448 in E192.
    const Case cases[] = {
        {1, TESeries::E6, 1},
        {1.2247L, TESeries::E6, 1},
        {1.2248L, TESeries::E6, 1.5L},
        {2.845L, TESeries::E24, 2.7L},
        {2.847L, TESeries::E24, 3.0L},
        {9.53L, TESeries::E24, 9.1L},
        {9.55L, TESeries::E24, 10},
        {0.953E-9L, TESeries::E24, 0.91E-9L},
        {0.955E-9L, TESeries::E24, 1E-9L},
        {1E-12L, TESeries::E12, 1E-12L},
        {1.0001E-12L, TESeries::E12, 1E-12L},
        {0.9999E6L, TESeries::E12, 1E6L},
        {4.3E3L, TESeries::E12, 4.7E3L},  // E24's 4.3 lies above sqrt(3.9·4.7) = 4.281
        {9.144L, TESeries::E192, 9.09L},
        {9.146L, TESeries::E192, 9.20L},
        {9.19L, TESeries::E192, 9.20L},
        {1.234567E-6L, TESeries::E96, 1.24E-6L},
    };
    for (const Case& c : cases) {
        const extended snapped = snap_to_series(c.value, c.series);
        EXPECT_NEAR(snapped / c.expected, 1, 1E-17L) << c.value << " in " << series_name(c.series);
    }
    // Exactly the nearest extended to the decimal value: 2.7 nF prints as 2.7E-9.
    EXPECT_EQ(snap_to_series(2.71E-9L, TESeries::E24), 27 / 1E10L);
}

TEST(ESeries, ParallelPairWhereOneValueIsTooFar)
{
    // 1.234 nF in E12: alone 1.2 nF (−2.8 %); 1.2 nF + 33 pF = 1.233 nF.
    const TParallelPair c = snap_to_parallel_pair(1.234E-9L, TESeries::E12, true);
    EXPECT_NEAR(c.first, 1.2E-9L, 1E-24L);
    EXPECT_NEAR(c.second, 33E-12L, 1E-24L);
    EXPECT_NEAR(c.value, 1.233E-9L, 1E-24L);
    // 1.234 µH: inductors in parallel, 1/L = 1/L1 + 1/L2. The candidates above
    // it: 1.5 ∥ 6.8 = 1.2289, 1.8 ∥ 3.9 = 1.2316, 2.2 ∥ 2.7 = 1.2122.
    const TParallelPair l = snap_to_parallel_pair(1.234E-6L, TESeries::E12, false);
    EXPECT_NEAR(l.first, 1.8E-6L, 1E-21L);
    EXPECT_NEAR(l.second, 3.9E-6L, 1E-21L);
    EXPECT_NEAR(l.value, 1.8E-6L * 3.9E-6L / 5.7E-6L, 1E-21L);
    // A value in the series needs no second part.
    const TParallelPair exact = snap_to_parallel_pair(4.7E-9L, TESeries::E12, true);
    EXPECT_EQ(exact.second, 0);
    EXPECT_NEAR(exact.value, 4.7E-9L, 1E-24L);
}
