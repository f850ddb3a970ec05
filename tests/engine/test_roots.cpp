#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/roots.h"
#include "engine_support.h"
#include "support/scripted_ui.h"

namespace {

struct RootsTest : ::testing::Test {
    TState st;
    TScriptedUI ui;  // any question fails the test unless scripted
    TComputation<extended> engine{st.params, ui};
    TRoots found;

    void solve(const TPoly& p, bool use_told = false)
    {
        engine.refresh_tolerances();
        found = find_roots(engine, p, use_told);
    }
    // The largest |p(root)| / Σ|a_k||root|^k over roots 1..count: the backward error.
    extended worst_residual(const TPoly& p, int count) const
    {
        extended worst = 0;
        for (int i = 1; i <= count; ++i) {
            const TRefComplex z = root(found, i);
            extended size = 0;
            for (int k = p.degree; k >= 0; --k)
                size = size * std::abs(z) + std::fabs(p.coef[k]);
            worst = std::max(worst, std::abs(value_at(p, z)) / (std::fabs(p.cte) * size));
        }
        return worst;
    }
};

}  // namespace

TEST_F(RootsTest, ConstantHasNoRoots)
{
    solve(make_poly({3}));
    EXPECT_EQ(ui.log, std::vector<std::string>{"* Não há\u00A0raízes a calcular"});
    EXPECT_EQ(root(found, 1), TRefComplex(0, 0));
}

TEST_F(RootsTest, RootAtOriginIsLoggedAndStoredOnTop)
{
    solve(make_poly({0, -1, 0, 1}));  // x³ − x
    EXPECT_EQ(ui.log, std::vector<std::string>{"3"});
    EXPECT_EQ(root(found, 3), TRefComplex(0, 0));
    // Newton from −1.1 + j·1.1 finds −1 first; the last root comes from the linear step.
    EXPECT_NEAR(std::abs(root(found, 2) - TRefComplex(-1, 0)), 0, 1e-15);
    EXPECT_NEAR(std::abs(root(found, 1) - TRefComplex(1, 0)), 0, 1e-15);
}

TEST_F(RootsTest, ConjugatePairOfXSquaredPlusOne)
{
    solve(make_poly({1, 0, 1}));
    EXPECT_NEAR(std::abs(root(found, 2) - TRefComplex(0, 1)), 0, 1e-15);
    EXPECT_NEAR(std::abs(root(found, 1) - TRefComplex(0, -1)), 0, 1e-15);
    EXPECT_TRUE(ui.log.empty());
}

TEST_F(RootsTest, DoubleRootContinuesOnTheDerivative)
{
    solve(make_poly({1, 2, 1}), true);  // (x + 1)²
    EXPECT_EQ(ui.log, std::vector<std::string>{"+"});
    EXPECT_EQ(root(found, 2), TRefComplex(-1, 0));
    EXPECT_EQ(root(found, 1), TRefComplex(-1, 0));
}

// Newton's iteration from −1.1 + j·1.1 stays on the bisector of two roots of
// u^n + c for n = 8, 16, 24, 32, 40 (the polynomials of Butterworth filters), and
// cycles after deflations on others: restarts find every root without a question.
TEST_F(RootsTest, SymmetricRootsNeedNoQuestion)
{
    for (int n : {8, 11, 16, 24, 32, 39, 40}) {
        for (extended c : {1.0L, 0.2589L, 3.7L}) {
            TPoly p;
            p.degree = n;
            p.coef[0] = c;
            p.coef[n] = 1;
            solve(p);
            EXPECT_LT(worst_residual(p, n), 1e-16) << "u^" << n << " + " << static_cast<double>(c);
            // The n roots are distinct: on the circle of radius c^(1/n), 2π/n apart.
            const extended spacing = 2 * std::sin(std::acos(-1.0L) / n) * std::pow(c, 1.0L / n);
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j < i; ++j)
                    EXPECT_GT(std::abs(root(found, i) - root(found, j)), 0.99L * spacing)
                        << "n = " << n << ", roots " << i << ", " << j;
        }
    }
    EXPECT_TRUE(ui.log.empty());
}

