/*
 * Runs the optimisation of one filter of order 4, with px 0 and py 2, and prints its log, exchange
 * cycles, interruption flag, X and Y coefficients and extremes to standard error. It checks
 * nothing.
 */
#include <gtest/gtest.h>
#include <iostream>
#include "engine/optimise.h"
#include "engine/engine_support.h"
#include "support/scripted_ui.h"
TEST(Dbg, One) {
    TState st; TScriptedUI ui; TComputation<extended> engine{st.params, ui};
    TFilter& f = set_filter(st, 1, 4, 0, 2, 0.5L, 30);
    f.fy[1] = 1;
    // Any question "Interromper?" is answered yes, so a stalled exchange interrupts instead of
    // failing the test.
    ui.yes_no("Interromper?", true);
    on_filter(engine, f, [&](TFilterOf<extended>& w) { optimise_filter(engine, w);
      TComputation<extended>& c = engine;
      for (auto* P : {&w.X, &w.Y}) { 
        c.stack.acc_x = *P; 
      }
    });
    for (auto& l : ui.log) std::cerr << l << "\n";
    std::cerr << " cycles " << engine.exchange_cycles << " int " << engine.interrupted << "\n";
    for (int i = 0; i <= 4; ++i) std::cerr << (double)f.X.coef[i] << " "; std::cerr << "\n";
    for (int i = 0; i <= 4; ++i) std::cerr << (double)f.Y.coef[i] << " "; std::cerr << "\n";
    std::cerr << (double)f.wx[1] << " " << (double)f.wx[2] << " wy " << (double)f.wy[1] << "\n";
}
