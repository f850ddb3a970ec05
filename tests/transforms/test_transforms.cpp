#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "exports/export_support.h"
#include "networks/filter_circuits.h"
#include "networks/ladder_chain.h"
#include "transforms/transform_listing.h"
#include "transforms/transforms.h"

// The transforms of realised ladders, checked against the filters' own P and E
// through the nodal analysis of the circuits they give, and against the closed
// forms of the substitutions.

namespace {

// The ladders of the transform tests: tanks (Cauer 7, 0.1/60 dB), Rl ≠ Rg
// (Chebyshev 6, 0.5 dB), all-pole (Butterworth 4) and in between (order 9).
const std::vector<TExportCase> ladder_specs = {
    {7, 1, 1, 60, 0.1L},
    {6, 0, 6, 40, 0.5L},
    {4, 4, 4, 20, 1},
    {9, 3, 3, 60, 1},
};

// The inductor and capacitor of the band filter's tank "a" or "b" of section 2.
std::pair<extended, extended> tank_values(const TCircuit& c, char tank)
{
    extended L = 0, C = 0;
    for (const TCircuitElement& e : c.elements) {
        if (e.name == std::string("L2") + tank)
            L = e.value;
        if (e.name == std::string("C2") + tank)
            C = e.value;
    }
    return {L, C};
}

// Frequencies across the transformed filter's bands: the edges, both sides of
// them in proportion to the centre and to the width, and the centre.
std::vector<extended> probe_frequencies(const TTransform& t)
{
    const extended w0 = centre_of(t);
    const extended B = width_of(t);
    std::vector<extended> w;
    for (const extended r : {0.1L, 0.3L, 0.6L, 0.8L, 0.9L, 0.97L, 1.0L, 1.03L, 1.1L, 1.3L, 2.0L, 5.0L})
        w.push_back(w0 * r);
    for (const extended r : {-2.0L, -0.7L, -0.3L, 0.3L, 0.7L, 2.0L})
        if (w0 + r * B > 0)
            w.push_back(w0 + r * B);
    w.push_back(t.w1);
    if (t.w2 > 0)
        w.push_back(t.w2);
    return w;
}

struct TransformsTest : ::testing::Test {
    TState st;
    void SetUp() override { compute_table(st, ladder_specs); }
};

}  // namespace

// Transducer gain of every transformed circuit and of its dual, by nodal
// analysis, against |P(p)/E(p)|² at p = p(jw); every element positive; the
// element count as each substitution says: 2 for each lowpass element, 4 for
// each tank, under the band transforms.
TEST_F(TransformsTest, GainIsTheLowpassAtTheSubstitutedFrequency)
{
    const std::vector<TTransform> transforms = {
        {TTransformKind::lowpass, 3},
        {TTransformKind::highpass, 3},
        {TTransformKind::bandpass, 9E6L, 1.1E7L},
        {TTransformKind::bandstop, 0.5L, 2},
        {TTransformKind::bandpass, 0.999L, 1.001L},  // 0.2 % wide
    };
    for (int i = 1; i <= st.table.nfil; ++i) {
        const TFilter& f = st.table.filters[i];
        const TCircuit lp = ladder_circuit(f, st.params);
        for (const TTransform& t : transforms)
            for (const bool dualised : {false, true}) {
                const std::string row = "ordem " + std::to_string(f.n) + ", " + transform_kind_name(t.kind) +
                                        " de " + std::to_string(static_cast<double>(t.w1)) +
                                        (dualised ? ", dual" : "");
                const TCircuit c = apply(t, dualised ? dual(lp) : lp);
                const bool band = t.kind == TTransformKind::bandpass || t.kind == TTransformKind::bandstop;
                EXPECT_EQ(c.elements.size(), (band ? 2 : 1) * lp.elements.size() -
                                                 (band && f.n == 1 ? 1 : 0)) << row;
                for (const TCircuitElement& e : c.elements)
                    EXPECT_TRUE(e.kind == TElementKind::wire || e.value > 0) << row << ": " << e.name;
                int compared = 0;
                for (const extended w : probe_frequencies(t)) {
                    const extended wanted = squared_magnitude(transformed_response(f, t, w));
                    if (!(wanted > 1E-10L))
                        continue;
                    EXPECT_NEAR(transducer_gain(c, w) / wanted, 1, 1E-9L) << row << " em w = " << w;
                    ++compared;
                }
                EXPECT_GE(compared, 5) << row;
            }
    }
}

