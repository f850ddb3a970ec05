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

struct TPartsStudy {
    TRealParts parts;
    TPartScale scale;       // of the denormalised parts
    extended w_factor = 1;  // the frequencies' unit in the report: normalised rad/s times this
    // Fp, Fs, Amax, Amin with Fp, Fs in normalised rad/s; the filter's own
    // (1, where the ideal ladder reaches Amin, Amax, Amin) when not given.
    std::optional<std::vector<extended>> mask;
    std::optional<TMonteCarloRequest> monte_carlo;  // its envelope up to 2·Fs unless it says
};

struct TPartsOutcome {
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
