#pragma once
// Everything a run of the program keeps between commands, in one object that the
// application owns and passes by reference: the table, the parameters, the
// polynomial stack, the root arrays and the flags of the computation.

#include "engine/poly.h"
#include "numeric/extended.h"
#include "model/filter.h"
#include "model/params.h"

// Main-menu entries whose enabling follows the table's state; once enabled they
// stay enabled. The other entries are always enabled.
struct TMenuState {
    bool Salvar1 = false;        // "Salvar especificações"
    bool Calcular1 = false;      // "Calcular tabela de filtros"
    bool Recalcular1 = false;    // "Recalcular um item da tabela, ..."
    bool Listarsalvar1 = false;  // "Listar/salvar itens calculados"
    bool Salvar2 = false;        // "Salvar toda a tabela"
    bool Grafico1 = false;
    bool Grafico2 = false;
    bool Grafico3 = false;
    bool Grafico4 = false;
    bool Grafico5 = false;

    void enable_computable() { Salvar1 = Calcular1 = true; }
    void enable_results()
    {
        Recalcular1 = Listarsalvar1 = Salvar2 = true;
        Grafico1 = Grafico2 = Grafico3 = Grafico4 = Grafico5 = true;
    }
};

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
