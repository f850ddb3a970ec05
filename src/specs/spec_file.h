#pragma once
// The specification file: the table's orders, attenuations, zero counts and
// extremes, nothing computed. Its lines also open the whole-table file.

#include <string>
#include <vector>

#include "model/state.h"
#include "model/user_interface.h"

class TSpecWindow;

// The lines of the specification block for entries 1..nfil (UTF-8, no line ends).
std::vector<std::string> specification_block(const TFilterTable& table);

void write_specifications(const TFilterTable& table, const std::string& path);

// Replaces the table by the file's. Throws TIoError for a file that cannot be
// read, a number that cannot be parsed, or a filter that does not fit the table's
// arrays; the table then holds only the filters read completely before it.
// `window`, when given, shows the table read.
void read_specifications(TState& st, TUserInterface& ui, const std::string& path, TSpecWindow* window);

void Salvar1Click(TState& st, TUserInterface& ui);                       // "Salvar especificações"
void Ler1Click(TState& st, TUserInterface& ui, TSpecWindow* window);     // "Ler especificações"
