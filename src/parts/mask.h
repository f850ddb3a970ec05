#pragma once
// What a built filter must do: bands of frequencies (rad/s of the normalised
// circuit) where its attenuation must stay at most Amax (pass bands) or at least
// Amin (stop bands).

#include <vector>

#include "networks/circuit.h"
#include "parts/ladder_chain.h"

struct TPartsBand {
    extended low = 0;
    extended high = 0;
    bool pass = true;
};

struct TPartsMask {
    std::vector<TPartsBand> bands;
    extended Amax = 0;  // dB
    extended Amin = 0;  // dB
};

// The lowpass mask: pass band 0..Fp, stop band from Fs to ten times the
// highest resonance of the circuit's tanks (or Fs), beyond which a lowpass
// ladder's attenuation only grows.
TPartsMask lowpass_mask(const TCircuit& c, extended Fp, extended Fs, extended Amax, extended Amin);

// The lowest frequency above Fp where the ladder's attenuation reaches A (the
// stopband edge for A = Amin, the passband edge for A = Amax), by bisection
// after a geometric search up to 10^6·Fp; 0 when it never does.
extended edge_above(const TLadderChain& chain, const TCircuit& c, extended Fp, extended A);

// Attenuation in dB from a transducer gain.
extended attenuation_db(extended gain);

// The frequencies of a band at a grid of `intervals` (+1 points): bands that
// start at 0 at the Chebyshev–Lobatto points, dense at both edges, where ripples
// crowd; the others geometrically. Doubling `intervals` keeps every point.
std::vector<extended> band_grid(const TPartsBand& band, int intervals);
