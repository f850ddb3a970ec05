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

// The complex product forms each part as one sum of two products: right to a
// few units of 2^−127 of |x|·|y|, and exact where the parts cancel to a value
// far below the products (1 − 2^−80 − 1 in the real part of the third case);
// the quotient undoes it.
TEST(Twofold, ComplexProductKeepsTwiceExtendedsDigits)
{
    using Z = TComplexOf<twofold>;
    using W = TComplexOf<wide>;
    const TWidthScope width(60);
    const twofold third = twofold(1) / twofold(3);
    const twofold seventh = twofold(1) / twofold(7);
    const twofold tiny(std::ldexp(extended(1), -40));
    struct Case {
        std::string name;
        Z x, y;
    };
    const Case cases[] = {
        {"(1/3 + j/7)(−1/7 + j/3)", Z(third, seventh), Z(-seventh, third)},
        {"(1/3 − j·1e9)(1e-9 + j/7)", Z(third, twofold(-1e9L)), Z(twofold(1e-9L), seventh)},
        {"(1 + 2^−40 + j)(1 − 2^−40 + j)", Z(twofold(1) + tiny, twofold(1)), Z(twofold(1) - tiny, twofold(1))},
    };
    const wide unit = pow(wide(2), -127);
    for (const Case& c : cases) {
        const W x(exact(c.x.re), exact(c.x.im));
        const W y(exact(c.y.re), exact(c.y.im));
        const W expected(x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re);
        const Z product = c.x * c.y;
        const wide size = (abs(x.re) + abs(x.im)) * (abs(y.re) + abs(y.im));
        EXPECT_LT(abs(exact(product.re) - expected.re) / size, 4 * unit) << c.name << " (real part)";
        EXPECT_LT(abs(exact(product.im) - expected.im) / size, 4 * unit) << c.name << " (imaginary part)";
    }
    // The quotient (x·y)/y gives x back, to a few units of 2^−127 of |x|.
    for (const Case& c : cases) {
        const Z quotient = (c.x * c.y) / c.y;
        const wide size = abs(exact(c.x.re)) + abs(exact(c.x.im));
        EXPECT_LT(abs(exact(quotient.re) - exact(c.x.re)) / size, 16 * unit) << c.name << " (quotient, real part)";
        EXPECT_LT(abs(exact(quotient.im) - exact(c.x.im)) / size, 16 * unit) << c.name << " (quotient, imaginary part)";
    }
    const Z cancelling = cases[2].x * cases[2].y;
    EXPECT_EQ(exact(cancelling.re), -pow(wide(2), -80));
    EXPECT_EQ(exact(cancelling.im), wide(2));
}
