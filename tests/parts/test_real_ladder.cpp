#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "exports/export_support.h"
#include "networks/filter_circuits.h"
#include "networks/ladder_chain.h"
#include "exports/touchstone.h"
#include "numeric/linear_solve.h"
#include "parts/real_parts.h"

// The ladder as a chain against the nodal analysis of the same circuit, ideal,
// snapped and lossy; the snapped and lossy circuits against their definitions.

namespace {

struct RealLadderTest : ::testing::Test {
    static void SetUpTestSuite()
    {
        st = new TState;
        // Cauer 7; Chebyshev 6, whose terminations differ; order 1, whose
        // input is its output; an intermediate 9.
        compute_table(*st, {{7, 1, 1, 50}, {6, 0, 6, 40}, {1, 1, 1, 20}, {9, 3, 3, 60}});
    }
    static void TearDownTestSuite() { delete st; }
    static TCircuit ladder(int i) { return ladder_circuit(st->table.filters[i], st->params); }
    static TState* st;
};
TState* RealLadderTest::st = nullptr;

// Frequencies across the bands, on and beside the tanks' resonances.
std::vector<extended> probe_frequencies(const TCircuit& c)
{
    std::vector<extended> w = {1E-3L, 0.01L, 0.3L, 0.9L, 1, 1.1L, 1.7L, 4, 30, 1000};
    for (const TCircuitElement& l : c.elements)
        for (const TCircuitElement& k : c.elements)
            if (l.kind == TElementKind::inductor && k.kind == TElementKind::capacitor &&
                ((l.a == k.a && l.b == k.b) || l.b == k.a || l.a == k.b))
                for (const extended f : {1 - 1E-6L, 1 + 1E-6L})
                    w.push_back(f / std::sqrt(l.value * k.value));
    return w;
}

// H = 2·√(Rg/Rl)·V(out) for a source of 1 V, from the node equations.
TComplex nodal_response(const TCircuit& c, extended w)
{
    const std::vector<TComplex> V = solve_linear(node_equations(c, TComplex(0, w)));
    return 2 * std::sqrt(c.Rg / c.Rl) * V[static_cast<std::size_t>(wired_nodes(c)[node_out] - 1)];
}

// −d arg H/dw of the nodal analysis by central differences with Richardson's
// extrapolation: its error, O(h⁴), and the rounding over 2h, some 1e-12
// relative, well inside the tolerance even beside a lossy transmission zero.
extended nodal_delay(const TCircuit& c, extended w)
{
    const auto difference = [&](extended h) {
        return -argument(nodal_response(c, w + h) / nodal_response(c, w - h)) / (2 * h);
    };
    const extended h = 1E-4L * w;
    return (4 * difference(h / 2) - difference(h)) / 3;
}

void expect_chain_is_nodal(const TCircuit& c, const char* what)
{
    const std::optional<TLadderChain> chain = ladder_chain(c);
    ASSERT_TRUE(chain.has_value()) << what;
    const std::vector<extended> values = element_values<extended>(c);
    for (const extended w : probe_frequencies(c)) {
        const extended nodal = transducer_gain(c, w);
        const extended along = chain_gain<extended>(*chain, values, w);
        // 1e-6 from a tank's resonance 1 − w²LC keeps some 13 of extended's
        // digits in either evaluation: the two agree to that, not to the last bit.
        EXPECT_NEAR(along, nodal, 1E-12L * nodal + 1E-30L) << what << " at w = " << w;
        // The fast type the benchmarks may use agrees to its own precision.
        const std::vector<double> fast = element_values<double>(c);
        EXPECT_NEAR(chain_gain<double>(*chain, fast, static_cast<double>(w)), nodal, 1E-9L * nodal + 1E-30L)
            << what << " in double at w = " << w;
        // The phase as built; beside a transmission zero only its modulus says much.
        const TComplex H = nodal_response(c, w);
        if (nodal > 1E-20L) {
            EXPECT_NEAR(argument(chain_response(*chain, values, w) / H), 0, 1E-12L) << what << " at w = " << w;
        }
    }
    // The delay, exact along the chain, against the nodal phase's slope; away
    // from the tanks' resonances, where the difference would straddle a step.
    for (const extended w : {1E-3L, 0.3L, 0.9L, 1.1L, 4.0L}) {
        const extended slope = nodal_delay(c, w);
        EXPECT_NEAR(chain_group_delay(*chain, values, w), slope, 1E-9L * (1 + std::fabs(slope)))
            << what << " at w = " << w;
    }
}

}  // namespace

