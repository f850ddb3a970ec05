#pragma once
// The preferred values of resistors and capacitors (and of inductors, which are
// bought in the same steps): the E series of IEC 60063, and the snapping of an
// ideal value to the nearest standard one.

#include <optional>
#include <span>
#include <string>

#include "numeric/extended.h"

enum class TESeries { E6, E12, E24, E48, E96, E192 };

// "E24" for TESeries::E24.
std::string series_name(TESeries series);
// The series of a name such as "E24" (upper or lower case e), or nothing.
std::optional<TESeries> series_by_name(const std::string& name);

// The series' significant digits in one decade, ascending: two digits for E6 to
// E24 (10 stands for 1.0), three for E48 to E192 (100 for 1.00).
std::span<const int> series_digits(TESeries series);
// 10 for E6..E24, 100 for E48..E192: digits / scale is the value in [1, 10).
int series_scale(TESeries series);

// The standard value nearest to `value` (> 0, finite) on a logarithmic scale,
// the decades' edges included (9.6 snaps to 10 in E24). A value exactly halfway
// (the geometric mean of two neighbours) goes to the larger one.
extended snap_to_series(extended value, TESeries series);

// Two standard values whose parallel combination comes nearest `value`. A
// capacitor's values add in parallel (additive), an inductor's or a
// resistor's reciprocals add. `first` is the larger part (the smaller in
// reciprocal kinds): `first` ≥ `second` for additive, `first` ≤ `second`
// otherwise.
struct TParallelPair {
    extended first = 0;
    extended second = 0;
    extended value = 0;  // the pair's parallel value
};
TParallelPair snap_to_parallel_pair(extended value, TESeries series, bool additive);
