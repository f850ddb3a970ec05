#pragma once
// The S-parameters of the realised ladder, from the chain matrix of its own
// elements (what was built, not P/E), referenced to the port resistances Rg and
// Rl as power waves, so that |S21|² is the transducer gain; written as a
// Touchstone file.

#include <string>
#include <vector>

#include "networks/filter_circuits.h"
#include "exports/spice.h"

struct TSParameters {
    TComplex S11, S21, S12, S22;
};

// The S-parameters of a two-port from its chain matrix [A B; C D]/q (q a
// common factor that keeps the entries finite), referenced to R1 and R2.
TSParameters chain_s_parameters(TComplex A, TComplex B, TComplex C, TComplex D, TComplex q, extended R1,
                                extended R2);

// The frequencies of a sweep in Hz: `points` of them spaced evenly from fmin
// to fmax (fmin alone when points is 1).
struct TSweep {
    extended fmin = 0;
    extended fmax = 0;
    int points = 0;
};
inline constexpr int max_sweep_points = 100000;
// The sweep a file gets unless one is chosen: 0 to three times the edge, 301 points.
TSweep default_sweep(const TExportScale& scale);
// Refuses (TExportRefused) a sweep that is not 1..max_sweep_points points over
// 0 ≤ fmin ≤ fmax, fmin < fmax when there are several.
void check_sweep(const TSweep& sweep);

// The sweep a transformed filter's file gets unless one is chosen: across
// band_view, 301 points, never from 0 Hz.
TSweep transform_sweep(const TTransform& t);

// The file of a ladder circuit whose values are final, from its chain matrix (its
// resistors included); f in Hz is w = 2πf. Refused when the circuit is no ladder.
std::string touchstone_file(const std::vector<std::string>& header, const TCircuit& c, const TSweep& sweep);

// The file of a normalised ladder circuit denormalised by `scale`, from its
// chain matrix (its resistors included): ASCII with LF, version 1
// (`# Hz S RI R <R>`) when Rg = Rl, version 2 with [Reference] Rg Rl otherwise;
// 18 significant digits. Refused when the circuit is no ladder.
std::string touchstone_file(const std::vector<std::string>& header, const TCircuit& normalised,
                            const TExportScale& scale, const TSweep& sweep);
