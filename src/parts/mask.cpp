/*
 * Builds and evaluates attenuation masks. It makes a circuit's lowpass mask, whose stop band
 * reaches past its tanks' resonances, and the grids that sample a band along with their images on
 * a transformed filter. It also searches for where a ladder's attenuation first reaches a level,
 * and checks, in Portuguese, that two edges suit a transform.
 */
#include "parts/mask.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

// 1/sqrt(L·C) of each pair of an inductor and a capacitor in one branch.
extended highest_resonance(const TCircuit& c)
{
    const std::optional<TLadderChain> chain = ladder_chain(c);
    extended highest = 0;
    // A circuit that is not a ladder gives 0, so lowpass_mask ends the stop band at 10·Fs.
    if (!chain)
        return highest;
    for (const TChainBranch& b : chain->branches) {
        extended L = 0, C = 0;
        // A later inductor or capacitor in the same branch replaces the earlier one, so each
        // branch yields at most one resonance.
        for (const TBranchStep& s : b.program) {
            if (s.op != TBranchStep::element)
                continue;
            const TCircuitElement& e = c.elements[static_cast<std::size_t>(s.index)];
            if (e.kind == TElementKind::inductor)
                L = e.value;
            if (e.kind == TElementKind::capacitor)
                C = e.value;
        }
        if (L > 0 && C > 0)
            highest = std::max(highest, 1 / std::sqrt(L * C));
    }
    return highest;
}

}  // namespace

extended attenuation_db(extended gain)
{
    // A gain of 0.5 gives about 3.01 dB, and a gain of 1 gives 0 dB.
    return -10 * std::log10(gain);
}

TPartsMask lowpass_mask(const TCircuit& c, extended Fp, extended Fs, extended Amax, extended Amin)
{
    TPartsMask mask;
    mask.Amax = Amax;
    mask.Amin = Amin;
    mask.bands.push_back({0, Fp, true});
    // Fs = 2 with a tank resonating at 3 gives a stop band from 2 to 30.
    mask.bands.push_back({Fs, 10 * std::max(Fs, highest_resonance(c)), false});
    return mask;
}

extended edge_above(const TLadderChain& chain, const TCircuit& c, extended Fp, extended A)
{
    const std::vector<extended> values = element_values<extended>(c);
    const auto above = [&](extended w) { return attenuation_db(chain_gain<extended>(chain, values, w)) >= A; };
    extended low = Fp;
    extended high = Fp;
    // The search climbs in steps of 1.25. With Fp = 1 and the level first reached at 1.25³ =
    // 1.953125, the bisection starts from low = 1.5625.
    while (!above(high)) {
        low = high;
        high *= 1.25L;
        if (high > 1E6L * Fp)
            return 0;
    }
    // If the level is already met at Fp, Fp itself is returned.
    if (high == Fp)
        return Fp;
    for (int i = 0; i < 100 && high - low > high * std::numeric_limits<extended>::epsilon() * 4; ++i) {
        const extended middle = (low + high) / 2;
        (above(middle) ? high : low) = middle;
    }
    // high is always a point where the level is reached, so any error in the result lies above the
    // true crossing.
    return high;
}

std::vector<extended> band_grid(const TPartsBand& band, int intervals)
{
    std::vector<extended> w(static_cast<std::size_t>(intervals) + 1);
    for (int k = 0; k <= intervals; ++k) {
        // t = k/n equals 2k/2n, so a doubled grid repeats every point. With n = 2, a band from 0
        // gives 0, high/2 and high.
        const extended t = static_cast<extended>(k) / intervals;
        if (band.low == 0)
            w[static_cast<std::size_t>(k)] =
                band.high * (1 - std::cos(std::numbers::pi_v<extended> * t)) / 2;
        else
            w[static_cast<std::size_t>(k)] = band.low * std::pow(band.high / band.low, t);
    }
    // Setting the last point exactly keeps rounding in pow or cos from leaving it off the edge.
    w.back() = band.high;
    return w;
}

std::vector<extended> band_frequencies(const TPartsMask& mask, const TPartsBand& band, int intervals, bool added_only)
{
    const std::vector<extended> Omega = band_grid(band, intervals);
    const int images = image_count(mask.transform);
    std::vector<extended> w;
    // The images of each point follow one another, with the first image (i == 0) first.
    for (std::size_t k = added_only ? 1 : 0; k < Omega.size(); k += added_only ? 2 : 1)
        for (int i = 0; i < images; ++i)
            if (const extended x = image_frequency(mask.transform, Omega[k], i == 0); std::isfinite(x))
                w.push_back(x);
    return w;
}

extended lowpass_edge(const TTransform& t, extended w)
{
    return std::fabs(lowpass_frequency(t, w));
}

std::string mask_edges_error(const TTransform& t, extended Fp, extended Fs, extended unit, const std::string& unit_name)
{
    // Six digits: enough to place an edge beside it.
    char digits[32];
    // The centre is converted to double for to_chars. With unit 2π, a centre of 2π·1000 rad/s
    // reads as 1000 Hz.
    const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<double>(centre_of(t) / unit),
                                       std::chars_format::general, 6);
    const std::string centre = "o centro da banda (" + std::string(digits, written.ptr) + " " + unit_name + ")";
    switch (t.kind) {
    case TTransformKind::lowpass:
        // The comparisons are negated, so equal edges and a NaN edge are refused too.
        if (!(Fs > Fp))
            return "a borda da banda de rejeição (FS) deve ser maior que a da banda passante (FP)";
        break;
    case TTransformKind::highpass:
        if (!(Fp > Fs))
            return "num passa-altas a borda da banda passante (FP) deve ser maior que a da banda de rejeição (FS)";
        break;
    case TTransformKind::bandpass:
        if (!(Fp > centre_of(t) && Fs > Fp))
            return "num passa-faixa FP e FS são as bordas superiores da banda passante e da de rejeição: " + centre +
                   " < FP < FS";
        break;
    case TTransformKind::bandstop:
        if (!(Fs > centre_of(t) && Fp > Fs))
            return "num rejeita-faixa FP e FS são as bordas superiores da banda passante e da de rejeição: " +
                   centre + " < FS < FP";
        break;
    }
    return {};
}
