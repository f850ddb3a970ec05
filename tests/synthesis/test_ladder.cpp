#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/state.h"
#include "model/text_forms.h"
#include "support/scripted_ui.h"
#include "synthesis/filter_cases.h"
#include "synthesis/ladder.h"
#include "synthesis/realised_response.h"

namespace {

const extended pi = std::numbers::pi_v<extended>;
const std::string closing = "- Rede ladder LC d. t. calculada";

struct LadderTest : ::testing::Test {
    TState st;
    TScriptedUI ui;

    void synthesise(TFilter& f)
    {
        st.interrupted = run_ladder_synthesis(st, ui, f);
    }
    extended realised_error(const TFilter& f) const
    {
        return ladder_response_error(f);
    }
};

bool contains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

}  // namespace

TEST_F(LadderTest, ButterworthOrder3IsShuntSeriesShunt)
{
    TFilter f = butterworth(3);
    synthesise(f);
    EXPECT_FALSE(st.interrupted);
    EXPECT_NEAR(f.Rg, 1, 1E-16L);
    EXPECT_NEAR(f.Rl, 1, 1E-16L);
    EXPECT_NEAR(f.lad_c[1], 1, 1E-16L);
    EXPECT_EQ(f.lad_l[1], 0);
    EXPECT_NEAR(f.lad_l[2], 2, 1E-16L);
    EXPECT_EQ(f.lad_c[2], 0);
    EXPECT_NEAR(f.lad_c[3], 1, 1E-16L);
    EXPECT_EQ(f.lad_l[3], 0);
    EXPECT_EQ(ui.log, std::vector<std::string>{closing});
}

// g_k = 2 sin((2k − 1)π/2n) between unit terminations, the shunt capacitor first.
TEST_F(LadderTest, ButterworthElementsFollowTheClosedForm)
{
    for (int n : {1, 2, 4, 5, 6, 7, 8, 9}) {
        TFilter f = butterworth(n);
        synthesise(f);
        ASSERT_FALSE(st.interrupted) << "n = " << n;
        EXPECT_NEAR(f.Rg, 1, 1E-15L) << "n = " << n;
        EXPECT_NEAR(f.Rl, 1, 1E-15L) << "n = " << n;
        for (int k = 1; k <= n; ++k) {
            const extended g = 2 * std::sin((2 * k - 1) * pi / (2 * n));
            const extended value = k % 2 != 0 ? f.lad_c[k] : f.lad_l[k];
            const extended other = k % 2 != 0 ? f.lad_l[k] : f.lad_c[k];
            EXPECT_NEAR(value, g, 1E-13L * g) << "n = " << n << ", k = " << k;
            EXPECT_EQ(other, 0) << "n = " << n << ", k = " << k;
        }
    }
}

// Chebyshev prototype values (Matthaei, Young and Jones, 4.05): with
// β = ln coth(Amax·ln10/40), γ = sinh(β/2n), a_k = sin((2k−1)π/2n),
// b_k = γ² + sin²(kπ/n): g1 = 2a1/γ, g_k = 4a_{k−1}a_k/(b_{k−1}g_{k−1}).
TEST_F(LadderTest, ChebyshevElementsFollowTheClosedForm)
{
    for (extended Amax : {0.1L, 0.5L, 1.0L}) {
        for (int n : {3, 5, 7, 9}) {
            TFilter f = chebyshev(n, Amax);
            synthesise(f);
            ASSERT_FALSE(st.interrupted);
            const extended beta = std::log(1 / std::tanh(Amax * std::log(10.0L) / 40));
            const extended gamma = std::sinh(beta / (2 * n));
            auto a = [&](int k) { return std::sin((2 * k - 1) * pi / (2 * n)); };
            auto b = [&](int k) { return gamma * gamma + std::pow(std::sin(k * pi / n), 2); };
            extended g = 2 * a(1) / gamma;
            for (int k = 1; k <= n; ++k) {
                if (k > 1)
                    g = 4 * a(k - 1) * a(k) / (b(k - 1) * g);
                const extended value = k % 2 != 0 ? f.lad_c[k] : f.lad_l[k];
                EXPECT_NEAR(value, g, 1E-13L * g)
                    << "n = " << n << ", Amax = " << static_cast<double>(Amax) << ", k = " << k;
            }
            EXPECT_NEAR(f.Rl, 1, 1E-15L);
        }
    }
}

