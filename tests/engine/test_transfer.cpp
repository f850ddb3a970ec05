#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/optimise.h"
#include "engine/transfer.h"
#include "engine_support.h"
#include "support/scripted_ui.h"

namespace {

constexpr extended pi = std::numbers::pi_v<extended>;

struct TransferTest : ::testing::Test {
    TState st;
    TScriptedUI ui;
    TComputation<extended> engine{st.params, ui};

    TFilter& optimised(int n, int px, int py, extended Amax = 1, extended Amin = 40)
    {
        TFilter& f = set_filter(st, 1, n, px, py, Amax, Amin);
        on_filter(engine, f, [&](TFilterOf<extended>& w) { optimise_filter(engine, w); });
        EXPECT_FALSE(engine.interrupted);
        return f;
    }
    void derive(TFilter& f)
    {
        on_filter(engine, f, [&](TFilterOf<extended>& w) {
            const TFAndPOf<extended> made = derive_f_and_p(engine, w.X, w.Y, w.epsilon, w.alfa);
            w.F = made.F;
            w.P = made.P;
        });
    }
    // |K(jw)| = |F(jw)/P(jw)|.
    static extended K_at(const TFilter& f, extended w)
    {
        return std::abs(value_at(f.F, {0, w}) / value_at(f.P, {0, w}));
    }
};

std::vector<extended> coefs_of(const TPoly& p)
{
    return {p.coef.begin(), p.coef.begin() + p.degree + 1};
}

}  // namespace

TEST_F(TransferTest, WToS)
{
    TPoly even = make_poly({1, 0, -2});
    poly_w_to_s(even);
    EXPECT_EQ(coefs_of(even), (std::vector<extended>{1, 0, 2}));
    TPoly odd = make_poly({0, -3, 0, 4}, -2);
    poly_w_to_s(odd);
    EXPECT_EQ(coefs_of(odd), (std::vector<extended>{0, 3, 0, 4}));
    EXPECT_EQ(odd.cte, 2);
}

TEST_F(TransferTest, MirrorProduct)
{
    const TPoly first = poly_mirror_product(make_poly({1, 1}, 3));  // (1 + s)(1 − s) = 1 − u
    EXPECT_EQ(coefs_of(first), (std::vector<extended>{1, -1}));
    EXPECT_EQ(first.cte, 9);
    // (2 + 3s + s²)(2 − 3s + s²) = 4 − 5u + u²
    EXPECT_EQ(coefs_of(poly_mirror_product(make_poly({2, 3, 1}))), (std::vector<extended>{4, -5, 1}));
}

TEST_F(TransferTest, RootAngle)
{
    EXPECT_EQ(root_angle<extended>(-1, 0), -pi);
    EXPECT_EQ(root_angle<extended>(0, 0), 0);
    EXPECT_EQ(root_angle<extended>(1e-10L, 2), pi / 2);
    EXPECT_EQ(root_angle<extended>(0, -2), -pi / 2);
    EXPECT_NEAR(root_angle<extended>(-1, 1), 3 * pi / 4, 1e-18);
    EXPECT_NEAR(root_angle<extended>(-1, -1), -3 * pi / 4, 1e-18);
    EXPECT_NEAR(root_angle<extended>(1, -1), -pi / 4, 1e-18);
}

// First order: F = s, P = 2, so E(s)E(−s) = 4 − u, the pole −2 and E(s) = s + 2.
TEST_F(TransferTest, FirstOrderPoleAndE)
{
    const TPolesOf<extended> made = poles_and_e(engine, make_poly({0, 1}), make_poly({1}, 2));
    const TPoly& E = made.E;
    EXPECT_EQ(root(made.poles, 1), TRefComplex(-2, 0));
    EXPECT_EQ(coefs_of(E), (std::vector<extended>{2, 1}));
    EXPECT_EQ(E.cte, 1);
    EXPECT_EQ(ui.log, (std::vector<std::string>{"- Polos calculados", "- E(s) calculado"}));
}

