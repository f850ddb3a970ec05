#pragma once
// The command-line options of real parts: standard values, losses, the mask
// and the Monte Carlo of tolerances. Kept apart from the rest of the options.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/batch_exports.h"
#include "parts/monte_carlo.h"
#include "parts/real_parts.h"
#include "specs/mask.h"

struct TBatchParts {
    TRealParts parts;
    std::optional<extended> q_frequency;  // @F, in the units of the exports
    std::optional<TMask> mask;  // FP FS AMAX AMIN, frequencies in the units of the exports
    std::optional<std::int64_t> samples;
    std::optional<TPartTolerances> tolerances;
    std::optional<TDistribution> distribution;
    std::optional<std::uint64_t> seed;
    std::vector<std::pair<bool, std::string>> plots;  // (envelope, else histogram; file)
};

// The option at args[i] when it is one of these, with its values (i then stands
// on the last argument taken); false for any other. A bad value throws
// TBatchUsageError with the message in Portuguese.
bool take_parts_option(const std::vector<std::string>& args, std::size_t& i, TBatchParts& parts);

// The options as a whole (after check_export_options, whose scale and
// transform they use): --tolerance, --distribution and --seed only with
// --monte-carlo and the other way round; the mask's edges in the order the
// filter asks (a highpass has FS below FP, a band gives its upper edges). Sets
// the exports' real ladder when --series or --q is given.
void check_parts_options(TBatchParts& parts, TBatchExports& exports);

// Refuses (TIoError) the places of the plots before anything is computed.
void check_parts_places(const TBatchParts& parts, const TBatchExports& exports);

// For each computed filter: the real ladder's figures beside the ideal one's
// and, with --monte-carlo, the yield ("rendimento: X %"), its interval and the
// elements' sensitivities. Nothing when no option of these was given.
void report_parts(const TState& st, TUserInterface& ui, const TBatchParts& parts, const TBatchExports& exports);

// After --list N: the real ladder's elements, denormalised as the exports.
void list_real_ladder(const TState& st, TUserInterface& ui, int number, const TBatchExports& exports);

extern const char* const parts_options_help;
