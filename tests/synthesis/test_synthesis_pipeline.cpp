#include <gtest/gtest.h>

#include <numbers>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine_support.h"
#include "table/compute.h"
#include "support/scripted_ui.h"
#include "synthesis/realised_response.h"

// The syntheses inside the computation of the table: filters from the engine,
// failures absorbed by the pipeline, the accuracy of what is realised.

namespace {

struct SynthesisPipelineTest : ::testing::Test {
    TState st;
    TScriptedUI ui;

    SynthesisPipelineTest()
    {
        st.params.salvarladder = true;
        st.params.salvarlattice = true;
        st.params.salvarcom = true;
        st.params.salvarsem = true;
    }
    std::vector<std::string> warnings() const
    {
        std::vector<std::string> lines;
        for (const auto& line : ui.log)
            if (line.rfind("* ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
};

bool ladder_empty(const TFilter& f)
{
    for (int k = 1; k <= f.n; ++k)
        if (f.lad_c[k] != 0 || f.lad_l[k] != 0)
            return false;
    return true;
}

int lattice_counts(const TFilter& f)
{
    return f.lat_a.count + f.lat_b.count + f.lat_com.count + f.lat_sem.count;
}

}  // namespace

// Cauer and the approximations between Butterworth and Cauer (Amax 1 dB): the
// response of each ladder and lattice against P/E. The extraction in coefficient
// form loses digits with the order and with the selectivity: the most selective
// filters of order 11 (stopband edge within 1 % of the passband's for Amin 40)
// keep about 9 digits, which the second group holds them to.
TEST_F(SynthesisPipelineTest, RealisedNetworksMatchTheComputedFilters)
{
    struct Case {
        int n, px, py;
        extended Amin;
        extended ladder_tolerance;
        extended lattice_tolerance;  // 0: not checked
    };
    const std::vector<Case> cases = {
        {3, 1, 1, 40, 1E-12L, 1E-12L},   {5, 1, 1, 40, 1E-12L, 1E-12L},
        {7, 1, 1, 40, 1E-12L, 1E-12L},   {9, 1, 1, 60, 1E-12L, 1E-12L},
        {9, 1, 1, 100, 1E-12L, 1E-12L},  {11, 1, 1, 100, 1E-12L, 1E-12L},
        {5, 5, 5, 40, 1E-12L, 1E-12L},   {5, 1, 5, 40, 1E-12L, 1E-12L},
        {7, 1, 7, 40, 1E-12L, 0},        {9, 1, 9, 40, 1E-12L, 0},
        {7, 3, 3, 60, 1E-12L, 1E-12L},   {9, 3, 3, 60, 1E-12L, 1E-12L},
        {9, 3, 1, 60, 1E-12L, 1E-12L},   {9, 5, 1, 80, 1E-12L, 1E-12L},
        {7, 5, 3, 60, 1E-12L, 1E-12L},   {7, 7, 1, 60, 1E-12L, 1E-12L},
        {6, 0, 2, 60, 1E-12L, 1E-12L},   {8, 0, 2, 60, 1E-12L, 1E-12L},
        {10, 2, 2, 60, 1E-12L, 1E-12L},  {8, 4, 4, 50, 1E-12L, 1E-12L},
        {12, 0, 2, 60, 1E-12L, 1E-12L},
        // The most selective ones.
        {11, 1, 1, 40, 1E-8L, 1E-12L},   {11, 1, 1, 60, 1E-10L, 1E-12L},
        {11, 5, 5, 40, 1E-10L, 1E-12L},  {9, 9, 9, 40, 1E-11L, 1E-9L},
    };
    int i = 0;
    for (const Case& c : cases) {
        TFilter& f = set_filter(st, ++i, c.n, c.px, c.py, 1, c.Amin);
        compute_filter(st, ui, i, f);
        const std::string name = "n " + std::to_string(c.n) + ", px " + std::to_string(c.px) +
                                 ", py " + std::to_string(c.py) + ", Amin " +
                                 std::to_string(static_cast<int>(c.Amin));
        ASSERT_FALSE(ladder_empty(f)) << name << "\n" << ui.log_text();
        EXPECT_LT(ladder_response_error(f), c.ladder_tolerance)
            << name;
        if (c.lattice_tolerance > 0) {
            EXPECT_LT(lattice_response_error(f, true), c.lattice_tolerance) << name;
        }
    }
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

// Butterworth 15 loses its ladder in extended coefficient form (a relative
// error of 1e-4): the ladder alone is synthesised again at twice extended's
// digits from the poles refined on F and P, with no warning, while the filter
// stays computed in extended; its ladder is the closed form
// g_k = 2 sin((2k − 1)π/2n) between unit terminations, scaled by epsilon^(1/n)
// for the edge at Amax.
TEST_F(SynthesisPipelineTest, ImpreciseInExtendedIsSynthesisedWider)
{
    TFilter& f = set_filter(st, 1, 15, 15, 15);
    compute_filter(st, ui, 1, f);
    EXPECT_FALSE(st.interrupted);
    EXPECT_EQ(warnings(), std::vector<std::string>{}) << ui.log_text();
    EXPECT_EQ(f.digits, 0);
    const extended pi = std::numbers::pi_v<extended>;
    for (int k = 1; k <= 15; ++k) {
        const extended g = 2 * std::sin((2 * k - 1) * pi / 30) * std::pow(f.epsilon, 1.0L / 15);
        EXPECT_NEAR((k % 2 ? f.lad_c[k] : f.lad_l[k]) / g, 1, 1E-15L) << k;
    }
    EXPECT_LT(ladder_response_error(f), 1E-15L);
}

// A network that fails its self-check is left out, as a failed one is: no file
// shows it as sound. The order-1 lattice cannot be realised at all; a ladder
// whose zeros the user puts in an order that leaves it incomplete fails its
// check at the width the user answered at.
TEST_F(SynthesisPipelineTest, ImpreciseAndUnrealisedNetworksAreLeftOutAndSummed)
{
    TFilter& f = set_filter(st, 1, 7, 1, 1);
    TFilter& g = set_filter(st, 2, 1, 1, 1);
    st.table.nfil = 2;
    Calcular1Click(st, ui);
    EXPECT_TRUE(st.table.computed);
    EXPECT_EQ(warnings(), (std::vector<std::string>{"* Não implementada lattice de ordem 1",
                                                    "* Resumo: rede não realizada em 1 filtro: 2"}));
    EXPECT_TRUE(g.outcome.lattice_unrealised);
    EXPECT_FALSE(g.outcome.inexact() || g.outcome.ladder_unrealised);
    EXPECT_FALSE(ladder_empty(g));
    EXPECT_FALSE(f.outcome.inexact() || f.outcome.unrealised());

    ui.log.clear();
    ui.integer("Recalcular qual filtro dos 2?", 1);
    for (int answer : {0, 1, 2, 3})
        ui.integer("Próximo zero (0=infinito)", answer);
    Recalcular1Click(st, ui);
    EXPECT_EQ(ui.pending(), 0u);
    const auto lines = warnings();
    ASSERT_EQ(lines.size(), 2u) << ui.log_text();
    EXPECT_EQ(lines[0].rfind("* Rede ladder imprecisa: erro relativo ", 0), 0u);
    EXPECT_EQ(lines[1], "* Resumo: rede imprecisa (omitida) em 1 filtro: 1");
    EXPECT_TRUE(f.outcome.ladder_inexact);
    EXPECT_TRUE(ladder_empty(f));
}

// An even-order Cauer filter has no transmission zero at infinity: answering
// "Não" leaves its ladder empty, its lattices are refused, and the table goes on.
TEST_F(SynthesisPipelineTest, FailuresAreAbsorbed)
{
    set_filter(st, 1, 4, 0, 0, 1, 40);
    TFilter& f2 = set_filter(st, 2, 5, 1, 1, 1, 40);
    TFilter& f1 = st.table.filters[1];
    st.table.nfil = 2;
    f1.lad_c[2] = 42;  // an old value
    f1.lat_a.count = 3;
    ui.yes_no("Prosseguir?", false);
    Calcular1Click(st, ui);
    EXPECT_EQ(ui.pending(), 0u);
    EXPECT_TRUE(st.table.computed);
    EXPECT_EQ(ui.log_from(ui.log.size() - 2),
              (std::vector<std::string>{"* Resumo: rede não realizada em 1 filtro: 1", "Cálculo completo"}));
    EXPECT_TRUE(ladder_empty(f1));
    EXPECT_EQ(lattice_counts(f1), 0);
    EXPECT_TRUE(f1.outcome.ladder_unrealised && f1.outcome.lattice_unrealised);
    EXPECT_FALSE(f2.outcome.inexact() || f2.outcome.unrealised());
    EXPECT_FALSE(ladder_empty(f2));
    EXPECT_EQ(f2.lat_a.count + f2.lat_b.count, f2.lat_com.count);
    EXPECT_EQ(warnings(), (std::vector<std::string>{
                              "* Realização normal em \"ladder\" duplamente terminada impossível: "
                              "Não há\u00a0zero no infinito",
                              "* Realização em \"lattice\" duplamente terminada impossível: Não há "
                              "zero no infinito",
                              "* Resumo: rede não realizada em 1 filtro: 1"}));
}

// With the automatic order of the zeros, the inverse Chebyshev filter of order 11
// needs a negative element: refused (and the ladder emptied) unless permitted.
TEST_F(SynthesisPipelineTest, RefusedPartialRemovalAndPermission)
{
    st.params.salvarlattice = st.params.salvarcom = st.params.salvarsem = false;
    TFilter& f = set_filter(st, 1, 11, 11, 1, 1, 60);
    compute_filter(st, ui, 1, f);
    EXPECT_FALSE(st.interrupted);
    const auto lines = warnings();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("* Impossível criar o zero em ", 0), 0u) << lines[0];
    EXPECT_TRUE(ladder_empty(f));

    ui.log.clear();
    st.params.permitir = true;
    compute_filter(st, ui, 1, f);
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    bool negative = false;
    for (int k = 1; k <= f.n; ++k)
        negative = negative || f.lad_c[k] < 0 || f.lad_l[k] < 0;
    EXPECT_TRUE(negative);
    EXPECT_LT(ladder_response_error(f), 1E-10L);
}

// The recomputation of one filter asks for the order of its zeros.
TEST_F(SynthesisPipelineTest, RecomputationWithChosenZeroOrder)
{
    st.params.salvarlattice = st.params.salvarcom = st.params.salvarsem = false;
    set_filter(st, 1, 3, 3, 3);
    TFilter& f = set_filter(st, 2, 5, 1, 1, 1, 50);
    st.table.nfil = 2;
    Calcular1Click(st, ui);
    ASSERT_TRUE(st.table.computed);
    const TFilter automatic = f;

    ui.log.clear();
    // Order 5 with two zeros, made in the other order, then the last capacitor.
    ui.integer("Recalcular qual filtro dos 2?", 2)
        .integer("Próximo zero (0=infinito)", 2)
        .integer("Próximo zero (0=infinito)", 1)
        .integer("Próximo zero (0=infinito)", 0);
    Recalcular1Click(st, ui);
    EXPECT_EQ(ui.pending(), 0u);
    EXPECT_FALSE(st.choose_zero_order);
    EXPECT_EQ(ui.proposed_ints, (std::vector<std::int32_t>{1, 1, 2, 0}));
    EXPECT_EQ(ui.log.back(), "- Rede ladder LC d. t. calculada");
    EXPECT_LT(ladder_response_error(f), 1E-12L);
    // The tank nearest the load now resonates at the lower zero.
    EXPECT_NEAR(1 / std::sqrt(f.lad_l[4] * f.lad_c[4]), automatic.zero_im[2], 1E-12L);
    EXPECT_NEAR(1 / std::sqrt(automatic.lad_l[4] * automatic.lad_c[4]), automatic.zero_im[1],
                1E-12L);
}