TEST_F(RealLadderTest, ChainGivesTheNodalResponse)
{
    const TPartLosses losses{100, 1000, 1};
    const TPartSeries e12{TESeries::E12, TESeries::E12};
    for (int i = 1; i <= 4; ++i) {
        const TCircuit c = ladder(i);
        expect_chain_is_nodal(c, "ideal");
        expect_chain_is_nodal(lossy_circuit(c, losses), "lossy");
        expect_chain_is_nodal(lossy_circuit(snapped_circuit(c, e12, {50, 2E6L}), losses), "snapped, lossy");
    }
}

// A lossy ladder small enough for its closed form: Rg, a series L with its
// resistance r, Rl. H = 2·√(Rg·Rl)/(S + jwL), S = Rg + Rl + r: arg H = −atan(wL/S)
// and τ = L·S/(S² + w²L²).
TEST(RealLadder, DelayOfASeriesLossyInductorIsItsClosedForm)
{
    const extended Rg = 2, Rl = 3, r = 0.5L, L = 4, S = Rg + Rl + r;
    TCircuitBuilder b;
    const int mid = b.new_node("n1");
    b.add("L1", TElementKind::inductor, node_in, mid, L);
    b.add("RL1", TElementKind::resistor, mid, node_out, r);
    const TCircuit c = b.finish(Rg, Rl);
    const TLadderChain chain = *ladder_chain(c);
    const std::vector<extended> values = element_values<extended>(c);
    for (const extended w : {0.01L, 0.5L, 1.375L, 10.0L}) {
        EXPECT_NEAR(argument(chain_response(chain, values, w)), -std::atan(w * L / S), 1E-17L) << w;
        EXPECT_NEAR(chain_group_delay(chain, values, w), L * S / (S * S + w * w * L * L), 1E-17L) << w;
    }
}

TEST_F(RealLadderTest, BridgedCircuitIsNoLadder)
{
    // A bridged T: its middle node has three branches, its ports two paths.
    TCircuit c;
    c.nodes.push_back("m");
    c.elements = {{"R1", TElementKind::resistor, node_in, 3, 1},
                  {"R2", TElementKind::resistor, 3, node_out, 1},
                  {"R3", TElementKind::resistor, node_in, node_out, 2},
                  {"R4", TElementKind::resistor, 3, node_ref, 3}};
    EXPECT_FALSE(ladder_chain(c).has_value());
    // A branch hanging from nowhere to the reference is none either.
    TCircuit dangling = ladder(1);
    dangling.nodes.push_back("x");
    dangling.elements.push_back({"C99", TElementKind::capacitor, 3, static_cast<int>(dangling.nodes.size()) - 1, 1});
    EXPECT_FALSE(ladder_chain(dangling).has_value());
}

TEST_F(RealLadderTest, SnappedValuesAreStandardPartsOfTheDenormalisedLadder)
{
    const TCircuit c = ladder(1);
    const TPartScale scale{50, 2 * 3.14159265358979323846L * 1E6L};
    const TCircuit s = snapped_circuit(c, {TESeries::E12, TESeries::E24}, scale);
    ASSERT_EQ(s.elements.size(), c.elements.size());
    for (std::size_t i = 0; i < c.elements.size(); ++i) {
        const TCircuitElement& e = s.elements[i];
        const bool inductor = e.kind == TElementKind::inductor;
        const extended part = inductor ? e.value * scale.Z / scale.W : e.value / (scale.Z * scale.W);
        const extended ideal =
            inductor ? c.elements[i].value * scale.Z / scale.W : c.elements[i].value / (scale.Z * scale.W);
        // A standard value: its mantissa has two significant digits of the series.
        const extended mantissa = part / std::pow(extended(10), std::floor(std::log10(part) + 1E-12L));
        const TESeries series = inductor ? TESeries::E12 : TESeries::E24;
        bool standard = false;
        for (const int d : series_digits(series))
            standard = standard || std::fabs(mantissa - d / extended(10)) < 1E-12L;
        EXPECT_TRUE(standard) << e.name << " = " << part;
        // Nearest: within half a step of the series on a log scale.
        const extended half_step = std::log(extended(10)) / (inductor ? 24 : 48) * 1.6L;
        EXPECT_LT(std::fabs(std::log(part / ideal)), half_step) << e.name;
    }
    EXPECT_EQ(s.Rg, c.Rg);
    EXPECT_EQ(s.Rl, c.Rl);

    // With a limit of 0.5 %, values a single part misses by more become pairs,
    // listed, and come nearer.
    std::vector<std::string> pairs;
    const TCircuit p = snapped_circuit(c, {TESeries::E12, TESeries::E12}, scale, 0.005L, &pairs);
    EXPECT_FALSE(pairs.empty());
    for (std::size_t i = 0; i < c.elements.size(); ++i)
        EXPECT_LE(std::fabs(std::log(p.elements[i].value / c.elements[i].value)),
                  std::fabs(std::log(snapped_circuit(c, {TESeries::E12, TESeries::E12}, scale).elements[i].value /
                                     c.elements[i].value)) + 1E-15L);
}