TEST_F(LadderTest, Order3WithZerosAtTwoRadiansMakesAParallelTankInSeries)
{
    TFilter f = from_polys(3, real_poly({0, 0.75L, 0, 1}), real_poly({4, 0, 1}));
    // The left half-plane factor of F(s)F(−s) + P(s)P(−s).
    EXPECT_NEAR(f.E.coef[2], 2.616795L, 1E-6L);
    EXPECT_NEAR(f.E.coef[1], 3.673807L, 1E-6L);
    EXPECT_NEAR(f.E.coef[0], 4, 1E-15L);
    synthesise(f);
    ASSERT_FALSE(st.interrupted);
    EXPECT_NEAR(f.lad_c[3], 0.552976L, 1E-6L);
    EXPECT_EQ(f.lad_l[3], 0);
    EXPECT_NEAR(f.lad_l[2], 0.730952L, 1E-6L);
    EXPECT_NEAR(f.lad_c[2], 0.342020L, 1E-6L);
    EXPECT_NEAR(1 / std::sqrt(f.lad_l[2] * f.lad_c[2]), 2, 1E-15L);  // resonant at the zero
    EXPECT_NEAR(f.lad_c[1], f.lad_c[3], 1E-15L);                      // symmetric
    EXPECT_EQ(f.lad_l[1], 0);
    EXPECT_EQ(ui.log, std::vector<std::string>{closing});  // no "* Em série" / "* Em //" line
}

TEST_F(LadderTest, ListingWithZ22AndSections)
{
    st.params.listarz22 = true;
    ui.yes_no("Salvar polinômio?", false).yes_no("Salvar polinômio?", false);
    TFilter f = from_polys(3, real_poly({0, 0.75L, 0, 1}), real_poly({4, 0, 1}));
    synthesise(f);
    const std::vector<std::string> log = ui.log;
    ASSERT_GE(log.size(), 16u);
    EXPECT_EQ(log[0], "rg=       1.000000000000000000");
    EXPECT_EQ(log[1], "rl=       1.000000000000000000");
    EXPECT_EQ(log[2], "Numerador da impedância Z22 (Ee+Fe):");
    EXPECT_EQ(log[3], "- a(0): " + fmt_real(26, 18, f.E.coef[0] / f.E.coef[2]));  // (Ee+Fe) monic
    std::size_t i = 4;
    while (i < log.size() && log[i] != "Denominador da impedância Z22 (Eo+Fo):")
        ++i;
    ASSERT_LT(i, log.size());
    const std::vector<std::string> sections(log.end() - 8, log.end());
    EXPECT_EQ(sections[0], "Seção no. 3:");
    EXPECT_EQ(sections[1].substr(0, 9), "Em //: C=");
    EXPECT_EQ(sections[2], "Seção no. 2:");
    EXPECT_EQ(sections[3], "Tanque // em série:");
    EXPECT_EQ(sections[4].substr(0, 2), "L=");
    EXPECT_NE(sections[4].find(" C="), std::string::npos);
    EXPECT_EQ(sections[5], "Seção no. 1:");
    EXPECT_EQ(sections[7], closing);
    EXPECT_EQ(ui.pending(), 0u);
}

TEST_F(LadderTest, TerminationsForEachChoice)
{
    struct Case {
        int term;
        int n;
    };
    for (const Case c : {Case{0, 4}, Case{1, 4}, Case{2, 4}, Case{0, 5}, Case{1, 5}, Case{2, 5}}) {
        st.params.term = c.term;
        TFilter f = chebyshev(c.n, 0.5L);
        synthesise(f);
        ASSERT_FALSE(st.interrupted);
        const std::string label = "term = " + std::to_string(c.term) + ", n = " + std::to_string(c.n);
        if (c.n % 2 != 0) {
            EXPECT_NEAR(f.Rg, 1, 1E-15L) << label;
            EXPECT_NEAR(f.Rl, 1, 1E-15L) << label;
        } else if (c.term == 0) {
            EXPECT_NEAR(f.Rg * f.Rl, 1, 1E-15L) << label;
            EXPECT_GT(std::fabs(f.Rg - 1), 0.1L) << label;
        } else if (c.term == 1) {
            EXPECT_EQ(f.Rl, 1) << label;
        } else {
            EXPECT_EQ(f.Rg, 1) << label;
        }
        EXPECT_LT(realised_error(f), 1E-13L) << label;
    }
}

