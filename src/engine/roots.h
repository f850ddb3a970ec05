#pragma once
// Roots of a real polynomial by Newton's method in complex arithmetic, with
// deflation and detection of multiple roots.

#include "model/state.h"
#include "model/user_interface.h"

// All roots of st.stack.acc_x (unchanged) into st.roots[1..degree]; a root of
// multiplicity r takes r consecutive indices. use_told selects the parameter told
// (else tolm) as the derivative's tolerance for a multiple root. When no start
// converges the user is asked; "Sim" to ending the program throws TEndProgram.
void find_roots(TState& st, TUserInterface& ui, bool use_told);
