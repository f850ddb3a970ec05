#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/optimise.h"
#include "numeric/horner.h"
#include "engine_support.h"
#include "support/scripted_ui.h"

namespace {

struct OptimiseTest : ::testing::Test {
    TState st;
    TScriptedUI ui;  // any question fails the test unless scripted
    TComputation<extended> engine{st.params, ui};

    void optimise(TFilter& f)
    {
        engine.refresh_tolerances();
        on_filter(engine, f, [&](TFilterOf<extended>& w) { optimise_filter(engine, w); });
    }

    // alfa·X(w)/Yr(w) with Yr(w) = w^n·Y(1/w).
    static extended K(const TFilter& f, extended w)
    {
        TPoly Yr = f.Y;
        poly_reverse(Yr);
        return f.alfa * horner(f.X, w) / horner(Yr, w);
    }
    // One more cycle of the exchange: true when no extreme moves by more than tolo.
    bool one_more_cycle_converges(TFilter& f)
    {
        engine.converged = true;
        optimise_step(engine, f.X, f.Y, f.fx, f.wx, f.n, f.px, f.alfa);
        optimise_step(engine, f.Y, f.X, f.fy, f.wy, f.n, f.py, f.alfa);
        return engine.converged;
    }
};

// Every solved polynomial: cte 1, degree n, only the powers p, p+2, ..., n, value 1 at w = 1.
void expect_structure(const TPoly& P, int n, int p, const char* name)
{
    EXPECT_EQ(P.cte, 1) << name;
    EXPECT_EQ(P.degree, n) << name;
    for (int i = 0; i <= n; ++i) {
        if (i < p || (i - p) % 2 != 0) {
            EXPECT_EQ(P.coef[i], 0) << name << " coefficient " << i;
        }
    }
    EXPECT_NEAR(horner(P, extended(1)), 1, 1e-17) << name;
}

}  // namespace

TEST_F(OptimiseTest, ThirdOrderCauer)
{
    TFilter& f = set_filter(st, 1, 3, 1, 1);
    EXPECT_NEAR(f.alfa, 14.0183, 1e-4);
    optimise(f);
    ASSERT_FALSE(engine.interrupted);
    for (const TPoly* P : {&f.X, &f.Y}) {
        EXPECT_NEAR(P->coef[1], -0.46534, 1e-5);
        EXPECT_NEAR(P->coef[3], 1.46534, 1e-5);
    }
    // The exchange stops when no extreme moves by more than tolo = 1e-11.
    EXPECT_NEAR(f.X.coef[1], f.Y.coef[1], 1e-12);
    EXPECT_NEAR(f.wx[1], 0.33299, 1e-5);
    EXPECT_NEAR(f.wx[1], f.wy[1], 1e-12);
    EXPECT_NEAR(K(f, f.wx[1]), -1, 1e-12);
    expect_structure(f.X, 3, 1, "X");
    expect_structure(f.Y, 3, 1, "Y");
    EXPECT_TRUE(ui.log.empty());
}

TEST_F(OptimiseTest, EvenOrderHasItsFirstExtremeAtTheOrigin)
{
    TFilter& f = set_filter(st, 1, 4, 0, 0);
    ASSERT_EQ(f.fx[1], 1);
    ASSERT_EQ(f.fx[2], -1);
    optimise(f);
    ASSERT_FALSE(engine.interrupted);
    EXPECT_EQ(f.wx[1], 0);
    EXPECT_NEAR(f.wx[2], 0.6138, 1e-4);
    // alfa·X/Yr takes the prescribed values at the extremes, which are extremes.
    for (int k = 1; k <= 2; ++k) {
        EXPECT_NEAR(K(f, f.wx[k]), f.fx[k], 1e-12) << k;
        const extended h = 1e-6L;
        EXPECT_LT(std::fabs(K(f, f.wx[k] + h) - K(f, std::fabs(f.wx[k] - h))), 1e-9) << k;
    }
    expect_structure(f.X, 4, 0, "X");
    expect_structure(f.Y, 4, 0, "Y");
}

// Chebyshev (py = n) and inverse Chebyshev (px = n): the polynomial with all its
// zeros at the origin is w^n in every cycle.
TEST_F(OptimiseTest, PolynomialWithAllZerosAtTheOriginStaysAPower)
{
    struct Case {
        int px, py;
    };
    for (Case c : {Case{1, 5}, Case{5, 1}}) {
        TFilter& f = set_filter(st, 1, 5, c.px, c.py);
        const TPoly w5 = make_poly({0, 0, 0, 0, 0, 1});
        for (int cycle = 0; cycle < 4; ++cycle) {
            one_more_cycle_converges(f);
            const TPoly& power = c.py == 5 ? f.Y : f.X;
            for (int i = 0; i <= 5; ++i)
                EXPECT_EQ(power.coef[i], w5.coef[i]) << "px=" << c.px << " cycle " << cycle;
        }
        optimise(f);
        expect_structure(f.X, 5, c.px, "X");
        expect_structure(f.Y, 5, c.py, "Y");
    }
}

