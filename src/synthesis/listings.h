#pragma once
// Listings of computed items in the log, each offered to be saved as a file.
// A file that cannot be written throws TIoError, which stops the command.

#include <string>
#include <vector>

#include "engine/poly.h"
#include "model/filter.h"
#include "model/lattice_text.h"
#include "model/params.h"
#include "model/state.h"
#include "model/user_interface.h"

// A value as the listings show it (fmt_real in cm, dc) and as their files carry
// it (the same form without the 40-character cut).
std::string listed(const TParams& params, extended x);
std::string filed(const TParams& params, extended x);

void Listarsalvar1Click(TState& st, TUserInterface& ui);  // "Listar/salvar itens calculados"

// The coefficients and the constant, then "Salvar polinômio?".
void list_save_poly(const TParams& params, TUserInterface& ui, const TPoly& p);
// Roots 1..count with their w,Q lines and the constant, then "Salvar raízes?".
void list_save_roots(TState& st, TUserInterface& ui, int count, const TOrderArray& re,
                     const TOrderArray& im, extended cte);
// The question, then on "Sim" the Hz question and the impedance and frequency
// factors (each proposing its last value); on "Não" no denormalisation. The
// answers stay in st.ladder for the run.
void ask_denormalisation(TState& st, TUserInterface& ui, const std::string& question);
// Only when salvarladder: the ladder, optionally denormalised, then "Salvar rede ladder?".
void list_save_ladder(TState& st, TUserInterface& ui, const TFilter& filter);
// The lattice forms selected by salvarlattice, salvarcom, salvarsem.
void list_lattice(TState& st, TUserInterface& ui, const TFilter& filter);
// One lattice block by display names, then "Salvar rede?".
void list_save_lattice_net(TState& st, TUserInterface& ui, const TLatticeNet& block);


