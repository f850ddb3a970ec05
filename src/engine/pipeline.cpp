#include "engine/pipeline.h"

// Placeholder until the engine lands: logs that nothing is computed.
void compute_filter(TState& st, TUserInterface& ui, int, TFilter&)
{
    st.interrupted = true;
    ui.log_line("* Cálculo ainda não disponível");
}

void Calcular1Click(TState& st, TUserInterface& ui)
{
    compute_filter(st, ui, 1, st.table.filters[1]);
    ui.log_line("Cálculo interrompido");
}

void Recalcular1Click(TState&, TUserInterface&) {}
