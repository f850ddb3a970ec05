#pragma once
// The exports of the ladder as bought: standard values and the resistors of
// the losses. Such a ladder is not the filter's P(s)/E(s) any more, and is not
// refused for that; its files are checked against its own response instead,
// the nodal analysis of the circuit against its chain.

#include <string>

#include "exports/spice.h"
#include "exports/touchstone.h"
#include "parts/real_parts.h"

// The real ladder of a filter: ladder_circuit() (with its refusals) made real.
TCircuit real_ladder_circuit(const TFilter& filter, const TParams& params, const TRealParts& parts,
                             const TExportScale& scale);

// Refuses (TExportRefused) a circuit whose nodal analysis and chain disagree,
// or that is no ladder.
void check_own_response(const TCircuit& c);

std::string real_ladder_netlist(const std::string& name, int number, const TFilter& filter, const TCircuit& real,
                                const TRealParts& parts, const TExportScale& scale);

std::string real_ladder_touchstone(int number, const TFilter& filter, const TCircuit& real,
                                   const TRealParts& parts, const TExportScale& scale, const TSweep& sweep);
