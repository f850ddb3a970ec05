#pragma once
// From the ideal network to one that can be bought: its inductors and
// capacitors snapped to standard values, and the losses of real parts. Each
// step takes a circuit and returns another; the ideal one stays as it was.

#include <optional>
#include <string>

#include "networks/circuit.h"
#include "parts/e_series.h"

// The series of each kind of part. A kind without a series keeps its values.
struct TPartSeries {
    std::optional<TESeries> inductors;
    std::optional<TESeries> capacitors;
};

// Where the snapping happens: the normalised circuit's values are those of the
// real parts divided by the denormalisation (impedance factor Z, the
// normalised 1 rad/s at W rad/s), as in denormalised().
struct TPartScale {
    extended Z = 1;
    extended W = 1;
};

// The normalised circuit whose denormalised inductors and capacitors are the
// nearest standard values. With `max_error` (relative, 0.01 for 1 %) a value
// that a single part misses by more is made of two in parallel: the element
// stays one element of the pair's value, named as before, and `pairs` (when
// given) receives a line per pair ("C3 = 1.2E-9 + 3.3E-11").
TCircuit snapped_circuit(const TCircuit& normalised, const TPartSeries& series, const TPartScale& scale,
                         std::optional<extended> max_error = std::nullopt,
                         std::vector<std::string>* pairs = nullptr);

// Quality factors of the parts at the reference frequency w0 (rad/s of the
// normalised circuit): an inductor of quality Q gets the series resistance
// w0·L/Q, a capacitor the parallel conductance w0·C/Q. A capacitor's ESR
// at w0 is Q = 1/(w0·C·ESR).
struct TPartLosses {
    std::optional<extended> QL;
    std::optional<extended> QC;
    extended w0 = 1;
};

// The normalised circuit with a resistor beside each inductor (in series, "R"
// and the inductor's name, on a new node) and across each capacitor (in
// parallel, "R" and the capacitor's name).
TCircuit lossy_circuit(const TCircuit& normalised, const TPartLosses& losses);

// What the designer asked of the parts: the series (none: ideal values), a
// pair in parallel above `pair_error`, the quality factors at w0.
struct TRealParts {
    TPartSeries series;
    std::optional<extended> pair_error;
    TPartLosses losses;

    bool any() const { return series.inductors || series.capacitors || losses.QL || losses.QC; }
};

// The ladder as bought: snapped, then with the losses of the snapped parts.
TCircuit real_circuit(const TCircuit& normalised, const TRealParts& parts, const TPartScale& scale,
                      std::vector<std::string>* pairs = nullptr);

// One line per choice, for the headers of the files and the listings
// ("Valores padronizados: L E12, C E24", "Perdas: QL 100, QC 1000 em w = 1"),
// the losses' frequency in normalised rad/s or, for a ladder whose values are
// final, in rad/s.
std::vector<std::string> real_parts_description(const TRealParts& parts, bool normalised = true);