// A Cauer 23 under a band 1.4 % wide (144–146 MHz): at the band edges its E(jΩ)
// is ~1e-15 of the sum of its terms, so H(p(jw)) read from the expanded
// coefficients was off by tenths of a dB (tens at order 27); from the poles
// and zeros it is the transformed ladder's gain, phase and delay across the
// whole view.
TEST(Transforms, NarrowBandOfAHighOrderIsItsLadder)
{
    TState st;
    compute_table(st, {{23, 1, 1, 100, 0.1L}});
    const TFilter& f = st.table.filters[1];
    const extended two_pi = 2 * std::numbers::pi_v<extended>;
    const TTransform t{TTransformKind::bandpass, two_pi * 144E6L, two_pi * 146E6L};
    const TCircuit c = apply(t, ladder_circuit(f, st.params));
    const TLadderChain chain = *ladder_chain(c);
    const std::vector<extended> values = element_values<extended>(c);
    const TBandView view = band_view(t);
    int compared = 0;
    for (int k = 0; k <= 600; ++k) {
        const extended w = view.wmin + (view.wmax - view.wmin) * k / 600;
        const TComplex H = transformed_response(f, t, w);
        if (!(squared_magnitude(H) > 1E-10L))
            continue;
        EXPECT_NEAR(transducer_gain(c, w) / squared_magnitude(H), 1, 1E-9L) << "w = " << w;
        // Phase and delay of the ladder as built, its derivative carried along the chain.
        EXPECT_NEAR(argument(chain_response(chain, values, w) / H), 0, 1E-9L) << "w = " << w;
        const extended tau = transformed_group_delay(f, t, w);
        EXPECT_NEAR(chain_group_delay(chain, values, w) / tau, 1, 1E-9L) << "w = " << w;
        ++compared;
    }
    EXPECT_GE(compared, 100);
    for (const extended w : {t.w1, t.w2})
        EXPECT_NEAR(10 * std::log10(squared_magnitude(transformed_response(f, t, w))), -0.1L, 1E-9L);
}

// Butterworth of order 3 (C1 = 1, L2 = 2, C3 = 1) under the closed forms of
// each substitution, with w1 = 1, w2 = 4: w0² = 4, B = 3.
TEST(Transforms, ElementsOfTheSubstitutions)
{
    TCircuitBuilder b;
    const int mid = b.new_node("n2");
    b.add("C1", TElementKind::capacitor, node_in, node_ref, 1);
    b.add("L2", TElementKind::inductor, node_in, node_out, 2);
    b.add("C3", TElementKind::capacitor, node_out, node_ref, 1);
    static_cast<void>(mid);
    const TCircuit lp = b.finish(1, 1);

    struct Case {
        const char* name;
        TCircuit circuit;
        std::vector<std::pair<std::string, extended>> elements;
    };
    const std::vector<Case> cases = {
        // L → C = 1/(wc·L), C → L = 1/(wc·C), wc = 2
        {"passa-altas", highpass(lp, 2), {{"L1", 0.5L}, {"C2", 0.25L}, {"L3", 0.5L}}},
        // shunt C → C/B ‖ B/(w0²·C); series L → L/B in series with B/(w0²·L)
        {"passa-faixa", bandpass(lp, 1, 4), {{"L1", 0.75L}, {"C1", 1 / 3.0L}, {"L2", 2 / 3.0L},
                                              {"C2", 0.375L}, {"L3", 0.75L}, {"C3", 1 / 3.0L}}},
        // shunt C → series 1/(B·C), B·C/w0²; series L → parallel B·L/w0², 1/(B·L)
        {"rejeita-faixa", bandstop(lp, 1, 4), {{"L1", 1 / 3.0L}, {"C1", 0.75L}, {"L2", 1.5L},
                                                {"C2", 1 / 6.0L}, {"L3", 1 / 3.0L}, {"C3", 0.75L}}},
        // about 1 ohm: series L 1, shunt C 2, series L 1
        {"dual", dual(lp), {{"L1", 1}, {"C2", 2}, {"L3", 1}}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.circuit.elements.size(), c.elements.size()) << c.name;
        for (const auto& [name, value] : c.elements) {
            bool found = false;
            for (const TCircuitElement& e : c.circuit.elements)
                if (e.name == name) {
                    found = true;
                    EXPECT_NEAR(e.value / value, 1, 1E-17L) << c.name << ": " << name;
                }
            EXPECT_TRUE(found) << c.name << ": " << name;
        }
    }
    // The dual's first arm is in series: L1 from the input to a node of the line.
    const TCircuit d = dual(lp);
    EXPECT_EQ(d.elements[0].name, "L1");
    EXPECT_EQ(d.elements[0].a, node_in);
    EXPECT_NE(d.elements[0].b, node_ref);
}

