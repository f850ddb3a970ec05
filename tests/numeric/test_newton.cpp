// Newton's method on one complex root: how it ends, on z² + 1 whose roots ±j
// are known, from starts near j, at a width that has it converge and one that
// does not give it the steps, and where the derivative vanishes.

#include <gtest/gtest.h>

#include <string>

#include "numeric/extended.h"
#include "numeric/newton.h"

TEST(NewtonPolish, EndsAsItsStartAndStepsAllow)
{
    using Z = TComplexOf<extended>;
    // (z² + 1)/(2z): quadratic convergence to ±j, and no step from 0.
    const auto step = [](const Z& z) { return (z * z + Z(extended(1))) / (extended(2) * z); };
    struct TCase {
        std::string name;
        Z start;
        int steps;
        TNewtonEnd end;
    };
    const TCase cases[] = {
        {"near j", Z(1E-3L, 1.01L), 8, TNewtonEnd::converged},
        {"too few steps", Z(1E-3L, 1.01L), 2, TNewtonEnd::steps_out},
        {"at the origin", Z(extended(0)), 8, TNewtonEnd::not_finite},
    };
    for (const TCase& c : cases) {
        Z z = c.start;
        EXPECT_EQ(newton_polish(z, step, 1E-10L, c.steps), c.end) << c.name;
        if (c.end == TNewtonEnd::converged) {
            EXPECT_NEAR(z.re, 0, 1E-18L) << c.name;
            EXPECT_NEAR(z.im, 1, 1E-18L) << c.name;
        }
        if (c.end == TNewtonEnd::not_finite) {
            EXPECT_EQ(z, c.start) << c.name;
        }
    }
}
