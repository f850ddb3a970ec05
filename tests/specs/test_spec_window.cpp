/*
 * Tests the specification window's buttons against the shared TState and the scripted log.
 * Button1Click builds the table from the typed count. BterminarClick stores the current fields,
 * checks every filter's rules and, when all pass, sets up epsilon, X and the extremes and marks
 * the specification ready. Changing an extreme or an attenuation afterwards clears the computed
 * flag, while a refused change leaves it set. Tests read the log from a mark taken before a click,
 * so earlier lines are not counted.
 */
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "model/state.h"
#include "specs/spec_window.h"
#include "support/scripted_ui.h"

namespace {

struct SpecWindowTest : ::testing::Test {
    TState st;
    TScriptedUI ui;
    TSpecWindow w{st, ui};

    // Types a count and initialises the table without verifying it.
    void init_table(int count)
    {
        w.NEnfil = count;
        w.Button1Click();
    }
    // Log size before a click; log_from(mark()) then returns only that click's lines.
    std::size_t mark() const { return ui.log.size(); }
};

}  // namespace

TEST_F(SpecWindowTest, InitialiseRejectsCountsOutsideTheTable)
{
    // Counts outside 1 to 100 leave the table empty and the navigation buttons disabled.
    for (int count : {0, 101, -3}) {
        w.NEnfil = count;
        w.Button1Click();
        EXPECT_EQ(ui.log.back(), "Número inválido de filtros");
        EXPECT_EQ(st.table.nfil, 0);
        EXPECT_FALSE(w.enabled.Banterior);
    }
}

TEST_F(SpecWindowTest, InitialiseFillsAllHundredEntries)
{
    init_table(3);
    EXPECT_EQ(st.table.nfil, 3);
    EXPECT_EQ(ui.log.back(), "Número de filtros = 3");
    const TFilter& f4 = st.table.filters[4];
    // All 100 entries are filled whatever the count, filter k with n = k. With pxmin and pymin on,
    // n = 4 gets px = 0 and py = 2, and n = 5 gets px = 1 and py = 1.
    EXPECT_EQ(f4.n, 4);
    EXPECT_EQ(f4.px, 0);
    EXPECT_EQ(f4.py, 2);
    EXPECT_EQ(st.table.filters[5].px, 1);
    EXPECT_EQ(st.table.filters[5].py, 1);
    EXPECT_EQ(st.table.filters[100].Amin, 40);
    EXPECT_EQ(w.NEfil, 1);
    EXPECT_EQ(w.NEn, 1);
    EXPECT_TRUE(w.enabled.Bterminar && w.enabled.Blistar && w.enabled.Bproximo);
    // CBatual stays disabled until a verification.
    EXPECT_FALSE(w.enabled.CBatual);

    st.params.pxmin = st.params.pymin = false;
    init_table(3);
    // With both switches off, px and py equal n.
    EXPECT_EQ(st.table.filters[4].px, 4);
    EXPECT_EQ(st.table.filters[4].py, 4);
}

TEST_F(SpecWindowTest, MoreOneAndNavigation)
{
    // An empty table grows to one filter, and its n field shows 5.
    w.Button2Click();  // "Mais um" on an empty table
    EXPECT_EQ(st.table.nfil, 1);
    EXPECT_EQ(w.NEnfil, 1);
    EXPECT_EQ(w.NEn, 5);
    w.NEn = 7;
    w.NEpx = 3;
    w.BproximoClick();  // last filter: stores, stays
    EXPECT_EQ(st.table.filters[1].n, 7);
    EXPECT_EQ(w.NEfil, 1);

    // At the full 100 filters "Mais um" is refused and the count stays at 100.
    init_table(100);
    w.Button2Click();
    EXPECT_EQ(ui.log.back(), "Número inválido de filtros");
    EXPECT_EQ(st.table.nfil, 100);
    EXPECT_EQ(w.NEnfil, 100);
}

TEST_F(SpecWindowTest, ListSpecifications)
{
    init_table(2);
    const auto first = mark();
    w.BlistarClick();
    // The list prints each stored filter, with the attenuations to three decimals.
    EXPECT_EQ(ui.log_from(first),
              (std::vector<std::string>{"Especificações:",
                                        "Filtro #1: n=1 Amin=40.000 Amax=1.000 px=1 py=1",
                                        "Filtro #2: n=2 Amin=40.000 Amax=1.000 px=0 py=2"}));
    w.NEnfil = 500;  // a typed count beyond the table never reads past it
    w.BlistarClick();
    EXPECT_EQ(ui.log.back(), "Número inválido de filtros");
}

