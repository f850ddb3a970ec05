#pragma once
// Listings of computed items in the log, each offered to be saved as a file.

#include "engine/poly.h"
#include "model/state.h"
#include "model/user_interface.h"

void Listarsalvar1Click(TState& st, TUserInterface& ui);  // "Listar/salvar itens calculados"
void list_save_poly(TState& st, TUserInterface& ui, const TPoly& p);
