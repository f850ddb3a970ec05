#pragma once
// A realised network as a SPICE netlist: a subcircuit with ports (input, output,
// reference) that a designer drops into a circuit of their own, and around it a
// test bench: a source AC 1 behind Rg, the load Rl and an AC sweep over two
// decades around the passband edge.

#include <string>
#include <vector>

#include "networks/circuit.h"
#include "transforms/transforms.h"
#include "model/filter.h"
#include "model/state.h"

// The impedance factor and the frequency scale of a denormalisation, as the
// ladder listing asks for them: Z multiplies every impedance, W (rad/s) is where
// the normalised 1 rad/s goes, `hz` tells that the factor was given in Hz.
struct TExportScale {
    extended Z = 1;
    extended W = 1;
    bool hz = false;
    extended w_factor = 1;  // the frequency factor as given (Hz or rad/s)
};
TExportScale export_scale(const TLadderDenormalisation& dn);

// The denormalisations whose element values a simulator computes with in
// double precision, its conductance to ground at every node (1E-12 S)
// negligible beside the terminations: the impedance factor in ohms, and the
// frequency factor, in Hz or in rad/s as given.
inline constexpr extended min_impedance_factor = 1E-6L;
inline constexpr extended max_impedance_factor = 1E9L;
inline constexpr extended min_frequency_factor = 1E-6L;
inline constexpr extended max_frequency_factor = 1E15L;
// "de 1E-6 a 1E9", the range in messages.
std::string range_text(extended min, extended max);
// True when both factors lie in their ranges.
bool usable_scale(const TExportScale& scale);

// The passband edge in Hz: a normalised frequency w (rad/s) is f/edge_hz.
extended edge_hz(const TExportScale& scale);

// The comment lines that open every exported file: the program, the filter
// with its specification, the network and the denormalisation (UTF-8; the
// writers make them ASCII).
std::vector<std::string> export_header(int number, const TFilter& filter, const std::vector<std::string>& network,
                                       const TExportScale& scale);

// The same lines for a network that says its own frequencies and impedances
// (a transformed ladder): no denormalisation line.
std::vector<std::string> export_header(int number, const TFilter& filter, const std::vector<std::string>& network);

// The netlist text, ASCII with LF. `name` names the subcircuit.
std::string spice_netlist(const std::string& name, const std::vector<std::string>& header,
                          const TCircuit& normalised, const TExportScale& scale);

// The test bench's AC analysis in Hz: two decades around an edge (dec 100), or
// a band swept evenly (lin).
struct TBenchSweep {
    bool linear = false;
    int points = 100;  // per decade, or in all
    extended fmin = 0;
    extended fmax = 0;
};
TBenchSweep bench_sweep_of(const TTransform& t);

// The netlist of a circuit whose values are final (henrys, farads, ohms).
std::string spice_netlist(const std::string& name, const std::vector<std::string>& header, const TCircuit& c,
                          const TBenchSweep& sweep);
