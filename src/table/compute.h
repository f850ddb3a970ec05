#pragma once
// The computation of one filter, at the width it needs, and the two commands
// that drive it: the approximation (engine) and the realisations (synthesis),
// one filter after another on the one thread.

#include "engine/computation.h"
#include "model/filter.h"
#include "model/state.h"
#include "model/user_interface.h"

// Computes filter number i (1-based, for the log) of the table, in extended
// first and then, while numerical trouble asks for more digits, wider: the
// width that served is recorded in the filter and logged. Only the widest width
// asks the person about numerical trouble. On return st.interrupted is true
// only when the optimisation was stopped.
void compute_filter(TState& st, TUserInterface& ui, int i, TFilter& filter);

// The approximation of one filter at one width: X and Y optimised, F and P
// derived, the poles with E, and the zeros of P. False when a stage stopped
// (c.widen_reason says whether more digits may help).
template <class R>
bool approximate(TComputation<R>& c, TFilterOf<R>& work);

void Calcular1Click(TState& st, TUserInterface& ui);    // "Calcular tabela de filtros"
void Recalcular1Click(TState& st, TUserInterface& ui);  // "Recalcular um item da tabela, ..."
