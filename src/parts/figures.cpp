#include "parts/figures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "parts/ladder_chain.h"

TResponseFigures response_figures(const TCircuit& c, const TPartsMask& mask)
{
    const std::optional<TLadderChain> chain = ladder_chain(c);
    const std::vector<extended> values = element_values<extended>(c);
    const auto A = [&](extended w) {
        return attenuation_db(chain ? chain_gain<extended>(*chain, values, w) : transducer_gain(c, w));
    };
    const TPartsBand& pass = mask.bands.at(0);
    const TPartsBand& stop = mask.bands.at(1);
    TResponseFigures f;
    f.worst_pass = -std::numeric_limits<extended>::infinity();
    f.least_pass = std::numeric_limits<extended>::infinity();
    for (const extended w : band_grid(pass, 4096)) {
        const extended a = A(w);
        f.worst_pass = std::max(f.worst_pass, a);
        f.least_pass = std::min(f.least_pass, a);
    }
    f.at_stop_edge = A(stop.low);
    // Down from Fs to the first point within Amax, then bisection to the
    // crossing above it.
    const int steps = 4096;
    extended low = 0, high = stop.low;
    for (int k = steps; k >= 0; --k) {
        const extended w = stop.low * k / steps;
        if (A(w) <= mask.Amax) {
            low = w;
            high = stop.low * std::min(k + 1, steps) / steps;
            break;
        }
    }
    for (int i = 0; i < 80 && high - low > high * 1E-15L; ++i) {
        const extended middle = (low + high) / 2;
        (A(middle) <= mask.Amax ? low : high) = middle;
    }
    f.pass_edge = low;
    return f;
}
