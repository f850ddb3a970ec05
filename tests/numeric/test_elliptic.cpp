// Jacobi's sn and the modulus of a nome against closed forms: sn(K/2) =
// 1/√(1 + k′) (A&S 16.5.2), sn(0) = 0, sn(K) = 1, and the nome's round trip,
// near k = 1 too, where k′ must keep its digits.

#include <gtest/gtest.h>

#include <cmath>

#include "numeric/elliptic.h"
#include "numeric/wide.h"

TEST(Elliptic, SnAtFractionsOfTheQuarterPeriod)
{
    const extended eps = real_epsilon<extended>();
    for (const extended k : {0.0L, 0.3L, 0.8L, 0.999L, 0.999999L}) {
        const extended q = k > 0 ? nome(k) : 0;
        const extended kc = std::sqrt((1 - k) * (1 + k));
        EXPECT_EQ(jacobi_sn_of_fraction(0.0L, q), 0) << "k = " << k;
        EXPECT_NEAR(jacobi_sn_of_fraction(1.0L, q), 1, 64 * eps) << "k = " << k;
        EXPECT_NEAR(jacobi_sn_of_fraction(0.5L, q), 1 / std::sqrt(1 + kc), 64 * eps) << "k = " << k;
    }
    // At 50 digits the same, to the width's rounding.
    const TWidthScope width(50);
    const wide k = wide(1) / 3;
    const wide kc = sqrt((1 - k) * (1 + k));
    EXPECT_LT(abs(jacobi_sn_of_fraction(wide(1) / 2, nome(k)) - 1 / sqrt(1 + kc)), wide(1E-48L));
}

TEST(Elliptic, ModulusOfTheNomeOfAModulus)
{
    for (const extended k : {1E-6L, 0.1L, 0.5L, 0.9L, 0.999L}) {
        extended back = 0, back_c = 0;
        modulus_from_nome(nome(k), back, back_c);
        const extended kc = std::sqrt((1 - k) * (1 + k));
        EXPECT_NEAR(back / k, 1, 64 * real_epsilon<extended>()) << "k = " << k;
        EXPECT_NEAR(back_c / kc, 1, 64 * real_epsilon<extended>()) << "k = " << k;
    }
}
