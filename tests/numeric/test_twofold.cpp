// Twofold arithmetic against MPFR at 60 digits: each operation right to a few
// units of 2^−127, the cases chosen where a single extended would lose everything
// (a sum that cancels, a quotient whose remainder matters).

#include <gtest/gtest.h>

#include <string>

#include "numeric/twofold.h"
#include "numeric/wide.h"

namespace {

wide exact(const twofold& x)
{
    return wide(x.hi) + wide(x.lo);
}

}  // namespace

TEST(Twofold, OperationsKeepTwiceExtendedsDigits)
{
    const TWidthScope width(60);
    // 1/3 and 1/7 to twofold's digits, 1 + 2^−70 and 1 + 2^−40 (whose square,
    // 1 + 2^−39 + 2^−80, is beyond extended's 64 bits).
    const twofold third = twofold(1) / twofold(3);
    const twofold seventh = twofold(1) / twofold(7);
    const twofold near_one = twofold(1) + twofold(std::ldexp(extended(1), -70));
    const twofold not_so_near = twofold(1) + twofold(std::ldexp(extended(1), -40));
    struct Case {
        std::string name;
        twofold value;
        wide expected;
    };
    const Case cases[] = {
        {"1/3", third, wide(1) / 3},
        {"1/3 + 1/7", third + seventh, wide(1) / 3 + wide(1) / 7},
        {"1/3 − 1/7", third - seventh, wide(1) / 3 - wide(1) / 7},
        {"(1/3)·(1/7)", third * seventh, wide(1) / 21},
        {"(1/3)/(1/7)", third / seventh, wide(7) / 3},
        {"√(1/3)", sqrt(third), sqrt(wide(1) / 3)},
        {"hypot(1/3, 1/7)", hypot(third, seventh), sqrt(wide(1) / 9 + wide(1) / 49)},
        {"(1 + 2^−70) − 1", near_one - twofold(1), pow(wide(2), -70)},
        {"(1 + 2^−40)² − 1", not_so_near * not_so_near - twofold(1), pow(wide(2), -39) + pow(wide(2), -80)},
    };
    const wide unit = pow(wide(2), -127);
    for (const Case& c : cases) {
        const wide error = abs(exact(c.value) - c.expected) / abs(c.expected);
        EXPECT_LT(error, 8 * unit) << c.name << ": " << error.str(3, std::ios_base::scientific);
    }
    EXPECT_TRUE(seventh < third && !(third < seventh) && third > seventh);
    EXPECT_EQ(static_cast<extended>(third), 1 / extended(3));
}
