#pragma once
// The computation of one filter and the two commands that drive it.

#include "model/filter.h"
#include "model/state.h"
#include "model/user_interface.h"

// Computes filter number i (1-based, for the log) of the table. On return
// st.interrupted is true only when the optimisation was stopped.
void compute_filter(TState& st, TUserInterface& ui, int i, TFilter& filter);

void Calcular1Click(TState& st, TUserInterface& ui);    // "Calcular tabela de filtros"
void Recalcular1Click(TState& st, TUserInterface& ui);  // "Recalcular um item da tabela, ..."