// With norm off, |K(j1)| = epsilon·alfa (X(1) = Yr(1) = 1); with norm on, |K(j1)| =
// epsilon: the attenuation at 1 rad/s is Amax.
TEST_F(TransferTest, Normalisation)
{
    for (bool norm : {false, true}) {
        st.params.norm = norm;
        TFilter& f = optimised(5, 1, 1);
        const std::size_t mark = ui.log.size();
        derive(f);
        const extended expected = norm ? f.epsilon : f.epsilon * f.alfa;
        EXPECT_NEAR(K_at(f, 1) / expected, 1, 1e-15) << "norm " << norm;
        const std::vector<std::string> lines =
            norm ? std::vector<std::string>{"- K(jw)/e normalizado", "- F(s) e P(s) calculados"}
                 : std::vector<std::string>{"- F(s) e P(s) calculados"};
        EXPECT_EQ(ui.log_from(mark), lines);
        // F monic with cte 1 and degree n; P monic with degree n − py.
        EXPECT_EQ(f.F.degree, 5);
        EXPECT_EQ(f.F.cte, 1);
        EXPECT_EQ(f.F.coef[5], 1);
        EXPECT_EQ(f.P.degree, 4);
        EXPECT_EQ(f.P.coef[4], 1);
    }
}

TEST_F(TransferTest, ChebyshevHasAConstantP)
{
    TFilter& f = optimised(6, 0, 6);
    derive(f);
    EXPECT_EQ(f.P.degree, 0);
    EXPECT_EQ(f.F.degree, 6);
}

// fnegativo: F's constant is −1; E's is √(1 + P.cte²) when deg P = n, else −1.
TEST_F(TransferTest, NegativeF)
{
    st.params.fnegativo = true;
    struct Case {
        int n, px, py;
    };
    for (Case c : {Case{4, 4, 0}, Case{5, 1, 1}}) {
        TFilter& f = optimised(c.n, c.px, c.py);
        derive(f);
        f.E = poles_and_e(engine, f.F, f.P).E;
        EXPECT_EQ(f.F.cte, -1);
        if (f.P.degree == f.n)
            EXPECT_NEAR(f.E.cte, std::sqrt(1 + f.P.cte * f.P.cte), 1e-18);
        else
            EXPECT_EQ(f.E.cte, -1);
    }
}

// The band-edge iteration is bounded: where alfa·X = Yr has no root the filter
// stays centred at 1 rad/s, with a message.
TEST_F(TransferTest, BandEdgeWithoutSolutionIsNotNormalised)
{
    TPoly alfa_X = make_poly({1, 0, 1}, 1);  // alfa·X(w) = 1 + w²
    TPoly Yr = make_poly({0.5L});            // Yr = 0.5: 0.5 + w² > 0 everywhere
    EXPECT_EQ(normalise_band_edge(engine, alfa_X, Yr), 1);
    ASSERT_EQ(ui.log.size(), 2u);
    EXPECT_EQ(ui.log[0], "* Problemas de convergência na normalização; K(jw)/e não normalizado");
    EXPECT_EQ(ui.log[1].rfind("  Erro atual: ", 0), 0u);
    EXPECT_EQ(coefs_of(alfa_X), (std::vector<extended>{1, 0, 1}));
    EXPECT_EQ(Yr.cte, 1);
}

// The imaginary rounding of a product of (s − p) over conjugate pairs grows with the
// coefficients (2.3e6 at Butterworth 28): it is measured against them.
TEST_F(TransferTest, InexactECheckIsRelative)
{
    const int n = 28;
    const extended r = 1.3L;
    auto poles = [&](extended skew) {
        TRoots p;
        for (int k = 1; k <= n; ++k) {
            const extended theta = pi / 2 + (2 * k - 1) * pi / (2 * n);
            p.root_re[k] = r * std::cos(theta);
            p.root_im[k] = r * std::sin(theta) * (k == 1 ? 1 + skew : 1);
        }
        return p;
    };
    e_from_poles(engine, poles(0), n, extended(1));
    EXPECT_TRUE(ui.log.empty());
    e_from_poles(engine, poles(1e-9L), n, extended(1));  // a pole that has lost its conjugate by 1e-9
    EXPECT_EQ(ui.log, std::vector<std::string>{"* Possível cálculo inexato do polinômio E(s)"});
}

// E(s) of Butterworth 28 was found inexact with the absolute check.
TEST_F(TransferTest, Butterworth28HasAnExactE)
{
    TFilter& f = optimised(28, 28, 28);
    derive(f);
    poles_and_e(engine, f.F, f.P);
    EXPECT_EQ(ui.log_from(2), (std::vector<std::string>{"- Polos calculados", "- E(s) calculado"}));
}
