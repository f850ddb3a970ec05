#pragma once
// The whole-table document: the specification block and, for a computed table,
// box-drawn sections of every filter's polynomials, roots and networks.

#include <string>

#include "model/state.h"
#include "model/user_interface.h"

void write_whole_table(const TState& st, const std::string& path);
void Salvar2Click(TState& st, TUserInterface& ui);  // "Salvar toda a tabela"
