#pragma once
// The exports of the command-line program: SPICE netlists and Touchstone files
// of every computed filter, denormalised when asked, and the table's curves as
// SVG images. Kept apart from the rest of the program's options.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "exports/export_commands.h"
#include "model/state.h"
#include "model/user_interface.h"

struct TBatchUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct TBatchExports {
    TExportRequest request;
    std::vector<std::pair<int, std::string>> plots;  // (plot kind, file); kind 5 the poles and zeros
    bool frequency_given = false;  // --frequency: for --hz to qualify, and refused beside a transform
};

// The option at args[i] when it is one of the exports', with its value (i then
// stands on the last argument taken). False for any other option. A missing or
// invalid value throws TBatchUsageError.
bool take_export_option(const std::vector<std::string>& args, std::size_t& i, TBatchExports& exports);

// The options as a whole: --hz only with a frequency, a sweep only with
// --touchstone, and its limits.
void check_export_options(TBatchExports& exports);

// The places the exports will be written, before anything is computed: the
// folder of --spice and --touchstone is a folder or can be made one, and the
// folder of each --plot file exists (it is not made). Throws TIoError naming
// the option, the place and the reason.
// Refuses (TIoError) a plot's file that cannot be written, unless its folder
// is one that --spice or --touchstone will make.
void check_plot_place(const TBatchExports& exports, const std::string& option, const std::string& path);

void check_export_places(const TBatchExports& exports);

// Writes the requested files of every filter of the computed table and the
// plots. Returns the number of networks refused. File errors throw TIoError.
int write_exports(TState& st, TUserInterface& ui, const TBatchExports& exports);

// The lines of --help that tell of these options.
extern const char* const export_options_help;
