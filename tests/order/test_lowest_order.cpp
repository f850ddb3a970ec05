// The lowest orders for a mask: the classical ones against the closed forms
// computed here independently (Boost.Math's K for Cauer), and the computed
// families by the responses of the filters themselves at Fp and Fs.

#include <gtest/gtest.h>

#include <boost/math/special_functions/ellint_1.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "numeric/elliptic.h"
#include "numeric/wide.h"
#include "order/lowest_order.h"
#include "order/order_support.h"

namespace {

using boost::math::ellint_1;

// 10^(A/10) − 1
extended excess(extended A)
{
    return std::pow(extended{10}, A / 10) - 1;
}

extended discrimination(const TMask& m)  // L = 1/k1
{
    return std::sqrt(excess(m.Amin) / excess(m.Amax));
}

extended butterworth_exact(const TMask& m)
{
    return std::log(discrimination(m)) / std::log(m.Fs / m.Fp);
}

extended chebyshev_exact(const TMask& m)
{
    return std::acosh(discrimination(m)) / std::acosh(m.Fs / m.Fp);
}

// K′(k) = K(√(1 − k²)); below 1e-8, where 1 − k² rounds to 1, its expansion
// ln(4/k) + O(k² ln k).
extended complementary_k(extended k)
{
    return k < 1E-8L ? std::log(4 / k) : ellint_1(std::sqrt(1 - k * k));
}

// K(k)·K′(k1) / (K′(k)·K(k1))
extended cauer_exact(const TMask& m)
{
    const extended k = m.Fp / m.Fs;
    const extended k1 = 1 / discrimination(m);
    return ellint_1(k) * complementary_k(k1) / (complementary_k(k) * ellint_1(k1));
}

int ceiling_or_zero(extended exact)
{
    return exact > 40 ? 0 : std::max(1, static_cast<int>(std::ceil(exact)));
}

// The stopband edge at which `exact` is `target`: exact falls as Fs grows.
TMask mask_at(TMask m, const std::function<extended(const TMask&)>& exact, extended target)
{
    extended lo = m.Fp, hi = m.Fp * 1000;
    for (int i = 0; i < 200; ++i) {
        m.Fs = (lo + hi) / 2;
        (exact(m) > target ? lo : hi) = m.Fs;
    }
    m.Fs = hi;
    return m;
}

// The AGM at 40 digits against Boost's Carlson form at 40 digits, and in
// extended to its last bits of the same.
TEST(EllipticK, AgreesWithBoostFromSmallModuliToOneMinusTiny)
{
    const TWidthScope width(40);
    for (const extended k : {0.0L, 1E-10L, 0.3L, 0.7071067811865475244L, 0.99L, 0.999999L}) {
        SCOPED_TRACE(k);
        const wide exact = ellint_1(wide(k));
        EXPECT_LT(abs(elliptic_k(wide(k)) / exact - 1), wide(1E-38L));
        EXPECT_LT(std::fabs(elliptic_k(k) / to_extended(exact) - 1), 8 * real_epsilon<extended>());
    }
    EXPECT_TRUE(std::isinf(elliptic_k_from_complement(0.0L)));
}

TEST(ClassicalOrders, EqualTheClosedFormsOnATableOfMasks)
{
    std::vector<TMask> masks = {
        {1, 2, 1, 40},           {10E6L, 13E6L, 0.5L, 60}, {1, 1.05L, 0.1L, 80},
        {1, 10, 3, 20},          {1, 1.2L, 0.01L, 100},    {1, 1.001L, 0.5L, 40},
        {1, 3, 3.0103L, 3.5L},   {1, 1.5L, 1E-6L, 300},    {2 * 3.14159L, 2 * 3.5L, 0.2L, 45},
    };
    // Near-ties: the exact order a hair (1e-9) above or below 5 and 40.
    const TMask base{1, 2, 0.5L, 60};
    for (const auto& exact : {std::function<extended(const TMask&)>(butterworth_exact),
                              std::function<extended(const TMask&)>(chebyshev_exact),
                              std::function<extended(const TMask&)>(cauer_exact)})
        for (const extended n : {5.0L, 40.0L})
            for (const extended hair : {1E-9L, -1E-9L})
                masks.push_back(mask_at(base, exact, n + hair));
    for (const TMask& m : masks) {
        SCOPED_TRACE(testing::Message() << "Fp " << m.Fp << " Fs " << m.Fs << " Amax " << m.Amax
                                        << " Amin " << m.Amin);
        const std::vector<TFamilyOrder> f = classical_orders(m);
        ASSERT_EQ(f.size(), 4u);
        EXPECT_EQ(f[0].order, ceiling_or_zero(butterworth_exact(m)));
        EXPECT_EQ(f[1].order, ceiling_or_zero(chebyshev_exact(m)));
        EXPECT_EQ(f[2].order, ceiling_or_zero(chebyshev_exact(m)));
        EXPECT_EQ(f[3].order, ceiling_or_zero(cauer_exact(m)));
    }
    // The near-ties fall where they were put.
    const std::size_t first_tie = 9;
    const int expected[] = {6, 5, 0, 40};
    for (std::size_t i = 0; i < 12; ++i) {
        const std::vector<TFamilyOrder> f = classical_orders(masks[first_tie + i]);
        const int family = i < 4 ? 0 : i < 8 ? 1 : 3;
        EXPECT_EQ(f[family].order, expected[i % 4]) << "near-tie " << i;
    }
}

TEST(ClassicalOrders, EdgesAndMarginsSatisfyTheirResponses)
{
    const TMask m{10E6L, 13E6L, 0.5L, 60};
    const std::vector<TFamilyOrder> f = classical_orders(m);
    const extended e_max = excess(m.Amax);
    auto dB = [](extended excess_value) { return 10 * std::log10(1 + excess_value); };
    // Butterworth: 10^(A/10) − 1 = e_max·(w/Fp)^2n.
    const int nb = f[0].order;
    EXPECT_NEAR(dB(e_max * std::pow(f[0].edge / m.Fp, 2 * nb)), m.Amin, 1E-9L);
    EXPECT_NEAR(dB(e_max * std::pow(m.Fs / m.Fp, 2 * nb)), m.Amin + f[0].margin, 1E-9L);
    // Chebyshev: e_max·T_n(w/Fp)²; the inverse has the same edge and reach.
    const int nc = f[1].order;
    auto T = [](int n, extended x) { return std::cosh(n * std::acosh(x)); };
    EXPECT_NEAR(dB(e_max * std::pow(T(nc, f[1].edge / m.Fp), 2)), m.Amin, 1E-9L);
    EXPECT_NEAR(dB(e_max * std::pow(T(nc, m.Fs / m.Fp), 2)), m.Amin + f[1].margin, 1E-9L);
    EXPECT_EQ(f[2].edge, f[1].edge);
    EXPECT_EQ(f[2].margin, f[1].margin);
    // Cauer: the degree equation n = K(k)K′(k1)/(K′(k)K(k1)) at the edge, and at
    // Fs with the discrimination reached.
    const int ne = f[3].order;
    EXPECT_NEAR(cauer_exact({m.Fp, f[3].edge, m.Amax, m.Amin}), ne, 1E-12L);
    EXPECT_NEAR(cauer_exact({m.Fp, m.Fs, m.Amax, m.Amin + f[3].margin}), ne, 1E-9L);
    for (const TFamilyOrder& family : f) {
        EXPECT_GT(family.margin, 0);
        EXPECT_LT(family.edge, m.Fs);
        EXPECT_EQ(family.computed, 0);
    }
}

// For every family computed by the engine: its order meets the mask on the
// computed response, the order below does not, the filter reaches Amin at the
// edge given, and with Amin raised by the margin it reaches it at Fs.
TEST(ComputedFamilies, LowestOrderMeetsTheMaskAndTheOrderBelowDoesNot)
{
    for (const TMask& m : {TMask{1000, 1400, 0.5L, 45}, TMask{10E6L, 13E6L, 0.5L, 60}}) {
        SCOPED_TRACE(testing::Message() << "mask " << m.Fp << " " << m.Fs);
        const std::vector<TFamilyOrder> families = lowest_orders(m, TParams{});
        ASSERT_EQ(families.size(), 4u + 2u + 9u);
        const extended ws = m.Fs / m.Fp;
        const extended tol = 1E-6L;  // dB
        for (const TFamilyOrder& f : families) {
            if (f.classical())
                continue;
            SCOPED_TRACE(f.name() + " " + std::to_string(f.order));
            ASSERT_GT(f.order, 0);
            EXPECT_EQ(f.trouble, "");
            EXPECT_GE(f.order, families[3].order);
            const TFilter lowest = computed_filter(f.order, f.px, f.py, m.Amax, m.Amin);
            EXPECT_NEAR(computed_attenuation(lowest, 1), m.Amax, tol);
            EXPECT_GE(computed_attenuation(lowest, ws), m.Amin - tol);
            EXPECT_NEAR(computed_attenuation(lowest, f.edge / m.Fp), m.Amin, tol);
            EXPECT_GE(f.margin, 0);
            const TFilter reaching = computed_filter(f.order, f.px, f.py, m.Amax, m.Amin + f.margin);
            EXPECT_NEAR(computed_attenuation(reaching, ws), m.Amin + f.margin, 1E-5L);
            int px = 0, py = 0;
            if (family_counts(f, f.order - 1, px, py)) {
                const TFilter below = computed_filter(f.order - 1, px, py, m.Amax, m.Amin);
                EXPECT_LT(computed_attenuation(below, ws), m.Amin - tol) << "order " << f.order - 1;
            }
        }
    }
}

TEST(ComputedFamilies, AMaskBeyondOrder40SaysSoWithoutComputing)
{
    const TMask m{1, 1.00001L, 0.1L, 200};
    for (const TFamilyOrder& f : lowest_orders(m, TParams{})) {
        EXPECT_EQ(f.order, 0) << f.name();
        EXPECT_EQ(f.computed, 0) << f.name();
    }
}

}  // namespace
