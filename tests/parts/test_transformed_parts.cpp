#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "exports/export_support.h"
#include "graphs/parts_plots.h"
#include "graphs/recording_canvas.h"
#include "parts/parts_study.h"
#include "support/scripted_ui.h"

// Real parts on a transformed ladder. The transforms map frequencies exactly:
// where the lowpass prototype is at Ω, the transformed filter is at the images
// of Ω, which the tests write from the substitutions p(s) themselves.

namespace {

// Chebyshev 5, Amax 1 dB, Amin 40 dB.
struct TransformedPartsTest : ::testing::Test {
    void SetUp() override { compute_table(st, {{5, 1, 5, 40}}); }
    const TFilter& filter() const { return st.table.filters[1]; }
    TState st;
    TScriptedUI ui;
};

struct TImages {
    extended upper = 0, lower = 0;  // lower 0: a single image
};

// w with |p(jw)| = Ω for p = wc/s, (s² + w0²)/(B·s) and B·s/(s² + w0²).
TImages images(const TTransformRequest& r, extended Omega)
{
    const extended w1 = r.f1, w2 = r.f2;
    const extended w02 = w1 * w2, B = w2 - w1;
    switch (r.kind) {
    case TTransformKind::lowpass: return {Omega * w1, 0};
    case TTransformKind::highpass: return {w1 / Omega, 0};
    case TTransformKind::bandpass: {
        const extended w = (Omega * B + std::sqrt(Omega * Omega * B * B + 4 * w02)) / 2;
        return {w, w02 / w};
    }
    case TTransformKind::bandstop: {
        const extended w = (B + std::sqrt(B * B + 4 * Omega * Omega * w02)) / (2 * Omega);
        return {w, w02 / w};
    }
    }
    return {};
}

const std::optional<TTransformRequest> transforms[] = {
    std::nullopt,  // the prototype itself
    TTransformRequest{TTransformKind::lowpass, 1000, 0, false, false, 1},
    TTransformRequest{TTransformKind::highpass, 1000, 0, false, false, 1},
    TTransformRequest{TTransformKind::bandpass, 900, 1100, false, false, 1},
    TTransformRequest{TTransformKind::bandstop, 900, 1100, false, false, 1},
    TTransformRequest{TTransformKind::bandpass, 900, 1100, false, true, 50},  // the dual form at 50 ohms
};

}  // namespace

TEST_F(TransformedPartsTest, IdealFiguresSitOnTheImagesOfThePrototypesEdges)
{
    // The ideal Chebyshev is at Amax at Ω = 1 and at Amin at the stopband edge
    // of the default mask: the transformed ladder there at their images.
    for (const std::optional<TTransformRequest>& t : transforms) {
        const TTransformRequest r = t ? *t : TTransformRequest{};
        TPartsStudy study;
        study.transform = t;
        const TPartsOutcome o = study_parts(filter(), st.params, study, ui);
        const TResponseFigures& a = o.ideal_figures;
        const TImages edge = images(r, 1);
        EXPECT_NEAR(a.worst_pass, 1, 1E-9L) << static_cast<int>(r.kind);
        EXPECT_NEAR(a.at_stop_edge, 40, 1E-6L) << static_cast<int>(r.kind);
        EXPECT_NEAR(a.pass_edge / edge.upper, 1, 1E-12L) << static_cast<int>(r.kind);
        if (edge.lower > 0)
            EXPECT_NEAR(a.pass_edge_low / edge.lower, 1, 1E-12L) << static_cast<int>(r.kind);
        else
            EXPECT_EQ(a.pass_edge_low, 0);
    }
}

TEST_F(TransformedPartsTest, YieldOnTheTransformedMaskIsTheLowpasssOnItsImage)
{
    // A mask beyond the edges (Ωp = 1.02, Ωs = 1.6), its Amax or Amin 1E-4 dB
    // on either side of the attenuation there (from P/E): every sample meets
    // it or none does, the same for the prototype and each transform given the
    // upper images of the edges, the lower ones following by symmetry. Parts
    // within 1E-9 stay far closer than 1E-4 dB to the ideal.
    const extended Omega_p = 1.02L, Omega_s = 1.6L;
    const extended A_p = -10 * std::log10(design_gain(filter(), Omega_p));
    const extended A_s = -10 * std::log10(design_gain(filter(), Omega_s));
    struct Side {
        extended Amax, Amin, yield;
    };
    const Side sides[] = {{A_p + 1E-4L, A_s - 1, 1}, {A_p - 1E-4L, A_s - 1, 0},
                          {A_p + 1, A_s - 1E-4L, 1}, {A_p + 1, A_s + 1E-4L, 0}};
    for (const Side& side : sides) {
        std::vector<extended> lowpass_worst;
        for (const std::optional<TTransformRequest>& t : transforms) {
            const TTransformRequest r = t ? *t : TTransformRequest{};
            TPartsStudy study;
            study.transform = t;
            study.mask = std::vector<extended>{images(r, Omega_p).upper, images(r, Omega_s).upper, side.Amax, side.Amin};
            TMonteCarloRequest request;
            request.samples = 120;
            request.tolerances = {1E-9L, 1E-9L, TDistribution::uniform};
            request.seed = 11;
            request.envelope_samples = 0;
            study.monte_carlo = request;
            const TPartsOutcome o = study_parts(filter(), st.params, study, ui);
            const TMonteCarloResult& mc = *o.monte_carlo;
            EXPECT_EQ(mc.yield.share, side.yield) << static_cast<int>(r.kind) << " Amax " << side.Amax;
            ASSERT_EQ(mc.worst_pass.size(), 120u);
            if (lowpass_worst.empty())
                lowpass_worst = mc.worst_pass;
            for (std::size_t k = 0; k < 120; k += 17)
                EXPECT_NEAR(mc.worst_pass[k], lowpass_worst[k], 1E-6L) << static_cast<int>(r.kind) << " sample " << k;
        }
    }
}