TEST_F(SpecWindowTest, VerificationReportsEveryWrongRule)
{
    init_table(2);
    st.table.filters[1].n = 4;
    st.table.filters[1].px = 1;
    st.table.filters[1].py = 2;
    st.table.filters[2].n = 41;
    st.table.filters[2].py = -2;
    // The verification stores the window's fields into the current filter, so the fields are
    // reloaded from the edited table; storing them then writes filter 2's wrong values back
    // unchanged.
    w.NEfil = 3;  // leave the two wrong filters as they are in the table
    w.show_fields();
    w.NEfil = 2;
    w.show_fields();
    const auto first = mark();
    w.BterminarClick();
    // Filter 1 (n 4, px 1) breaks only the px rule. Filter 2 breaks order, px (0 against n = 41)
    // and py, logged in that order.
    EXPECT_EQ(ui.log_from(first),
              (std::vector<std::string>{
                  "Número inválido de zeros de atenuação em zero (px) para o filtro #1",
                  "Ordem inválida para o filtro #2",
                  "Número inválido de zeros de atenuação em zero (px) para o filtro #2",
                  "Número inválido de zeros de transmissão no infinito (py) para o filtro #2"}));
    EXPECT_FALSE(st.menu.specification_ready);
    // On failure, extreme editing stays disabled.
    EXPECT_FALSE(w.enabled.Bextremo);
}

// Attenuations that give no filter are refused by the verification, as by the
// specification-file reader, with a message that names the filter.
TEST_F(SpecWindowTest, VerificationRefusesAttenuationsThatGiveNoFilter)
{
    const std::string amax = "Atenuação máxima na banda passante (Amax) inválida para o filtro #1: deve ser positiva";
    const std::string amin =
        "Atenuação mínima na banda de rejeição (Amin) inválida para o filtro #1: deve ser maior que Amax";
    const std::string range = "Atenuações fora do alcance do cálculo para o filtro #1";
    const extended nan = std::numeric_limits<extended>::quiet_NaN();
    const extended inf = std::numeric_limits<extended>::infinity();
    struct Case {
        extended Amax, Amin;
        std::vector<std::string> messages;
    };
    // A NaN Amax fails both the Amax and the Amin checks, since every comparison with NaN is
    // false. An infinite Amin is still refused with the Amin message. Amin = 1E6 and Amax = 1E-30
    // pass the rules but fall outside the arithmetic. Amax 1E-3 with 200 dB is accepted.
    const Case cases[] = {
        {30, 20, {amin}}, {1, 1, {amin}},           {0, 40, {amax}},    {-1, 40, {amax}},
        {-1, -2, {amax, amin}}, {nan, 40, {amax, amin}}, {1, inf, {amin}}, {1, 1E6L, {range}},
        {1E-30L, 40, {range}},  {1E-3L, 200, {}},
    };
    for (const Case& c : cases) {
        init_table(1);
        w.NEAmax = c.Amax;
        w.NEAmin = c.Amin;
        // Reset so that a pass in an earlier case cannot leave the specification marked ready.
        st.menu = TMenuState{};
        const auto first = mark();
        w.BterminarClick();
        if (c.messages.empty()) {
            EXPECT_TRUE(st.menu.specification_ready);
            continue;
        }
        EXPECT_EQ(ui.log_from(first), c.messages) << static_cast<double>(c.Amax) << " " << static_cast<double>(c.Amin);
        EXPECT_FALSE(st.menu.specification_ready);
    }
}

TEST_F(SpecWindowTest, VerificationInitialisesForMaximumSelectivity)
{
    init_table(6);
    // Set so the test can see that a successful verification clears it.
    st.table.computed = true;
    const auto first = mark();
    w.BterminarClick();
    const auto log = ui.log_from(first);
    EXPECT_EQ(log.front(), "Todas as especificações validadas");
    EXPECT_EQ(log.back(), "O cálculo já pode ser feito");
    EXPECT_FALSE(st.table.computed);
    EXPECT_TRUE(st.menu.specification_ready);
    EXPECT_TRUE(w.enabled.Bextremo && w.enabled.Batenuacao && w.enabled.Blistarextremos && w.enabled.CBatual);

    const TFilter& f1 = st.table.filters[1];
    // Amax = 1 dB gives epsilon = sqrt(10^0.1 − 1) = sqrt(0.258925) ≈ 0.50885.
    EXPECT_NEAR(static_cast<double>(f1.epsilon), 0.50885, 5e-6);
    EXPECT_NEAR(static_cast<double>(f1.alfa), 14.018, 5e-4);
    EXPECT_EQ(f1.X.degree, 1);
    // n = 5, px = 1: +1, −1; n = 6, px = 0: −1, +1, −1; n = px: none.
    EXPECT_EQ(st.table.filters[5].fx[1], 1);
    EXPECT_EQ(st.table.filters[5].fx[2], -1);
    EXPECT_EQ(st.table.filters[6].fx[1], -1);
    EXPECT_EQ(st.table.filters[6].fx[2], 1);
    EXPECT_EQ(st.table.filters[6].fx[3], -1);
    // Filter 1 (n = px = py = 1) lists no extremes at all.
    EXPECT_EQ(log[1].rfind("Filtro #1: Ordem = 1, px = 1, py = 1, Epsilon = ", 0), 0u);
    EXPECT_EQ(log[2].rfind("Filtro #2: Ordem = 2", 0), 0u);
    EXPECT_EQ(log[3], "Extremos de aX(w)/Yr(w) em 0<=w<1:");
    // The first passband extreme, −1, is listed with the attenuation Amax of 1 dB.
    EXPECT_EQ(log[4], "f(1):      -1.000000000000000000   Aten(1):       1.000000000000000000 dB");
}

