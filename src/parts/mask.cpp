#include "parts/mask.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// 1/sqrt(L·C) of each pair of an inductor and a capacitor in one branch.
extended highest_resonance(const TCircuit& c)
{
    const std::optional<TLadderChain> chain = ladder_chain(c);
    extended highest = 0;
    if (!chain)
        return highest;
    for (const TChainBranch& b : chain->branches) {
        extended L = 0, C = 0;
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
    return -10 * std::log10(gain);
}

TPartsMask lowpass_mask(const TCircuit& c, extended Fp, extended Fs, extended Amax, extended Amin)
{
    TPartsMask mask;
    mask.Amax = Amax;
    mask.Amin = Amin;
    mask.bands.push_back({0, Fp, true});
    mask.bands.push_back({Fs, 10 * std::max(Fs, highest_resonance(c)), false});
    return mask;
}

extended edge_above(const TLadderChain& chain, const TCircuit& c, extended Fp, extended A)
{
    const std::vector<extended> values = element_values<extended>(c);
    const auto above = [&](extended w) { return attenuation_db(chain_gain<extended>(chain, values, w)) >= A; };
    extended low = Fp;
    extended high = Fp;
    while (!above(high)) {
        low = high;
        high *= 1.25L;
        if (high > 1E6L * Fp)
            return 0;
    }
    if (high == Fp)
        return Fp;
    for (int i = 0; i < 100 && high - low > high * std::numeric_limits<extended>::epsilon() * 4; ++i) {
        const extended middle = (low + high) / 2;
        (above(middle) ? high : low) = middle;
    }
    return high;
}

std::vector<extended> band_grid(const TPartsBand& band, int intervals)
{
    std::vector<extended> w(static_cast<std::size_t>(intervals) + 1);
    for (int k = 0; k <= intervals; ++k) {
        const extended t = static_cast<extended>(k) / intervals;
        if (band.low == 0)
            w[static_cast<std::size_t>(k)] =
                band.high * (1 - std::cos(std::numbers::pi_v<extended> * t)) / 2;
        else
            w[static_cast<std::size_t>(k)] = band.low * std::pow(band.high / band.low, t);
    }
    w.back() = band.high;
    return w;
}