TEST_F(TransformedPartsTest, ScaledLadderHasTheYieldOfItsPrototypeSampleBySample)
{
    // p = s/wc scales every element by the same factor, so a deviation of a
    // part is the same deviation of its prototype's: with 5 % and 2 % parts
    // each sample of the scaled ladder is the image of the prototype's sample
    // of the same seed, and meets the image of a mask exactly when that one
    // meets the mask. (A highpass or band ladder is not so: C = 1/(wc·L) turns
    // 1 + δ into 1/(1 + δ), and a resonator's two parts vary apart.)
    const TTransformRequest scaled{TTransformKind::lowpass, 1000, 0, false, false, 50};
    std::optional<TMonteCarloResult> prototype;
    for (const std::optional<TTransformRequest>& t : {std::optional<TTransformRequest>{}, std::optional(scaled)}) {
        const extended w = t ? 1000 : 1;
        TPartsStudy study;
        study.transform = t;
        study.mask = std::vector<extended>{w, 1.6L * w, 1.5L, 30};
        TMonteCarloRequest request;
        request.samples = 2000;
        request.tolerances = {0.05L, 0.02L, TDistribution::uniform};
        request.seed = 5;
        request.envelope_samples = 0;
        study.monte_carlo = request;
        const TMonteCarloResult mc = *study_parts(filter(), st.params, study, ui).monte_carlo;
        EXPECT_GT(mc.yield.share, 0.05L);
        EXPECT_LT(mc.yield.share, 0.95L);
        if (!prototype) {
            prototype = mc;
            continue;
        }
        EXPECT_EQ(mc.yield.share, prototype->yield.share);
        for (std::size_t k = 0; k < 2000; k += 97)
            EXPECT_NEAR(mc.worst_pass[k], prototype->worst_pass[k], 1E-9L) << k;
    }
}

TEST(TransformedPartsPlot, EnvelopeDrawsTheMasksImages)
{
    // A bandstop of 0.9 to 1.1 rad/s: the pass band 0..1 of the prototype is
    // 0..0.9 and 1.1..∞, its stop band from Ωs = 2 the images around w0 of
    // w = (B + sqrt(B² + 4Ω²w0²))/(2Ω) and w0²/w.
    TPartsMask mask;
    mask.bands = {{0, 1, true}, {2, 20, false}};
    mask.Amax = 1;
    mask.Amin = 40;
    mask.transform = {TTransformKind::bandstop, 0.9L, 1.1L};
    const extended w02 = 0.99L, B = 0.2L;
    const extended stop_upper = (B + std::sqrt(B * B + 16 * w02)) / 4;
    TEnvelope e;
    e.w = {0.5L, 1.5L};
    e.least = e.p5 = e.median = e.p95 = e.most = {0, 0};
    TRecordingCanvas canvas;
    draw_envelope(canvas, e, mask, 1);
    std::vector<TFigure> horizontal, vertical;
    for (const TFigure& f : canvas.of_kind(TFigure::Kind::line))
        if (f.pen == colour_red)
            (f.horizontal_line() ? horizontal : vertical).push_back(f);
    // The Amax line runs over both pass bands, from the left and to the right
    // of the plot; the columns are linear in w between them.
    int left = 1 << 20, right = -1;
    for (const TFigure& f : horizontal) {
        left = std::min({left, f.x0, f.x1});
        right = std::max({right, f.x0, f.x1});
    }
    const auto column = [&](extended w) { return left + (w - 0.5L) * (right - left); };
    ASSERT_EQ(vertical.size(), 4u);
    std::vector<extended> edges;
    for (const TFigure& f : vertical)
        edges.push_back(f.x0);
    std::sort(edges.begin(), edges.end());
    const extended expected[] = {0.9L, w02 / stop_upper, stop_upper, 1.1L};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(edges[static_cast<std::size_t>(k)], column(expected[k]), 1.01L) << k;
    // Each vertical goes up from Amax at a pass band's edge, down from Amin at a
    // stop band's; the horizontal lines cover only their bands.
    int covered = 0;
    for (const TFigure& f : horizontal)
        covered += std::abs(f.x1 - f.x0);
    EXPECT_NEAR(covered, column(0.9L) - column(0.5L) + column(1.5L) - column(1.1L) +
                             column(stop_upper) - column(w02 / stop_upper), 4);
}