// The tank of order 3 with its zero at 2 rad/s (L 0.730952, C 0.342020, in
// series) under a bandpass from 1 to 4: each of the two parallel tanks
// resonates at one image of the zero, the roots of w² ∓ 2·B·w − w0² = 0, and
// their impedances add up to the lowpass tank's at p(jw).
TEST(Transforms, TankBecomesTwoTanksAtTheImagesOfItsZero)
{
    const extended L = 0.730952L;
    const extended C = 1 / (4 * L);  // resonant at 2 rad/s
    TCircuitBuilder b;
    b.add("C1", TElementKind::capacitor, node_in, node_ref, 0.552976L);
    b.add("L2", TElementKind::inductor, node_in, node_out, L);
    b.add("C2", TElementKind::capacitor, node_in, node_out, C);
    b.add("C3", TElementKind::capacitor, node_out, node_ref, 0.552976L);
    const TCircuit lp = b.finish(1, 1);
    const extended B = 3, w02 = 4;
    const extended wa = (-2 * B + std::sqrt(4 * B * B + 4 * w02)) / 2;
    const extended wb = (2 * B + std::sqrt(4 * B * B + 4 * w02)) / 2;

    for (const bool stop : {false, true}) {
        const TCircuit c = stop ? bandstop(lp, 1, 4) : bandpass(lp, 1, 4);
        // Bandstop: Ω(w) = B·w/(w0² − w²) = ±2, w² ± (B/2)·w − w0² = 0.
        const extended sa = (-B / 2 + std::sqrt(B * B / 4 + 4 * w02)) / 2;
        const extended sb = (B / 2 + std::sqrt(B * B / 4 + 4 * w02)) / 2;
        std::vector<extended> wanted = stop ? std::vector<extended>{sa, sb} : std::vector<extended>{wa, wb};
        std::vector<extended> resonances;
        for (const char tank : {'a', 'b'}) {
            const auto [Li, Ci] = tank_values(c, tank);
            ASSERT_GT(Li, 0) << tank;
            ASSERT_GT(Ci, 0) << tank;
            resonances.push_back(1 / std::sqrt(Li * Ci));
        }
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR(resonances[static_cast<std::size_t>(k)] / wanted[static_cast<std::size_t>(k)], 1, 1E-17L)
                << (stop ? "rejeita-faixa" : "passa-faixa") << " tanque " << k;
        // The lowpass tank's impedance at p(jw) = jΩ: jΩL/(1 − Ω²LC); the two
        // tanks in series: Σ jwLi/(1 − w²LiCi).
        const TTransform t{stop ? TTransformKind::bandstop : TTransformKind::bandpass, 1, 4};
        for (const extended w : {0.5L, 1.5L, 3.0L, 7.0L}) {
            const extended Omega = lowpass_frequency(t, w);
            const extended lowpass_x = Omega * L / (1 - Omega * Omega * L * C);
            extended x = 0;
            for (const char tank : {'a', 'b'}) {
                const auto [Li, Ci] = tank_values(c, tank);
                x += w * Li / (1 - w * w * Li * Ci);
            }
            EXPECT_NEAR(x / lowpass_x, 1, 1E-15L) << "w = " << w;
        }
    }
}

// The dual of the dual is the ladder itself; the order-1 ladder's dual is one
// series inductor between the ports.
TEST_F(TransformsTest, DualOfTheDualAndOrderOne)
{
    for (int i = 1; i <= st.table.nfil; ++i) {
        const TCircuit lp = ladder_circuit(st.table.filters[i], st.params);
        const TCircuit back = dual(dual(lp));
        ASSERT_EQ(back.elements.size(), lp.elements.size());
        for (std::size_t k = 0; k < lp.elements.size(); ++k) {
            EXPECT_EQ(back.elements[k].name, lp.elements[k].name);
            EXPECT_EQ(back.elements[k].value, lp.elements[k].value);
        }
        EXPECT_EQ(back.Rg, lp.Rg);
        EXPECT_EQ(back.Rl, lp.Rl);
    }
    TCircuitBuilder b;
    b.add("C1", TElementKind::capacitor, node_in, node_ref, 2);
    b.add("Vcurto", TElementKind::wire, node_in, node_out, 0);
    const TCircuit one = dual(b.finish(1, 1));
    ASSERT_EQ(one.elements.size(), 1u);
    EXPECT_EQ(one.elements[0].kind, TElementKind::inductor);
    EXPECT_EQ(one.elements[0].a, node_in);
    EXPECT_EQ(one.elements[0].b, node_out);
    EXPECT_EQ(one.elements[0].value, 2);
    // And back: the shunt capacitor at the joined ports.
    const TCircuit again = dual(one);
    EXPECT_NEAR(transducer_gain(again, 0.7L), transducer_gain(b.finish(1, 1), 0.7L), 1E-18L);
}

