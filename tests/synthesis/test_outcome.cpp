/*
 * Checks three parts of the synthesis outcome. First, how filter numbers are listed. Second, how
 * settling empties a filter's ladder and lattices and records why. Third, how the summary line
 * counts, over a range of filters, those carrying each kind of flag and names them, and is logged
 * only when not empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_ui.h"
#include "synthesis/outcome.h"

TEST(Outcome, FilterNumbersJoinRunsOfThree)
{
    struct Case {
        std::vector<int> numbers;
        std::string text;
    };
    // Runs of three or more numbers collapse into a span and shorter runs stay listed: 7, 8, 9, 10
    // becomes 7-10 while 20, 21 stays apart.
    const Case cases[] = {
        {{}, ""},
        {{7}, "7"},
        {{3, 4}, "3, 4"},
        {{1, 2, 3}, "1-3"},
        {{1, 2, 3, 5, 7, 8, 9, 10, 20, 21}, "1-3, 5, 7-10, 20, 21"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filter_number_list(c.numbers), c.text) << c.text;
}

TEST(Outcome, SettlingLeavesOutWhatIsNotSound)
{
    TFilter f;
    f.n = 3;
    // Restores nonzero elements and a clean outcome before each block, so the three settlings
    // start alike; the sums then read 1 + 3 + 2 = 6 and 2 + 2 + 3 + 3 = 10.
    const auto fill = [&f] {
        for (int k = 1; k <= 3; ++k)
            f.lad_c[k] = f.lad_l[k] = k;
        f.lat_a.count = f.lat_b.count = 2;
        f.lat_com.count = f.lat_sem.count = 3;
        f.outcome = {};
    };
    const auto ladder_sum = [&f] { return f.lad_c[1] + f.lad_c[3] + f.lad_l[2]; };
    const auto lattice_sum = [&f] {
        return f.lat_a.count + f.lat_b.count + f.lat_com.count + f.lat_sem.count;
    };

    fill();
    settle_ladder(f, false);
    settle_lattices(f, false);
    EXPECT_EQ(ladder_sum(), 6);
    EXPECT_EQ(lattice_sum(), 10);

    fill();
    // Inexact flags alone empty both networks without marking them unrealised; passing true,
    // below, empties them and marks them unrealised without making them inexact.
    f.outcome.ladder_inexact = f.outcome.lattice_inexact = true;
    settle_ladder(f, false);
    settle_lattices(f, false);
    EXPECT_EQ(ladder_sum(), 0);
    EXPECT_EQ(lattice_sum(), 0);
    EXPECT_FALSE(f.outcome.unrealised());

    fill();
    settle_ladder(f, true);
    settle_lattices(f, true);
    EXPECT_EQ(ladder_sum(), 0);
    EXPECT_EQ(lattice_sum(), 0);
    EXPECT_TRUE(f.outcome.ladder_unrealised && f.outcome.lattice_unrealised);
    EXPECT_FALSE(f.outcome.inexact());
}

TEST(Outcome, SummaryCountsEachKindAndNamesTheFilters)
{
    TFilterTable table;
    table.nfil = 12;
    // Filter 9 carries a ladder and a lattice flag, yet the inexact group counts 2, 3, 4, 9 and 11
    // once each, giving five filters.
    for (int i : {2, 3, 4, 9})
        table.filters[i].outcome.ladder_inexact = true;
    table.filters[9].outcome.lattice_unrealised = true;
    table.filters[11].outcome.lattice_inexact = true;
    EXPECT_EQ(outcome_summary(table, 1, 12),
              "* Resumo: rede imprecisa (omitida) em 5 filtros: 2-4, 9, 11; "
              "rede não realizada em 1 filtro: 9");
    EXPECT_EQ(outcome_summary(table, 9, 9),
              "* Resumo: rede imprecisa (omitida) em 1 filtro: 9; rede não realizada em 1 filtro: 9");
    EXPECT_EQ(outcome_summary(table, 5, 8), "");
    table.filters[10].outcome.response_inexact = true;
    EXPECT_EQ(outcome_summary(table, 9, 10),
              "* Resumo: resposta imprecisa nos extremos em 1 filtro: 10; rede imprecisa (omitida) em 1 filtro: 9; "
              "rede não realizada em 1 filtro: 9");

    TScriptedUI ui;
    // A range whose summary is empty logs nothing at all.
    log_outcome_summary(ui, table, 12, 12);
    EXPECT_TRUE(ui.log.empty());
    table.filters[12].outcome.ladder_unrealised = true;
    log_outcome_summary(ui, table, 12, 12);
    EXPECT_EQ(ui.log, std::vector<std::string>{"* Resumo: rede não realizada em 1 filtro: 12"});
}
