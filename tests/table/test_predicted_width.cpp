// The width a filter is computed at, chosen from its transition band: the band
// measured on the exchange's zeros against the closed form of Cauer filters, and
// the width predicted for a table of them against the narrowest width at which
// each computes (found by trying every width in turn).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/optimise.h"
#include "engine/zeros_exchange.h"
#include "table/accuracy_support.h"
#include "engine/engine_support.h"
#include "support/scripted_ui.h"

using accuracy::W;

namespace {

// ωs/ωp − 1 of the filter optimised at `digits`, from the zeros of X and Y.
W measured_transition(int digits, int n, extended Amax, extended Amin)
{
    TState st;
    TScriptedUI ui;
    const TFilter& f = set_filter(st, 1, n, n % 2, n % 2 ? 1 : 2, Amax, Amin);
    const TWidthScope width(digits);
    TComputation<wide> c(st.params, ui, true, true);
    TFilterOf<wide> work = working_filter<wide>(f);
    optimise_filter(c, work);
    EXPECT_FALSE(c.interrupted) << c.widen_reason;
    return transition_width(work);
}

}  // namespace

TEST(PredictedWidthTest, TransitionBandOfCauerFiltersAgainstTheirClosedForm)
{
    struct TCase {
        int n;
        extended Amax, Amin;
    };
    // Odd orders (the closed form), bands from 0.2 down to 2e-12.
    const TCase cases[] = {{5, 1, 40}, {11, 0.5L, 60}, {25, 1, 40}, {39, 0.1L, 190}, {39, 1, 40}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " " + std::to_string(static_cast<double>(c.Amin)));
        const TWidthScope width(60);
        const W expected = accuracy::cauer_transition(c.n, c.Amax, c.Amin);
        const W found = measured_transition(60, c.n, c.Amax, c.Amin);
        EXPECT_LT(fabs(found / expected - 1), W(1E-20L)) << found << " " << expected;
    }
}

// Whether the band costs at most so many digits, settled by a bound from a few
// halvings of its edges or else by the whole width: just above the digits the
// closed form's band costs yes (the bound settles it), just below no (the whole
// width does), for extended's exchange.
TEST(PredictedWidthTest, TransitionCostBoundAgreesWithTheClosedForm)
{
    struct TCase {
        int n;
        extended Amax, Amin;
    };
    const TCase cases[] = {{5, 1, 40}, {11, 0.5L, 60}, {15, 1, 40}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.n);
        TState st;
        TScriptedUI ui;
        const TFilter& f = set_filter(st, 1, c.n, 1, 1, c.Amax, c.Amin);
        TComputation<extended> comp(st.params, ui, true, false);
        TFilterOf<extended> work = working_filter<extended>(f);
        optimise_filter(comp, work);
        ASSERT_FALSE(comp.interrupted) << comp.widen_reason;
        extended lost = 0;
        {
            const TWidthScope width(60);
            lost = digits_lost(c.n, to_extended(accuracy::cauer_transition(c.n, c.Amax, c.Amin)));
        }
        EXPECT_TRUE(transition_costs_at_most(work, lost + 0.05L)) << lost;
        EXPECT_FALSE(transition_costs_at_most(work, lost - 0.05L)) << lost;
    }
}

// Cauer filters of 1/40 dB: the width each is computed at is the one predicted
// from its transition band, and the narrowest at which it computes (Cauer 25 in
// 80, 31 in 160; 31 fails in 80 with its poles some 1e-17 off, as 62 of its
// digits are lost), or narrower where extended serves: Cauer 17, predicted at
// 40 digits, computes in extended from the elliptic function's zeros, which
// start the exchange at its optimum, with every ladder element within 1e-15 of
// the closed form. Up to order 16 extended serves, its poles made again from
// the zeros of X and Y.
TEST(PredictedWidthTest, PredictedWidthIsEnoughAndNotWasteful)
{
    struct TCase {
        int n, predicted, digits;
    };
    const TCase cases[] = {{17, 40, 0}, {25, 80, 80}, {31, 160, 160}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.n);
        const TWidthScope width(60);
        const extended t = to_extended(accuracy::cauer_transition(c.n, 1, 40));
        EXPECT_EQ(predicted_width(c.n, t), c.predicted) << digits_lost(c.n, t) << " digits lost";
        std::vector<std::string> log;
        TParams params;
        const TFilter f = accuracy::computed({"Cauer", c.n, c.n % 2, c.n % 2 ? 1 : 2, 1, 40}, params, log);
        EXPECT_EQ(f.digits, c.digits);
        if (c.digits > 0) {
            EXPECT_NE(std::find(log.begin(), log.end(), "- Calculado com " + std::to_string(c.digits) + " dígitos"),
                      log.end());
            continue;
        }
        accuracy::W remainder;
        const std::vector<accuracy::TSection> sections = accuracy::cauer_elements(c.n, 1, 40, 60 + 4 * c.n, remainder);
        EXPECT_LT(accuracy::ladder_section_error(f, sections), accuracy::W(1E-15L));
    }
}