// The ladder's own response (chain of its branches between Rg and Rl) against
// |P/E|² across passband, edge and stopband.
TEST_F(LadderTest, RealisedResponseMatchesTheTransferFunction)
{
    struct Case {
        std::string name;
        TFilter filter;
    };
    std::vector<Case> cases = {
        {"Chebyshev 4, 0.1 dB", chebyshev(4, 0.1L)},
        {"Chebyshev 10, 1 dB", chebyshev(10, 1)},
        {"Chebyshev 11, 0.5 dB", chebyshev(11, 0.5L)},
        {"inverse Chebyshev 7", inverse_chebyshev(7, 2, 1)},
        {"order 5, one zero (py 3)", from_zeros(5, {0.6L, 0.95L}, {1.6L}, 0.5L)},
        {"order 6, two zeros (py 2)", from_zeros(6, {0.3L, 0.75L, 0.97L}, {1.25L, 1.9L}, 0.5L)},
        {"order 8, three zeros (py 2)",
         from_zeros(8, {0.2L, 0.55L, 0.8L, 0.96L}, {1.2L, 1.5L, 2.5L}, 1)},
        {"order 9, four zeros", from_zeros(9, {0.33L, 0.66L, 0.88L, 0.98L}, {1.06L, 1.2L, 1.6L, 3.1L}, 0.5L)},
        {"order 11, five zeros",
         from_zeros(11, {0.28L, 0.54L, 0.75L, 0.9L, 0.985L}, {1.04L, 1.12L, 1.3L, 1.75L, 3.5L},
                    0.5L)},
        {"order 9, px 3, two zeros", from_zeros(9, {0.5L, 0.85L, 0.98L}, {1.3L, 2.2L}, 1)},
    };
    for (int n : {3, 5, 7, 9, 11})
        for (extended ws : {1.05L, 1.2L, 2.0L})
            cases.push_back({"Cauer " + std::to_string(n) + ", ws " +
                                 std::to_string(static_cast<double>(ws)),
                             cauer(n, ws, 1)});
    for (const Case& c : cases) {
        TFilter f = c.filter;
        synthesise(f);
        ASSERT_FALSE(st.interrupted) << c.name;
        EXPECT_LT(realised_error(f), 1E-12L) << c.name;
        for (int k = 1; k <= f.n; ++k)
            EXPECT_GT(f.lad_c[k] + f.lad_l[k], 0) << c.name << ", section " << k;
    }
    EXPECT_FALSE(contains(ui.log, "imprecisa"));
}

TEST_F(LadderTest, ImprecisionIsReportedBeforeTheClosingLine)
{
    TFilter f = butterworth(20);
    synthesise(f);
    EXPECT_FALSE(st.interrupted);  // a warning only
    ASSERT_EQ(ui.log.size(), 2u);
    EXPECT_EQ(ui.log[0].rfind("* Rede ladder imprecisa: erro relativo ", 0), 0u) << ui.log[0];
    EXPECT_EQ(ui.log[1], closing);
    EXPECT_GT(realised_error(f), 1E-6L);
}

TEST_F(LadderTest, NoZeroAtInfinityAsksWhetherToGoOn)
{
    const std::string message =
        "* Realização normal em \"ladder\" duplamente terminada impossível: Não há\u00a0zero no "
        "infinito";
    TFilter refused = from_zeros(4, {0.4L, 0.9L}, {1.3L, 2.2L}, 0.5L);
    ui.yes_no("Prosseguir?", false);
    synthesise(refused);
    EXPECT_TRUE(st.interrupted);
    EXPECT_EQ(ui.log, std::vector<std::string>{message});
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(refused.lad_c[k] + refused.lad_l[k], 0);

    ui.log.clear();
    TFilter accepted = refused;
    ui.yes_no("Prosseguir?", true);
    synthesise(accepted);
    EXPECT_FALSE(st.interrupted);
    ASSERT_GE(ui.log.size(), 3u);
    EXPECT_EQ(ui.log[0], message);
    EXPECT_EQ(ui.log[1], "* Vai ficar faltando um elemento no final");
    EXPECT_EQ(ui.log.back(), closing);
}

