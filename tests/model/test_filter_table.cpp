/*
 * Checks that a filter table acts as though every entry began empty, that writes through a
 * reference persist, that copies are independent and that assigning a new table resets its
 * entries.
 */
#include <gtest/gtest.h>

#include "model/filter.h"

namespace {

bool reads_as_empty(const TFilter& f)
{
    // An empty entry reads as zeros, except X.cte, which is 1.
    return f.n == 0 && f.px == 0 && f.Amax == 0 && f.fx[1] == 0 && f.X.degree == 0 && f.X.cte == 1 &&
           f.E.coef[5] == 0 && f.lat_a.count == 0 && f.lat_a.elements[1].kind == TLatticeKind::none && !f.outcome.inexact();
}

}  // namespace

// The entries are created as they are used; none of that may show.
TEST(FilterTable, EntriesBehaveAsIfAllWereCreatedEmpty)
{
    TFilterTable table;
    const TFilterTable& seen = table;
    // The table has max_filters + 1 entries, so indices 1 through max_filters are valid.
    EXPECT_EQ(table.filters.size(), static_cast<std::size_t>(max_filters + 1));
    for (int i : {1, 2, 57, max_filters})
        EXPECT_TRUE(reads_as_empty(seen.filters[i])) << i;

    TFilter& third = table.filters[3];
    third.n = 7;
    third.lat_a.elements[2].kind = TLatticeKind::inductance;
    table.filters[3].Amax = 0.5L;
    // A later lookup must not move the entry that third refers to.
    EXPECT_EQ(&table.filters[3], &third);  // an entry keeps its place
    EXPECT_EQ(seen.filters[3].n, 7);
    EXPECT_EQ(third.Amax, 0.5L);

    TFilterTable copy = table;
    copy.filters[3].n = 9;
    copy.filters[4].n = 1;
    EXPECT_EQ(table.filters[3].n, 7);  // copies share nothing
    EXPECT_TRUE(reads_as_empty(seen.filters[4]));
    EXPECT_EQ(copy.filters[3].lat_a.elements[2].kind, TLatticeKind::inductance);

    table = copy;
    EXPECT_EQ(table.filters[3].n, 9);
    EXPECT_EQ(table.filters[4].n, 1);
    table = TFilterTable{};  // "Inicializar tabela"
    EXPECT_TRUE(reads_as_empty(table.filters[3]));
}
