#pragma once
// The transform options of the command-line program: --highpass, --bandpass,
// --bandstop and --dual, with their checks. Kept apart from the other options.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_exports.h"
#include "model/state.h"
#include "model/user_interface.h"
#include "transforms/transform_listing.h"

struct TBatchTransform {
    std::optional<TTransformRequest> request;  // none: the lowpass
    bool dual = false;
    int given = 0;  // transforms named on the command line
};

// The option at args[i] when it is a transform's (i then stands on the last
// argument taken). False for any other option. A missing or bad value throws
// TBatchUsageError.
bool take_transform_option(const std::vector<std::string>& args, std::size_t& i, TBatchTransform& transform);

// The options as a whole: one transform, F1 < F2, frequencies and impedance
// in range, no --frequency beside a transform. Completes the request with the
// exports' --hz and --impedance.
void check_transform_options(TBatchTransform& transform, const TBatchExports& exports);

// The transformed ladder of filter `number` in the log, after its --list
// items; a ladder that cannot be transformed logs the reason.
void list_transformed(const TState& st, TUserInterface& ui, int number, const TTransformRequest& request);

// The lines of --help that tell of these options.
extern const char* const transform_options_help;