TEST_F(LadderTest, PartialRemovalOutsideZeroToOneNeedsPermission)
{
    // An inverse Chebyshev filter too selective for this order of the zeros:
    // the second zero would need k > 1, a negative element further on.
    const TFilter selective = inverse_chebyshev(5, 1.2L, 1);
    TFilter f = selective;
    synthesise(f);
    EXPECT_TRUE(st.interrupted);
    EXPECT_EQ(ui.log, std::vector<std::string>{"* Impossível criar o zero em " +
                                                fmt_real(26, 18, 0) + " " +
                                                fmt_real(26, 18, f.zero_im[2]) +
                                                "j com elementos positivos"});

    ui.log.clear();
    st.params.permitir = true;
    f = selective;
    synthesise(f);
    EXPECT_FALSE(st.interrupted);
    EXPECT_EQ(ui.log, std::vector<std::string>{closing});
    bool negative = false;
    for (int k = 1; k <= 5; ++k)
        negative = negative || f.lad_c[k] < 0 || f.lad_l[k] < 0;
    EXPECT_TRUE(negative);
    EXPECT_LT(realised_error(f), 1E-12L);  // a negative element, but the right response
}

// A zero is refused only when the ladder completed with the negative element
// realises the filter: Cauer 5 with its stopband from 1.01 rad/s needs one of
// its own, while a coefficient of E off by 1e-3 (as the coefficient form of
// order 37 is off at 40 digits) makes k negative by rounding. That ladder is
// synthesised again at twice extended's digits from E expanded anew from the
// poles, and comes out as the filter's own, with no question of more digits for
// the whole computation.
TEST_F(LadderTest, NegativeElementOfTheRoundingIsSynthesisedAgainWider)
{
    const TFilter exact = cauer(7, 1.01L, 0.1L);
    TFilter rounded = exact;
    rounded.E.coef[0] *= 1 + 1E-3L;
    struct Case {
        std::string name;
        TFilter f;
        bool refused;
    };
    const Case cases[] = {
        {"Cauer 5", cauer(5, 1.01L, 0.1L), true},
        {"Cauer 7, E(0) off", rounded, false},
    };
    TFilter reference = exact;
    ASSERT_FALSE(run_ladder_synthesis(st, ui, reference));
    for (const Case& c : cases) {
        for (const bool may_widen : {true, false}) {
            ui.log.clear();
            TComputation<extended> computation(st.params, ui, may_widen);
            TFilter f = c.f;
            ladder_synthesis(computation, working_filter<extended>(f), f);
            const std::string name = c.name + (may_widen ? ", automatic" : "");
            EXPECT_EQ(computation.interrupted, c.refused) << name;
            EXPECT_EQ(computation.widen_reason, "") << name;
            const bool refused = ui.log.size() == 1 && ui.log[0].rfind("* Impossível criar o zero em ", 0) == 0;
            EXPECT_EQ(refused, c.refused) << name << ": " << ui.log_text();
            if (c.refused)
                continue;
            for (int k = 1; k <= 7; ++k) {
                EXPECT_NEAR(f.lad_c[k], reference.lad_c[k], 1E-15L * std::fabs(reference.lad_c[k])) << name << " " << k;
                EXPECT_NEAR(f.lad_l[k], reference.lad_l[k], 1E-15L * std::fabs(reference.lad_l[k])) << name << " " << k;
            }
        }
    }
}

TEST_F(LadderTest, ZeroOrderChosenByTheUser)
{
    // Order 7 with three zeros; the automatic order creates 2.6, 1.08, 1.35 rad/s
    // (slots 1, 2, 3) and ends with a whole removal.
    const TFilter base = from_zeros(7, {0.4L, 0.8L, 0.97L}, {1.08L, 1.35L, 2.6L}, 0.5L);
    TFilter automatic = base;
    synthesise(automatic);
    ASSERT_FALSE(st.interrupted);

    st.choose_zero_order = true;
    ui.log.clear();
    // Answers outside 0..3 are asked again; the steps that complete a tank ask nothing.
    ui.integer("Próximo zero (0=infinito)", 4)
        .integer("Próximo zero (0=infinito)", -1)
        .integer("Próximo zero (0=infinito)", 3)   // step 1, tank at step 2
        .integer("Próximo zero (0=infinito)", 2)   // step 3, tank at step 4
        .integer("Próximo zero (0=infinito)", 1)   // step 5, tank at step 6
        .integer("Próximo zero (0=infinito)", 0);  // step 7, the last capacitor
    TFilter chosen = base;
    synthesise(chosen);
    EXPECT_EQ(ui.pending(), 0u);
    ASSERT_FALSE(st.interrupted) << ui.log_text();
    // The proposal is the next slot in order, 0 once every tank is made.
    EXPECT_EQ(ui.proposed_ints, (std::vector<std::int32_t>{1, 4, -1, 2, 3, 0}));
    ASSERT_EQ(ui.log.size(), 4 * 4 + 1u);
    EXPECT_EQ(ui.log[0], "Zeros de transmissão:");
    EXPECT_EQ(ui.log[1], "z(1):       0.000000000000000000       2.600000000000000000j");
    EXPECT_EQ(ui.log[2], "z(2):       0.000000000000000000       1.080000000000000000j");
    EXPECT_EQ(ui.log[3], "z(3):       0.000000000000000000       1.350000000000000000j");
    EXPECT_EQ(ui.log.back(), closing);

    // Another ladder, as right as the automatic one: 1.35 rad/s now nearest the load.
    EXPECT_LT(realised_error(chosen), 1E-12L);
    EXPECT_NEAR(1 / std::sqrt(chosen.lad_l[6] * chosen.lad_c[6]), 1.35L, 1E-14L);
    EXPECT_NEAR(1 / std::sqrt(automatic.lad_l[6] * automatic.lad_c[6]), 2.6L, 1E-14L);
}

