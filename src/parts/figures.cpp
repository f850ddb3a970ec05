/*
 * Measures a built filter against its mask. The attenuation is sampled over the pass band's grid
 * to find its extremes, and taken at Ωs on each image. The passband edge is found by scanning down
 * from Ωs and then bisecting. A ladder's gain comes from its chain; any other circuit's gain comes
 * from transducer_gain.
 */
#include "parts/figures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "networks/ladder_chain.h"

TResponseFigures response_figures(const TCircuit& c, const TPartsMask& mask)
{
    const std::optional<TLadderChain> chain = ladder_chain(c);
    const std::vector<extended> values = element_values<extended>(c);
    const auto A = [&](extended w) {
        return attenuation_db(chain ? chain_gain<extended>(*chain, values, w) : transducer_gain(c, w));
    };
    const TTransform& t = mask.transform;
    const TPartsBand& pass = mask.bands.at(0);
    const TPartsBand& stop = mask.bands.at(1);
    TResponseFigures f;
    f.worst_pass = -std::numeric_limits<extended>::infinity();
    f.least_pass = std::numeric_limits<extended>::infinity();
    for (const extended w : band_frequencies(mask, pass, 4096)) {
        const extended a = A(w);
        f.worst_pass = std::max(f.worst_pass, a);
        f.least_pass = std::min(f.least_pass, a);
    }
    f.at_stop_edge = std::numeric_limits<extended>::infinity();
    for (int i = 0; i < image_count(t); ++i)
        f.at_stop_edge = std::min(f.at_stop_edge, A(image_frequency(t, stop.low, i == 0)));
    // On each image: down from Ωs to the first point within Amax, then
    // bisection to the crossing above it.
    const int steps = 4096;
    for (int i = 0; i < image_count(t); ++i) {
        const auto A_at = [&](extended Omega) { return A(image_frequency(t, Omega, i == 0)); };
        extended low = -1, high = stop.low;
        // With stop.low = 2 the step is 2/4096. If k = 4000 is the first point within Amax, then
        // low = 1.953125 and high = 2·4001/4096, one step above. At k = steps both equal Ωs and
        // the bisection does nothing.
        for (int k = steps; k >= 0; --k) {
            const extended Omega = stop.low * k / steps;
            if (!std::isfinite(image_frequency(t, Omega, i == 0)))
                continue;
            if (A_at(Omega) <= mask.Amax) {
                low = Omega;
                high = stop.low * std::min(k + 1, steps) / steps;
                break;
            }
        }
        // If no point of the scan meets Amax, this image's edge stays 0.
        if (low < 0)
            continue;
        // Each halving keeps A ≤ Amax at low, so the edge reported is a point within Amax.
        for (int j = 0; j < 80 && high - low > high * 1E-15L; ++j) {
            const extended middle = (low + high) / 2;
            (A_at(middle) <= mask.Amax ? low : high) = middle;
        }
        (i == 0 ? f.pass_edge : f.pass_edge_low) = image_frequency(t, low, i == 0);
    }
    return f;
}
