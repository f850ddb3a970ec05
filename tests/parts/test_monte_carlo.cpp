#include <gtest/gtest.h>

#include <cmath>

#include "parts/monte_carlo.h"
#include "support/scripted_ui.h"

// The Monte Carlo of a ladder against closed forms: one shunt capacitor between
// 1-ohm terminations has the gain 1/(1 + (wC/2)²), so it meets "at most Amax up
// to Fp" exactly when C ≤ Cmax = 2·sqrt(10^(Amax/10) − 1)/Fp, and its yield is
// the probability of that.

namespace {

// Order 1: C from the input, which a wire makes the output, to the reference.
TCircuit one_capacitor(extended C)
{
    TCircuit c;
    c.elements = {{"C1", TElementKind::capacitor, node_in, node_ref, C},
                  {"Vcurto", TElementKind::wire, node_in, node_out, 0}};
    return c;
}

// Amax for which Cmax = ratio·C at Fp = 1.
extended amax_for(extended C, extended ratio)
{
    const extended x = ratio * C / 2;
    return 10 * std::log10(1 + x * x);
}

TPartsMask passband_only(extended Amax)
{
    TPartsMask mask;
    mask.Amax = Amax;
    mask.Amin = 0;
    mask.bands = {{0, 1, true}, {100, 1000, false}};  // Amin 0: every sample meets it
    return mask;
}

extended normal_cdf(extended x)
{
    return std::erfc(-x / std::sqrt(extended(2))) / 2;
}

class TStopAfter : public TScriptedUI {
public:
    explicit TStopAfter(int calls) : calls_(calls) {}
    bool keep_alive() override { return --calls_ < 0; }

private:
    int calls_;
};

}  // namespace

TEST(MonteCarlo, YieldOfOneCapacitorIsItsDistributionFunction)
{
    // C within 5 %, Cmax = 1.02·C: uniform P(u ≤ 0.02/0.05) = (0.4 + 1)/2 = 0.7;
    // normal (σ = 5/3 %) Φ(0.02/(0.05/3)) = Φ(1.2).
    struct Case {
        TDistribution distribution;
        extended expected;
    };
    for (const Case& k : {Case{TDistribution::uniform, 0.7L}, Case{TDistribution::normal, normal_cdf(1.2L)}}) {
        TMonteCarloRequest request;
        request.samples = 20000;
        request.tolerances = {0, 0.05L, k.distribution};
        request.seed = 7;
        request.envelope_samples = 0;
        TScriptedUI ui;
        const TMonteCarloResult r = monte_carlo(one_capacitor(2), passband_only(amax_for(2, 1.02L)), request, ui);
        EXPECT_EQ(r.done, 20000);
        EXPECT_FALSE(r.stopped);
        EXPECT_NEAR(r.yield.share, k.expected, 4 * std::sqrt(k.expected * (1 - k.expected) / 20000));
        // The 95 % interval: about ±1.96 standard deviations around the share.
        EXPECT_NEAR(r.yield.high - r.yield.low, 2 * 1.96L * r.yield.sigma, 0.05L * r.yield.sigma);
        EXPECT_LT(r.yield.low, r.yield.share);
        EXPECT_GT(r.yield.high, r.yield.share);
        // Each sample's worst passband attenuation is at Fp: 10·log10(1 + C²/4).
        EXPECT_NEAR(r.nominal_worst_pass, amax_for(2, 1), 1E-15L);
        ASSERT_EQ(r.worst_pass.size(), 20000u);
        int below = 0;
        for (const extended a : r.worst_pass)
            below += a <= r.nominal_worst_pass ? 1 : 0;
        EXPECT_NEAR(below / 20000.0L, 0.5L, 0.02L);
    }
}

TEST(MonteCarlo, SameSeedSameResultAtAnyNumberOfThreads)
{
    TMonteCarloRequest request;
    request.samples = 3000;
    request.tolerances = {0, 0.05L, TDistribution::normal};
    request.seed = 12345;
    request.envelope_top = 3;
    request.envelope_samples = 500;
    TScriptedUI ui;
    const TPartsMask mask = passband_only(amax_for(2, 1.01L));
    request.threads = 1;
    const TMonteCarloResult one = monte_carlo(one_capacitor(2), mask, request, ui);
    request.threads = 2;
    const TMonteCarloResult two = monte_carlo(one_capacitor(2), mask, request, ui);
    request.seed = 12346;
    const TMonteCarloResult other = monte_carlo(one_capacitor(2), mask, request, ui);
    EXPECT_EQ(one.yield.passed, two.yield.passed);
    EXPECT_EQ(one.worst_pass, two.worst_pass);
    EXPECT_EQ(one.envelope.median, two.envelope.median);
    EXPECT_NE(one.worst_pass, other.worst_pass);
    // The envelope is ordered at every frequency.
    ASSERT_EQ(one.envelope.w.size(), 300u);
    for (std::size_t i = 0; i < one.envelope.w.size(); ++i) {
        const TEnvelope& e = one.envelope;
        EXPECT_TRUE(e.least[i] <= e.p5[i] && e.p5[i] <= e.median[i] && e.median[i] <= e.p95[i] &&
                    e.p95[i] <= e.most[i])
            << i;
    }
}

TEST(MonteCarlo, StopsBetweenBlocks)
{
    TMonteCarloRequest request;
    request.samples = 100000;
    request.tolerances = {0, 0.05L, TDistribution::uniform};
    request.threads = 1;
    TStopAfter ui(2);
    const TMonteCarloResult r = monte_carlo(one_capacitor(2), passband_only(amax_for(2, 1.02L)), request, ui);
    EXPECT_TRUE(r.stopped);
    EXPECT_GT(r.done, 0);
    EXPECT_LT(r.done, 100000);
    EXPECT_EQ(r.yield.samples, r.done);
    EXPECT_EQ(r.worst_pass.size(), static_cast<std::size_t>(r.done));
}
