#pragma once
// `ondrel-batch --order FP FS AMAX AMIN [SPECFILE]`: the lowest order of every
// family for a mask, and optionally a specification file of their filters.

#include <ostream>
#include <string>
#include <vector>

// True when the arguments ask for the orders of a mask.
bool asks_for_order(const std::vector<std::string>& args);

// args are all the command-line arguments after the program's name. Prints one
// line per family, "NAME N" (N the lowest order, or ">40"): butterworth,
// chebyshev, inverse-chebyshev and cauer first, then the forms realised as a
// ladder and the intermediate families, then a "details" line for each family
// of order 40 or less. Status 0; 2 for a bad mask or a file that cannot be
// written (the message on err, nothing printed on out and nothing written).
int run_order(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

extern const char* const order_help;