TEST_F(RealLadderTest, LossesAreTheQualityFactorsAtTheReferenceFrequency)
{
    const TCircuit c = ladder(1);
    const extended w0 = 2;
    const TCircuit lossy = lossy_circuit(c, {50, 400, w0});
    int inductors = 0, capacitors = 0;
    for (const TCircuitElement& e : lossy.elements) {
        if (e.kind != TElementKind::resistor)
            continue;
        const TCircuitElement* part = nullptr;
        for (const TCircuitElement& x : lossy.elements)
            if ("R" + x.name == e.name)
                part = &x;
        ASSERT_NE(part, nullptr) << e.name;
        if (part->kind == TElementKind::inductor) {
            // Q = w0·L/R, R in series: from the inductor's own new node on.
            EXPECT_NEAR(w0 * part->value / e.value, 50, 1E-15L);
            EXPECT_EQ(e.a, part->b);
            EXPECT_GE(part->b, static_cast<int>(c.nodes.size()));
            ++inductors;
        } else {
            // Q = w0·C·R, R across C.
            EXPECT_NEAR(w0 * part->value * e.value, 400, 1E-13L);
            EXPECT_EQ(std::minmax(e.a, e.b), std::minmax(part->a, part->b));
            ++capacitors;
        }
    }
    int ideal_inductors = 0, ideal_capacitors = 0;
    for (const TCircuitElement& e : c.elements) {
        ideal_inductors += e.kind == TElementKind::inductor ? 1 : 0;
        ideal_capacitors += e.kind == TElementKind::capacitor ? 1 : 0;
    }
    EXPECT_EQ(inductors, ideal_inductors);
    EXPECT_EQ(capacitors, ideal_capacitors);
    EXPECT_EQ(lossy.nodes.size(), c.nodes.size() + static_cast<std::size_t>(ideal_inductors));
    // Near DC the ideal ladder passes nearly everything (Rg = Rl); the lossy
    // one spends some in its resistors.
    EXPECT_NEAR(transducer_gain(c, 1E-3L), 1, 1E-5L);
    EXPECT_LT(transducer_gain(lossy, 1E-3L), transducer_gain(c, 1E-3L) - 1E-4L);
}

TEST_F(RealLadderTest, ChainMatrixGivesTheTouchstoneOfTheLossyLadder)
{
    // |S21|² is the nodal transducer gain; power is kept without losses
    // (|S11|² + |S21|² = 1) and spent with them (< 1).
    const TCircuit ideal = ladder(1);
    const TCircuit lossy = lossy_circuit(ideal, {50, 500, 1});
    for (const TCircuit* c : {&ideal, &lossy}) {
        const TLadderChain chain = *ladder_chain(*c);
        const std::vector<extended> values = element_values<extended>(*c);
        for (const extended w : {0.1L, 0.6L, 0.99L, 1.3L, 3.0L}) {
            const TChainMatrix m = chain_matrix(chain, values, w);
            const TSParameters S = chain_s_parameters(m.A, m.B, m.C, m.D, m.q, c->Rg, c->Rl);
            const extended gain = transducer_gain(*c, w);
            EXPECT_NEAR(squared_magnitude(S.S21), gain, 1E-13L * gain + 1E-30L) << w;
            const extended power = squared_magnitude(S.S11) + squared_magnitude(S.S21);
            if (c == &ideal)
                EXPECT_NEAR(power, 1, 1E-14L) << w;
            else
                EXPECT_LT(power, 1 - 1E-6L) << w;
        }
    }
}
