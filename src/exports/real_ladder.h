#pragma once
// The exports of the ladder as bought: standard values and the resistors of
// the losses, of the lowpass or of a transformed ladder. Such a ladder is not
// the filter's P(s)/E(s) any more, and is not refused for that; its files are
// checked against its own response instead, the nodal analysis of the circuit
// against its chain.

#include <optional>
#include <string>

#include "exports/spice.h"
#include "exports/touchstone.h"
#include "parts/real_parts.h"
#include "transforms/transform_listing.h"

// The real ladder of a filter: its normalised lowpass ladder (the parts
// denormalised by `scale`), or with a transform the transformed ladder (its
// values final), made real; with ladder_circuit()'s and the transform's refusals.
TCircuit real_ladder_circuit(const TFilter& filter, const TParams& params, const TRealParts& parts,
                             const TExportScale& scale, const std::optional<TTransformRequest>& transform = {});

// Refuses (TExportRefused) a circuit whose nodal analysis and chain disagree,
// or that is no ladder; at frequencies across the band of the filter that t
// makes ({lowpass, 1}: a normalised lowpass).
void check_own_response(const TCircuit& c, const TTransform& t = {});

// The netlist of the real ladder: normalised and denormalised by `scale`, or
// with a transform its values as they are and the transform's test bench.
std::string real_ladder_netlist(const std::string& name, int number, const TFilter& filter, const TCircuit& real,
                                const TRealParts& parts, const TExportScale& scale,
                                const std::optional<TTransformRequest>& transform = {});

std::string real_ladder_touchstone(int number, const TFilter& filter, const TCircuit& real,
                                   const TRealParts& parts, const TExportScale& scale, const TSweep& sweep,
                                   const std::optional<TTransformRequest>& transform = {});
