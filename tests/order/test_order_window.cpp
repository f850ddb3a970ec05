// The dialog's logic: the table of families for a mask, and the rows chosen put
// into the table of filters.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphs/graph_state.h"
#include "model/state.h"
#include "order/order_window.h"
#include "specs/spec_window.h"
#include "support/scripted_ui.h"

namespace {

// Members are built in declaration order, so the state, the UI, the spec window and mask exist
// before w, whose callback stores the shown mask into mask.
struct OrderWindowTest : ::testing::Test {
    std::unique_ptr<TState> st = std::make_unique<TState>();
    TScriptedUI ui;
    TSpecWindow spec{*st, ui};
    TPlotMask mask;
    TOrderWindow w{*st, spec, [this](const TMask& m) { mask = shown_mask(m); }, ui};

    OrderWindowTest()
    {
        // A 10 MHz to 13 MHz mask with 0.5 dB and 60 dB, shared by every test.
        w.NEFp = 10E6L;
        w.NEFs = 13E6L;
        w.NEAmax = 0.5L;
        w.NEAmin = 60;
    }
    // "Inicializar tabela" with `count` filters.
    void initial_table(int count)
    {
        spec.NEnfil = count;
        spec.Button1Click();
    }
};

TEST_F(OrderWindowTest, RowsOfEveryFamilyWithTheLadderFormsChosen)
{
    w.BcalcularClick();
    EXPECT_EQ(w.message, "");
    // 15 rows: the four classical families, the two ladder forms and nine intermediate ones.
    ASSERT_EQ(w.rows.size(), 15u);
    EXPECT_EQ(w.rows[0].family, "Butterworth");
    EXPECT_EQ(w.rows[0].order, "31");
    EXPECT_EQ(w.rows[3].family, "Cauer");
    EXPECT_EQ(w.rows[3].order, "7");
    EXPECT_EQ(w.rows[3].px, "1");
    EXPECT_EQ(w.rows[4].family, "Chebyshev inverso (ladder)");
    EXPECT_EQ(w.rows[4].py, "2");
    EXPECT_EQ(w.rows[14].family, "Intermediária: +2 par(es) em zero, +2 no infinito");
    EXPECT_EQ(w.rows[3].edge.substr(w.rows[3].edge.size() - 3), " Hz");
    // By default the Butterworth and Chebyshev rows and the two ladder forms, rows 0, 1, 4 and 5,
    // are chosen.
    const std::vector<bool> chosen = {true, true, false, false, true, true, false, false,
                                      false, false, false, false, false, false, false};
    EXPECT_EQ(w.chosen, chosen);
}

TEST_F(OrderWindowTest, BadMaskSaysWhyAndLeavesNoRows)
{
    w.NEFs = 5E6L;
    w.BcalcularClick();
    EXPECT_NE(w.message.find("Fs"), std::string::npos);
    EXPECT_TRUE(w.rows.empty());
    EXPECT_EQ(w.BacrescentarClick(), 0);
    EXPECT_EQ(st->table.nfil, 0);
}

TEST_F(OrderWindowTest, ChosenRowsAddedAfterTheTableOrReplacingIt)
{
    initial_table(2);
    w.BcalcularClick();
    // The four chosen rows go after the table's two filters, as filters 3 to 6, and leave the
    // table uncomputed.
    ASSERT_EQ(w.BacrescentarClick(), 4);
    ASSERT_EQ(st->table.nfil, 6);
    EXPECT_FALSE(st->table.computed);
    EXPECT_EQ(st->table.filters[2].n, 2);  // the table's own filters stay
    // One (n, px, py) triple for each chosen row, in row order.
    const int expected[4][3] = {{31, 31, 31}, {12, 0, 12}, {12, 12, 2}, {7, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        const TFilter& f = st->table.filters[3 + i];
        EXPECT_EQ(f.n, expected[i][0]);
        EXPECT_EQ(f.px, expected[i][1]);
        EXPECT_EQ(f.py, expected[i][2]);
        EXPECT_EQ(f.Amax, 0.5L);
        EXPECT_EQ(f.Amin, 60);
        EXPECT_GT(f.alfa, 0);
    }
    EXPECT_EQ(spec.NEnfil, 6);
    EXPECT_TRUE(st->menu.specification_ready);
    // The ladder's frequency factor becomes Fp.
    EXPECT_EQ(st->ladder.ladder_w_factor, 10E6L);
    EXPECT_TRUE(mask.set && mask.shown);
    // ws is Fs/Fp: 13e6 / 10e6 = 1.3.
    EXPECT_EQ(mask.ws, 1.3L);

    w.chosen.assign(w.chosen.size(), false);
    w.chosen[12] = true;  // intermediate 2-0
    // Replacing leaves only the chosen row in the table; row 12 has px 4.
    ASSERT_EQ(w.BsubstituirClick(), 1);
    EXPECT_EQ(st->table.nfil, 1);
    EXPECT_EQ(st->table.filters[1].px, 4);

    w.chosen.assign(w.chosen.size(), false);
    EXPECT_EQ(w.BacrescentarClick(), 0);
    // With no row chosen nothing is added, and the message says why.
    EXPECT_EQ(w.message, "Nenhuma família escolhida");
    EXPECT_EQ(st->table.nfil, 1);
}

TEST_F(OrderWindowTest, AFullTableTakesWhatFitsAndSaysSo)
{
    // 98 filters plus four chosen rows would pass the 100-filter limit, so only two are added and
    // the log says so.
    initial_table(98);
    w.BcalcularClick();
    EXPECT_EQ(w.BacrescentarClick(), 2);
    EXPECT_EQ(st->table.nfil, 100);
    EXPECT_NE(ui.log_text().find("* A tabela comporta no máximo 100 filtros"), std::string::npos);
}

}  // namespace
