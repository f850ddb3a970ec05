#pragma once
// What a built filter must do: bands of frequencies where its attenuation must
// stay at most Amax (pass bands) or at least Amin (stop bands). The bands are
// those of the lowpass prototype (its normalised rad/s, Ω); a transformed
// filter's mask is their image, so that each point of a lowpass grid has its
// images on the transformed filter's grid and the two masks ask the same.

#include <string>
#include <vector>

#include "networks/circuit.h"
#include "networks/ladder_chain.h"
#include "transforms/transforms.h"

struct TPartsBand {
    extended low = 0;  // Ω
    extended high = 0;
    bool pass = true;
};

struct TPartsMask {
    std::vector<TPartsBand> bands;
    extended Amax = 0;  // dB
    extended Amin = 0;  // dB
    // Where the circuit's frequencies (rad/s) stand: the images of Ω under the
    // transform (image_frequency); {lowpass, 1}: the circuit is the prototype.
    TTransform transform;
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

// The circuit's frequencies (rad/s) of a band of the mask: the images of each
// point of band_grid, those at infinity left out. With `added_only`, the
// images of the points a doubling of `intervals` added (the odd ones).
std::vector<extended> band_frequencies(const TPartsMask& mask, const TPartsBand& band, int intervals,
                                       bool added_only = false);

// Ω of an edge given on the circuit's frequencies.
extended lowpass_edge(const TTransform& t, extended w);

// Why Fp and Fs (rad/s of the circuit) cannot be the edges of a mask of the
// filter that t makes, in Portuguese; empty when they can. A lowpass has Fp < Fs,
// a highpass Fs < Fp; a band's are its upper edges, above the centre w0 (the
// lower ones are their images): a bandpass has w0 < Fp < Fs, a bandstop
// w0 < Fs < Fp. `unit` is the rad/s of one unit of the message ("Hz": 2π).
std::string mask_edges_error(const TTransform& t, extended Fp, extended Fs, extended unit,
                             const std::string& unit_name);
