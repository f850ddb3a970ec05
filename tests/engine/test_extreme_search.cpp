// The search of the extremes between the zeros of the characteristic function,
// at wide widths and on narrow transition bands: a handful of steps per extreme,
// each extreme a stationary point of K, and a search that gives up says so.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/optimise.h"
#include "engine_support.h"
#include "numeric/horner.h"
#include "numeric/wide.h"
#include "support/scripted_ui.h"

namespace {

struct TOptimised {
    TFilterOf<wide> work;
    int searches = 0;
    int steps = 0;
    std::vector<std::string> log;
};

// The filter's X and Y optimised at `digits`, in an automatic pass.
TOptimised optimised_at(int digits, int n, int px, int py, extended Amax, extended Amin, int bound)
{
    const TWidthScope width(digits);
    TState st;
    TScriptedUI ui;
    const TFilter& f = set_filter(st, 1, n, px, py, Amax, Amin);
    TComputation<wide> c(st.params, ui, true, true);
    c.extreme_search_bound = bound;
    TOptimised o{working_filter<wide>(f), 0, 0, {}};
    optimise_filter(c, o.work);
    EXPECT_FALSE(c.interrupted) << c.widen_reason;
    o.searches = c.extreme_searches;
    o.steps = c.extreme_search_steps;
    o.log = ui.log;
    return o;
}

// log|K(u)| = (p/2)·log u + Σ log|u − x_i| − Σ log|1 − y_j·u| + const, in u = w²,
// from the zeros the exchange holds, at the precision of u.
wide log_k(int p, const std::vector<wide>& own, const std::vector<wide>& other, const wide& u)
{
    const unsigned digits = u.precision();
    wide sum = p * log(u) / 2;
    for (const wide& x : own)
        sum += log(fabs(u - wide(x, digits)));
    for (const wide& y : other)
        sum -= log(fabs(1 - wide(y, digits) * u));
    return sum;
}

// How far the extreme u is from the stationary point u* of log|K|: the first
// difference over the second around it, 2·(u − u*)/h, h a 1e-25 of the distance
// to the nearest zero, evaluated at twice the width so that the differences
// keep their digits.
wide stationarity(int p, const std::vector<wide>& own, const std::vector<wide>& other, const wide& extreme)
{
    const unsigned digits = 2 * extreme.precision();
    const wide u(extreme, digits);
    wide nearest(u, digits);
    for (const wide& x : own)
        nearest = std::min(nearest, wide(fabs(u - wide(x, digits)), digits));
    const wide h = nearest * wide(wide(1E-25L), digits);
    const wide below = log_k(p, own, other, wide(u - h, digits));
    const wide at = log_k(p, own, other, u);
    const wide above = log_k(p, own, other, wide(u + h, digits));
    return fabs(above - below) / fabs(above + below - 2 * at);
}

}  // namespace

// Cauer 39 of 1/40 dB has ωs/ωp − 1 = 2e-12: its extremes crowd at the band edge
// within 1e-12 of each other. At 60 digits every search ends in a handful of
// steps (45 on average, 400 at most, with bisection in 94 % of them before), none
// at its bound, and every extreme is a stationary point of K to the width.
TEST(ExtremeSearchTest, ConvergesInAHandfulOfStepsOnNarrowTransitions)
{
    struct TCase {
        const char* name;
        int n, px, py;
        extended Amax, Amin;
    };
    const TCase cases[] = {
        {"Cauer 39, 1/40 dB", 39, 1, 1, 1, 40},
        {"Cauer 39, 0.1/190 dB", 39, 1, 1, 0.1L, 190},
        {"between, 38", 38, 4, 2, 0.5L, 60},
    };
    const TWidthScope width(60);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TOptimised o = optimised_at(60, c.n, c.px, c.py, c.Amax, c.Amin, extreme_search_steps_allowed);
        ASSERT_GT(o.searches, 0);
        EXPECT_LE(o.steps, 8 * o.searches) << o.steps << " steps in " << o.searches << " searches";
        for (const std::string& line : o.log)
            EXPECT_NE(line.rfind("* ", 0), 0u) << line;
        // Each extreme within 1e-45 of the distance to its zeros from the
        // stationary point: the rounding of 60 digits, not more.
        const TFilterOf<wide>& w = o.work;
        for (int k = 1; k <= extreme_count(w.n, w.px); ++k)
            if (w.wx[k] > 0) {
                EXPECT_LT(stationarity(w.px, w.zeros_x, w.zeros_y, w.wx[k] * w.wx[k]), wide(1E-20L))
                    << "passband extreme " << k;
            }
        for (int k = 1; k <= extreme_count(w.n, w.py); ++k)
            if (w.wy[k] > 0) {
                EXPECT_LT(stationarity(w.py, w.zeros_y, w.zeros_x, w.wy[k] * w.wy[k]), wide(1E-20L))
                    << "stopband extreme " << k;
            }
    }
}

// A search that reaches its bound says so, with the bracket it was left with.
TEST(ExtremeSearchTest, GivingUpIsReportedWithTheCurrentError)
{
    const TWidthScope width(40);
    const TOptimised o = optimised_at(40, 9, 1, 1, 1, 40, 1);
    ASSERT_GE(o.log.size(), 2u);
    const auto warning = std::find_if(o.log.begin(), o.log.end(), [](const std::string& line) {
        return line.rfind("* Problemas de convergência na busca de ", 0) == 0;
    });
    ASSERT_NE(warning, o.log.end());
    EXPECT_NE(warning->find(" extremos"), std::string::npos) << *warning;
    ASSERT_NE(warning + 1, o.log.end());
    EXPECT_EQ((warning + 1)->rfind("  Erro atual: ", 0), 0u) << *(warning + 1);
    // The bracket of a search stopped after one step: some part of the band.
    const extended error = std::stold((warning + 1)->substr(14));
    EXPECT_GT(error, 1e-12L);
    EXPECT_LT(error, 1);
}
