#pragma once
// The whole-table document: the specification block and, for a computed table,
// box-drawn sections of every filter's polynomials, roots and networks.

#include <functional>
#include <string>

#include "engine/poly.h"
#include "model/filter.h"
#include "model/params.h"
#include "model/state.h"
#include "model/user_interface.h"

// The drawing characters by role: 1 top-left corner, 2 top junction, 3 top-right
// corner, 4 left junction, 5 crossing, 6 right junction, 7 bottom-left corner,
// 8 bottom junction, 9 bottom-right corner, 10 horizontal line, 11 vertical line.
inline constexpr const char* box_chars = "+++++++++-|";

// The writer's working state while one file is written: what it reads, where its
// lines go, and the number of value columns of the sections being written.
struct TTableWriter {
    const TFilterTable& table;
    const TParams& params;
    std::function<void(const std::string&)> write_line;  // one line, UTF-8, no line end
    int table_columns = 0;
};

// s repeated count times; the empty text when count <= 0.
std::string repeat_text(const std::string& s, int count);

// Each section writer draws the frame and the column heads; each row writer draws
// one filter's row(s) and, when index is the table's last, the bottom rule.
void write_poly_section(TTableWriter& w, const std::string& title, bool with_cte);
void write_poly_row(TTableWriter& w, int index, int n, const TPoly& poly, bool with_cte);
void write_roots_section(TTableWriter& w, const std::string& title);
void write_roots_row(TTableWriter& w, int index, int n, int count, const TOrderArray& re,
                     const TOrderArray& im);
void write_zero_freq_section(TTableWriter& w, const std::string& title);
void write_zero_freq_row(TTableWriter& w, int index, int n, int count, const TOrderArray& im);
void write_ladder_table(TTableWriter& w);
void write_lattice_tables(TTableWriter& w);

// Every result section of a computed table, in the document's order.
void write_result_sections(TTableWriter& w);

// Creates (or replaces) the file and writes the whole document. Throws TIoError.
void write_whole_table(const TState& st, const std::string& path);
void Salvar2Click(TState& st, TUserInterface& ui);  // "Salvar toda a tabela"