TEST_F(OptimiseTest, SecondComputationConvergesInOneCycle)
{
    struct Case {
        int n, px, py;
    };
    for (Case c : {Case{5, 1, 1}, Case{8, 0, 2}, Case{9, 3, 1}, Case{11, 1, 1}}) {
        TFilter& f = set_filter(st, 1, c.n, c.px, c.py);
        optimise(f);
        ASSERT_FALSE(engine.interrupted);
        EXPECT_TRUE(one_more_cycle_converges(f)) << "n=" << c.n;
    }
}

// The exchange on the zeros converges quadratically near the optimum: a few
// cycles at every order, where the exchange of the coefficients took 12 cycles
// at Cauer 3 and 78 at Cauer 12.
TEST_F(OptimiseTest, ExchangeConvergesInFewCyclesAtEveryOrder)
{
    struct Case {
        const char* family;
        int px, py;
    };
    for (int n = 3; n <= 12; ++n) {
        const int pmin = n % 2, ymin = n % 2 ? 1 : 2;
        for (Case c : {Case{"Cauer", pmin, ymin}, Case{"Chebyshev", pmin, n}, Case{"between", n - 2, ymin}}) {
            TFilter& f = set_filter(st, 1, n, c.px, c.py);
            optimise(f);
            ASSERT_FALSE(engine.interrupted);
            EXPECT_LE(engine.exchange_cycles, 12) << c.family << " " << n;
        }
    }
}

// The answer to the prompt changes the parameter tolo itself.
TEST_F(OptimiseTest, HundredCyclesAskForANewTolerance)
{
    TFilter& f = set_filter(st, 1, 5, 1, 1);
    st.params.tolo = -1;  // no cycle can meet it
    ui.yes_no("Interromper?", false).real("Tolerância para otimização", 1e-11L);
    optimise(f);
    EXPECT_FALSE(engine.interrupted);
    EXPECT_EQ(ui.log, std::vector<std::string>{"Problemas de convergência na otimização"});
    EXPECT_EQ(ui.proposed_reals, std::vector<extended>{-1});
    EXPECT_EQ(st.params.tolo, 1e-11L);

    set_filter(st, 1, 5, 1, 1);
    st.params.tolo = -1;
    ui.yes_no("Interromper?", true);
    optimise(f);
    EXPECT_TRUE(engine.interrupted);
    EXPECT_EQ(ui.pending(), 0u);
}

TEST_F(OptimiseTest, GaussJordanPivotsOnTheLargestEntry)
{
    TSystemOf<extended> A = make_system<extended>(2);
    // x + 2y = 3, 3x + 4y = 5: the second row is the first pivot.
    A[1] = {0, 1, 2, 3};
    A[2] = {0, 3, 4, 5};
    solve_system(engine, A, 2);
    EXPECT_FALSE(engine.interrupted);
    EXPECT_NEAR(A[1][3], -1, 1e-18);
    EXPECT_NEAR(A[2][3], 2, 1e-18);
}

TEST_F(OptimiseTest, PivotBelowTolpIsSingular)
{
    for (extended tiny : {0.0L, 1e-11L}) {
        TSystemOf<extended> A = make_system<extended>(2);
        A[1] = {0, 1, 1, 1};
        A[2] = {0, 1, 1 + tiny, 2};
        solve_system(engine, A, 2);
        EXPECT_TRUE(engine.interrupted);
        EXPECT_EQ(ui.log.back(), "* Sistema de equações singular");
    }
}

// From u = 0, v = 2.42 (the default start) the first Jacobian of x³ + 4.84x + 1 is
// exactly singular.
TEST_F(OptimiseTest, BairstowRestartsWhereItsJacobianIsSingular)
{
    const TPoly M = make_poly({1, 4.84L, 0, 1});
    const TRoots found = extreme_roots(engine, M);
    EXPECT_FALSE(engine.interrupted);
    for (int i = 1; i <= 3; ++i)
        EXPECT_LT(std::abs(value_at(M, root(found, i))), 1e-17) << i;
    EXPECT_TRUE(ui.log.empty());
}

// Coefficients at the end of the range overflow every division: the user is asked.
TEST_F(OptimiseTest, BairstowDialogue)
{
    const TPoly M = make_poly({1e4932L, 0, 0, 1e4932L});
    ui.yes_no("Interromper?", false)
        .real("Nova tolerância p/raízes", 1e-12L)
        .real("Nova aproximação para u", 1)
        .real("Nova aproximação para v", 1)
        .yes_no("Interromper?", true);
    extreme_roots(engine, M);
    EXPECT_TRUE(engine.interrupted);
    EXPECT_EQ(ui.pending(), 0u);
    ASSERT_EQ(ui.log.size(), 4u);
    EXPECT_EQ(ui.log[0], "* Problemas de convergência no cálculo das frequências dos extremos");
    EXPECT_EQ(ui.log[1].rfind("  Erro atual no cálculo de raízes: ", 0), 0u);
    EXPECT_EQ(engine.bairstow_tol, 1e-12L);
    // The prompts show the tolerance and the starting factor of the search.
    EXPECT_EQ(ui.proposed_reals[0], 1e-13L);
    EXPECT_EQ(ui.proposed_reals[1], 0);
    EXPECT_NEAR(ui.proposed_reals[2], 2.42L, 1e-18);
}