// A lattice, a band of no width and a transform of a transform are refused.
TEST_F(TransformsTest, RefusesWhatIsNoLowpassLadder)
{
    TFilter& cauer7 = st.table.filters[1];
    const TCircuit lattice = lattice_circuit(cauer7, st.params);
    EXPECT_THROW(bandpass(lattice, 1, 2), TTransformRefused);
    EXPECT_THROW(dual(lattice), TTransformRefused);
    const TCircuit lp = ladder_circuit(cauer7, st.params);
    EXPECT_THROW(bandpass(lp, 2, 2), TTransformRefused);
    EXPECT_THROW(bandstop(lp, 2, 1), TTransformRefused);
    EXPECT_THROW(highpass(lp, 0), TTransformRefused);
    EXPECT_THROW(bandpass(bandpass(lp, 1, 2), 1, 2), TTransformRefused);
}

// The group delay against the phase's slope by central differences.
TEST_F(TransformsTest, GroupDelayIsThePhaseSlope)
{
    const TFilter& f = st.table.filters[3];  // Butterworth 4
    for (const TTransform& t : {TTransform{TTransformKind::highpass, 2}, TTransform{TTransformKind::bandpass, 1, 3},
                                TTransform{TTransformKind::bandstop, 1, 3}})
        for (const extended w : {0.4L, 0.9L, 1.2L, 2.5L, 4.0L}) {
            const extended h = 1E-6L * w;
            const TComplex ratio = transformed_response(f, t, w + h) / transformed_response(f, t, w - h);
            const extended slope = -argument(ratio) / (2 * h);
            EXPECT_NEAR(transformed_group_delay(f, t, w), slope, 1E-6L * (1 + std::fabs(slope)))
                << transform_kind_name(t.kind) << " em w = " << w;
        }
}

// The spread names the largest and the smallest value of each kind.
TEST(Transforms, SpreadOfEachKind)
{
    TCircuitBuilder b;
    b.add("C1", TElementKind::capacitor, node_in, node_ref, 3);
    b.add("L2", TElementKind::inductor, node_in, node_out, 2);
    b.add("C3", TElementKind::capacitor, node_out, node_ref, 0.5L);
    const TCircuit c = b.finish(1, 1);
    const TSpread C = spread_of(c, TElementKind::capacitor);
    const TSpread L = spread_of(c, TElementKind::inductor);
    EXPECT_EQ(C.count, 2);
    EXPECT_EQ(C.largest, 3);
    EXPECT_EQ(C.smallest, 0.5L);
    EXPECT_EQ(L.count, 1);
    EXPECT_EQ(L.largest, 2);
}

// Each transformed pole is a root of E(p(s)): |E(p(s))| vanishes against the
// size of its terms.
TEST_F(TransformsTest, TransformedPolesAreRootsOfTheSubstitutedE)
{
    const TFilter& f = st.table.filters[1];  // Cauer 7
    for (const TTransform& t : {TTransform{TTransformKind::highpass, 2}, TTransform{TTransformKind::bandpass, 1, 3},
                                TTransform{TTransformKind::bandstop, 1, 3}})
        for (int k = 1; k <= f.E.degree; ++k)
            for (const TComplex s : transformed_roots(t, TComplex(f.pole_re[k], f.pole_im[k]))) {
                const extended w0 = centre_of(t);
                const extended B = width_of(t);
                const TComplex p = t.kind == TTransformKind::highpass   ? TComplex(t.w1) / s
                                   : t.kind == TTransformKind::bandpass ? (s * s + TComplex(w0 * w0)) / (s * B)
                                                                        : s * B / (s * s + TComplex(w0 * w0));
                TComplex e = 0;
                extended size = 0;
                for (int i = f.E.degree; i >= 0; --i) {
                    e = e * p + f.E.coef[i];
                    size = size * magnitude(p) + std::fabs(f.E.coef[i]);
                }
                EXPECT_LT(magnitude(e), 1E-14L * size) << "polo " << k;
                EXPECT_LT(s.re, 0) << "polo " << k;
            }
}
