#pragma once
// Computed filters for the export tests, and the tools that read what the
// exports write: ngspice for the netlists, xmllint for the images.

#include <string>
#include <vector>

#include "model/state.h"

struct TExportCase {
    int n, px, py;
    extended Amin;
    extended Amax = 1;
};

// A computed table of these filters, every network realised.
void compute_table(TState& st, const std::vector<TExportCase>& specs);

// |P(jw)/E(jw)|², constants included.
extended design_gain(const TFilter& f, extended w);

// Runs a shell command; its exit status.
int run_command(const std::string& command);

// One line of an AC analysis: frequency (Hz) and V(out).
struct TAcPoint {
    extended f = 0, re = 0, im = 0;
};

// Simulates a netlist's own test bench with ngspice in batch mode, printing
// V(out) with 17 digits. The netlist is copied with a control block in place
// of its own one.
std::vector<TAcPoint> simulate(const std::string& netlist_path, std::string& output);
