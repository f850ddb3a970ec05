// The lowest orders on a grid of masks: for every family computed by the
// engine, the order found meets the mask on the filter's computed response and
// the order below does not, whatever the parity and the counts at the origin
// and at infinity. Minutes: run with `ctest -L long`.

#include <gtest/gtest.h>

#include "order/lowest_order.h"
#include "order/order_support.h"

TEST(OrderMasks, EveryComputedFamilyOnAGridOfMasks)
{
    const extended tol = 1E-6L;  // dB
    int checked = 0;
    for (const extended ratio : {1.01L, 1.02L, 1.05L, 1.2L, 1.5L, 2.5L, 6.0L})
        for (const extended Amax : {0.01L, 0.5L, 3.0L})
            for (const extended Amin : {20.0L, 50.0L, 90.0L, 140.0L}) {
                const TMask m{1, ratio, Amax, Amin};
                SCOPED_TRACE(testing::Message() << "Fs " << ratio << " Amax " << Amax << " Amin " << Amin);
                for (const TFamilyOrder& f : lowest_orders(m, TParams{})) {
                    if (f.classical() || f.order == 0)
                        continue;
                    SCOPED_TRACE(f.name() + " " + std::to_string(f.order));
                    EXPECT_EQ(f.trouble, "");
                    const TFilter lowest = computed_filter(f.order, f.px, f.py, Amax, Amin);
                    EXPECT_LE(computed_attenuation(lowest, 1), Amax + tol);
                    EXPECT_GE(computed_attenuation(lowest, ratio), Amin - tol);
                    int px = 0, py = 0;
                    if (family_counts(f, f.order - 1, px, py)) {
                        const TFilter below = computed_filter(f.order - 1, px, py, Amax, Amin);
                        EXPECT_LT(computed_attenuation(below, ratio), Amin - tol);
                    }
                    ++checked;
                }
            }
    EXPECT_GT(checked, 300);
}