// For roots of 1e7 the Newton step cannot fall below tolr = 1e-13: its rounding is
// 1e-12. The roots are accepted where the value is at its rounding level.
TEST_F(RootsTest, LargeRootsAreAcceptedAtTheRoundingLevel)
{
    solve(make_poly({2e14L, -3e7L, 1}));
    std::vector<extended> roots = {found.root_re[1], found.root_re[2]};
    std::sort(roots.begin(), roots.end());
    EXPECT_NEAR(roots[0], 1e7L, 1e-11L);
    EXPECT_NEAR(roots[1], 2e7L, 1e-11L);
    EXPECT_TRUE(ui.log.empty());
}

// A zero derivative at the start would make Newton's quotient divide by zero.
TEST_F(RootsTest, ZeroDerivativeRestartsElsewhere)
{
    st.params.xr0 = 0;
    st.params.xi0 = 0;
    solve(make_poly({1, 0, 0, 1}));  // x³ + 1: P′(0) = 0
    EXPECT_LT(worst_residual(make_poly({1, 0, 0, 1}), 3), 1e-18);
    EXPECT_TRUE(ui.log.empty());
}

TEST_F(RootsTest, ZeroLeadingCoefficientLowersTheDegree)
{
    solve(make_poly({-1, 0, 1, 0}));  // x² − 1 written with degree 3
    EXPECT_EQ(ui.log, std::vector<std::string>{"* Coeficiente de maior grau nulo: grau reduzido a 2"});
    EXPECT_EQ(root(found, 3), TRefComplex(0, 0));
    EXPECT_NEAR(std::abs(found.root_re[1] * found.root_re[2] + 1), 0, 1e-18);
}

// Coefficients at the end of the range: every evaluation near the roots overflows,
// so no start converges and the user is asked.
TEST_F(RootsTest, ConvergenceDialogueEndsTheProgram)
{
    const TPoly p = make_poly({1e4932L, 0, 0, 1e4932L});
    ui.yes_no("Interromper (e terminar o programa)?", false)
        .keep("Tolerância p/raízes")
        .keep("Tolerância p/magnitudes")
        .keep("Tolerância p/derivadas")
        .real("Aproximação real", 0.5L)
        .real("Aproximação imag", 0.8L)
        .yes_no("Interromper (e terminar o programa)?", true);
    EXPECT_THROW(find_roots(engine, p, false), TEndProgram);
    EXPECT_EQ(ui.pending(), 0u);
    ASSERT_GE(ui.log.size(), 4u);
    EXPECT_EQ(ui.log[0], "* Problemas de convergência em cálculo de raízes");
    EXPECT_EQ(ui.log[1].rfind("  Erro atual: ", 0), 0u);
    EXPECT_EQ(ui.log[2].rfind("  Magnitude:  ", 0), 0u);
    EXPECT_EQ(ui.log[3].rfind("  Derivada:   ", 0), 0u);
    EXPECT_EQ(ui.log[3].size(), std::string("  Derivada:   ").size() + 10);
    // The dialogue shows the program's tolerances, and the approximation the
    // iteration stopped at.
    EXPECT_EQ(ui.proposed_reals[0], st.params.tolr);
    EXPECT_EQ(ui.proposed_reals[1], st.params.tolm);
    EXPECT_EQ(ui.proposed_reals[2], st.params.tolm);  // use_told off: tolm for derivatives
}

// Complex coefficients: (u − z1)(u − z2)(u − z3) with roots off the axis and
// no conjugate among them, as F + jP of an even filter has; each found once.
TEST_F(RootsTest, ComplexCoefficientsFromKnownRoots)
{
    using Z = TComplexOf<extended>;
    const std::vector<Z> roots = {Z(-0.5L, 1.2L), Z(-2, -0.25L), Z(0.3L, 0.7L)};
    TPolyOf<Z> p;
    p.degree = 0;
    p.coef[0] = Z(1);
    for (const Z& r : roots) {  // times (u − r)
        ++p.degree;
        p.coef[p.degree] = Z(0);
        for (int k = p.degree; k >= 1; --k)
            p.coef[k] = p.coef[k - 1] - r * p.coef[k];
        p.coef[0] = -(r * p.coef[0]);
    }
    engine.refresh_tolerances();
    const TRoots got = find_roots(engine, p, false);
    for (const Z& r : roots) {
        int matches = 0;
        for (int i = 1; i <= 3; ++i)
            if (std::abs(root(got, i) - TRefComplex(r.re, r.im)) < 1e-15)
                ++matches;
        EXPECT_EQ(matches, 1) << r.re << " " << r.im;
    }
}
