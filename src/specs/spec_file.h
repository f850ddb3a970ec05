#pragma once
// The specification file: the table's orders, attenuations, zero counts and
// extremes, nothing computed. Its lines also open the whole-table file.

#include <optional>
#include <string>
#include <vector>

#include "model/state.h"
#include "model/user_interface.h"
#include "specs/spec_rules.h"

// The lines of the specification block for entries 1..nfil (UTF-8, no line ends).
std::vector<std::string> specification_block(const TFilterTable& table);

void write_specifications(const TFilterTable& table, const std::string& path);

// The filters of a specification file, in order; nothing when the file is
// refused: a count outside 1..100, or filters that break the rules of the
// verification, each broken rule logged with its message. Throws TIoError for a
// file that cannot be read or a number that cannot be parsed.
std::optional<std::vector<TFilterSpec>> read_spec_file(TUserInterface& ui, const std::string& path);

// One entry becomes the filter: its specification and extremes, epsilon, alfa
// and the initial X and Y. The specification must keep the rules.
void store_specification(TFilter& f, const TFilterSpec& spec);

// Entries 1..N become the filters read, with epsilon, alfa and the initial X
// and Y; the extremes as read. nfil = N, and the table is not computed.
void store_specifications(TFilterTable& table, const std::vector<TFilterSpec>& filters);

// Reads the file into the table: true when the table was replaced, false when
// the file was refused. A refused or unreadable file leaves the table as it was.
// Showing the table read in the specification window is the caller's.
bool read_specifications(TState& st, TUserInterface& ui, const std::string& path);

void Salvar1Click(TState& st, TUserInterface& ui);  // "Salvar especificações"
// "Ler especificações": true when a table was read.
bool Ler1Click(TState& st, TUserInterface& ui);