TEST_F(SpecWindowTest, AlterExtremeAndAttenuation)
{
    init_table(5);
    // Filter 5 (n = 5, px = py = 1) has two extremes in each band, so index 3 is refused in both
    // bands.
    w.BterminarClick();
    st.table.computed = true;
    w.NEifiltro = 5;
    w.NEindice = 3;
    w.BextremoClick();
    EXPECT_EQ(ui.log.back(), "Só existem 2 extremos na banda passante.");
    w.CBpassante = false;
    w.BextremoClick();
    EXPECT_EQ(ui.log.back(), "Só existem 2 extremos na banda de rejeição.");
    w.NEifiltro = 6;
    w.BextremoClick();
    EXPECT_EQ(ui.log.back(), "Filtro #6 inexistente");
    // The refusals leave computed set.
    EXPECT_TRUE(st.table.computed);

    // A stopband extreme of 1 gives Amin; of 0, 1000 dB "(infinito)".
    w.NEifiltro = 5;
    w.NEindice = 1;
    w.NEf = 1;
    w.BextremoClick();
    EXPECT_EQ(ui.log.back(), "Extremo alterado");
    EXPECT_FALSE(st.table.computed);
    // A stopband extreme of 1 sits at Amin, so the attenuation field shows 40 dB.
    EXPECT_NEAR(static_cast<double>(w.NEat), 40, 1e-12);

    // Attenuation 1000 dB or more: the extreme becomes 0, −0 for a non-positive one.
    w.NEat = -1000;
    w.BatenuacaoClick();
    EXPECT_EQ(ui.log.back(), "Atenuação alterada");
    EXPECT_EQ(st.table.filters[5].fy[1], 0);
    w.NEindice = 2;  // fy[2] = −1
    w.NEat = 60;
    w.BatenuacaoClick();
    const TFilter& f = st.table.filters[5];
    // The new extreme keeps the negative sign of the old −1.
    EXPECT_LT(f.fy[2], 0);
    EXPECT_NEAR(static_cast<double>(w.NEf), static_cast<double>(-f.fy[2]), 0);

    // An extreme the optimisation cannot reach, typed or from an attenuation
    // (a passband 200 dB down), is refused and the old one kept.
    const extended kept = f.fy[2];
    const std::string beyond = "Extremo fora do alcance do cálculo para o filtro #5: deve ser 0 ou ter módulo de "
                               "1E-20 a 1E+2";
    w.NEf = 1E300L;
    w.BextremoClick();
    EXPECT_EQ(ui.log.back(), beyond);
    w.NEf = -1E-300L;
    w.BextremoClick();
    EXPECT_EQ(ui.log.back(), beyond);
    // Neither refused typed value replaced the stored extreme.
    EXPECT_EQ(f.fy[2], kept);
    w.CBpassante = true;
    w.NEat = 200;
    w.BatenuacaoClick();
    EXPECT_EQ(ui.log.back(), beyond);
    // A passband attenuation of 200 dB would need an out-of-range extreme, so fx[2] stays −1.
    EXPECT_EQ(f.fx[2], -1);
    w.CBpassante = false;

    const auto first = mark();
    w.BlistarextremosClick();
    const auto log = ui.log_from(first);
    // The stopband part ends the listing: the zeroed fy[1] shows as 1000 dB (infinito), and fy[2]
    // shows the 60 dB set above.
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log[0], "Filtro #5, ordem 5:");
    EXPECT_EQ(log[6], "Extremos de aY(w)/Xr(w) em 0<=w<1:");
    EXPECT_EQ(log[7], "f(1):       0.000000000000000000   Aten(1):    1000.000000000000000000 dB(infinito)");
    EXPECT_TRUE(log[8].ends_with(" 60.000000000000000000 dB")) << log[8];

    w.NEifiltro = 9;  // outside the table: nothing
    w.BlistarextremosClick();
    // Filter 9 is beyond nfil = 5, so the click adds no line.
    EXPECT_EQ(ui.log.size(), first + 9);
}

TEST_F(SpecWindowTest, OnlyTheCurrentFilter)
{
    init_table(3);
    w.BterminarClick();
    st.table.filters[2].fx[1] = 0.5L;
    // With CBatual on, the verification works on the current filter only, so filter 2's edited
    // extreme is not reset.
    w.CBatual = true;
    w.NEfil = 3;
    w.show_fields();
    w.BterminarClick();
    EXPECT_EQ(st.table.filters[2].fx[1], 0.5L);  // not reinitialised
}