TEST_F(LadderTest, ChosenOrderThatLeavesTheLadderIncompleteIsReported)
{
    // A capacitor first, then the three zeros: the last tank uses the last step
    // and what is left of Z22 is never extracted.
    TFilter f = from_zeros(7, {0.4L, 0.8L, 0.97L}, {1.08L, 1.35L, 2.6L}, 0.5L);
    st.choose_zero_order = true;
    for (int answer : {0, 1, 2, 3})
        ui.integer("Próximo zero (0=infinito)", answer);
    synthesise(f);
    EXPECT_FALSE(st.interrupted);
    const std::vector<std::string> tail(ui.log.end() - 2, ui.log.end());
    EXPECT_EQ(tail[0].rfind("* Rede ladder imprecisa: erro relativo ", 0), 0u) << tail[0];
    EXPECT_EQ(tail[1], closing);
}

// Zeros off the axis (±0.1 ± 1.5j) can only be made with permitir, and each
// tank then needs a loss beside each of its reactances; those are reported.
TEST_F(LadderTest, ZeroOffTheAxisReportsTheExtraElements)
{
    const extended sigma = 0.1L, omega = 1.5L, p0 = sigma * sigma + omega * omega;
    TFilter f = from_polys(5, poly_from_roots({{0, 0}, {0, 0.5L}, {0, -0.5L}, {0, 0.9L}, {0, -0.9L}}),
                           real_poly({p0 * p0, 0, 2 * p0 - 4 * sigma * sigma, 0, 1}, 0.05L));
    f.zero_re[1] = -sigma, f.zero_im[1] = omega;
    f.zero_re[2] = sigma, f.zero_im[2] = omega;
    synthesise(f);
    EXPECT_TRUE(st.interrupted);
    ASSERT_EQ(ui.log.size(), 1u);
    EXPECT_EQ(ui.log[0].rfind("* Impossível criar o zero em      -0.100000000000000000 ", 0), 0u);

    ui.log.clear();
    st.params.permitir = true;
    synthesise(f);
    EXPECT_FALSE(st.interrupted);
    EXPECT_TRUE(contains(ui.log, "* Em série com L: "));
    EXPECT_TRUE(contains(ui.log, "* Em // com C: "));
    EXPECT_FALSE(contains(ui.log, "Inf"));
    EXPECT_FALSE(contains(ui.log, "Nan"));
    EXPECT_EQ(ui.log.back(), closing);
    for (int k = 1; k <= 5; ++k)
        EXPECT_TRUE(std::isfinite(f.lad_c[k]) && std::isfinite(f.lad_l[k]));
}

// Zeros found by a root finder carry real parts of rounding size. Real parts of
// 1e-14 in a selective filter of order 9 make |k′| reach 3e-12, above tolm but
// some 1e-11 of k: measured against k, the zeros are still created.
TEST_F(LadderTest, RoundingInTheZerosDoesNotRefuseThePartialRemoval)
{
    TFilter f = cauer(9, 1.02L, 1);
    for (int i = 1; i <= f.P.degree; ++i)
        f.zero_re[i] = (i % 3 - 1) * 1E-14L;
    synthesise(f);
    EXPECT_FALSE(st.interrupted) << ui.log_text();
    EXPECT_LT(realised_error(f), 1E-12L);
}
