#pragma once
// Everything a run of the program keeps between commands, in one object that the
// application owns and passes by reference: the table, the parameters, the
// polynomial stack, the root arrays and the flags of the computation.

#include "engine/poly.h"
#include "numeric/extended.h"
#include "model/filter.h"
#include "model/params.h"

// What the main menu's enabling follows: milestones of the run. Once reached, a
// milestone stays for the run, so no command disables a menu entry again.
struct TMenuState {
    bool specification_ready = false;  // verified, or read from a file: it can be saved and computed
    bool results_ready = false;        // a table computation ended without interruption

    void enable_computable() { specification_ready = true; }
    void enable_results() { results_ready = true; }
};

// When a main-menu entry is enabled.
enum class TMenuRule { always, specification_ready, results_ready };

inline bool menu_rule_holds(TMenuRule rule, const TMenuState& menu)
{
    switch (rule) {
    case TMenuRule::specification_ready: return menu.specification_ready;
    case TMenuRule::results_ready: return menu.results_ready;
    case TMenuRule::always: break;
    }
    return true;
}

// Denormalisation of the ladder file, kept for the run.
struct TLadderDenormalisation {
    extended ladder_z_factor = 1;
    extended ladder_w_factor = 1;
    bool ladder_hz = false;
    extended ladder_w_scale = 1;
};

struct TState {
    TFilterTable table;
    TParams params;
    TPolyStack stack;
    TRoots roots;
    TMenuState menu;
    TLadderDenormalisation ladder;

    bool interrupted = false;        // a stage of the current filter stopped
    bool converged = false;          // no extreme frequency moved in this cycle
    extended bairstow_tol = 1E-13L;  // tolerance of the extreme search, per filter
    bool choose_zero_order = false;  // the ladder asks for the order of its zeros
};
