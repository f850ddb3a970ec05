#pragma once
// One filter's ladder with real parts, studied as a designer asks: its figures
// beside the ideal ladder's and, with tolerances, the Monte Carlo's yield and
// the sensitivities; then the lines that report it. The command-line program
// and the window's command share it.

#include <optional>
#include <string>
#include <vector>

#include "networks/filter_circuits.h"
#include "model/user_interface.h"
#include "parts/figures.h"
#include "parts/monte_carlo.h"
#include "parts/real_parts.h"
#include "transforms/transform_listing.h"

// The ladder whose parts are bought, from the filter's normalised lowpass
// ladder (ladder_circuit): itself, or transformed (its values final: henrys,
// farads, ohms; its frequencies rad/s). A transform's refusal is thrown as
// TExportRefused.
TCircuit ideal_ladder(const TCircuit& lowpass, const std::optional<TTransformRequest>& transform);

// Where that ladder's frequencies stand against the prototype's: the
// transform, or {lowpass, 1}.
TTransform ladder_transform(const std::optional<TTransformRequest>& transform);

// The scale of its parts: `lowpass` for the normalised lowpass; none (values
// final) for a transformed ladder.
TPartScale parts_scale(const std::optional<TTransformRequest>& transform, const TPartScale& lowpass);

struct TPartsStudy {
    TRealParts parts;       // losses.w0 in the ladder's rad/s
    TPartScale scale;       // of the denormalised parts of the lowpass
    extended w_factor = 1;  // the frequencies' unit in the report: the ladder's rad/s times this
    std::optional<TTransformRequest> transform;  // the transformed ladder instead of the lowpass
    // Fp, Fs, Amax, Amin with Fp, Fs in the ladder's rad/s (a band's upper
    // edges; mask_edges_error says which are refused); the filter's own (its
    // passband edge, where the ideal ladder reaches Amin, Amax, Amin) when not given.
    std::optional<std::vector<extended>> mask;
    // Its envelope across the mask's edges (a lowpass from 0 to 2·Fs) unless it says.
    std::optional<TMonteCarloRequest> monte_carlo;
};

struct TPartsOutcome {
    TCircuit lowpass;  // the normalised prototype
    TCircuit ideal, real;
    TPartsMask mask;
    TResponseFigures ideal_figures, real_figures;
    std::vector<std::string> pairs;
    std::optional<TMonteCarloResult> monte_carlo;
    std::vector<TSensitivity> sensitivities;
};

// Throws TExportRefused when the filter has no ladder to build, or when its
// attenuation never reaches Amin above the passband.
TPartsOutcome study_parts(const TFilter& filter, const TParams& params, const TPartsStudy& study,
                          TUserInterface& ui);

// The report's lines, from "Peças reais do filtro no. N:" to the
// sensitivities, with "rendimento: X %" when there was a Monte Carlo.
void log_parts(TUserInterface& ui, int number, const TPartsStudy& study, const TPartsOutcome& outcome);
