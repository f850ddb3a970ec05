#pragma once
// The command-line program: reads a specification file, computes the table and
// writes the whole-table file, with the same core code as the windows.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "model/state.h"
#include "model/user_interface.h"

// Exit statuses of the command-line program.
enum TBatchStatus : int {
    batch_computed = 0,     // the table was computed and written, every network sound
    batch_interrupted = 1,  // the computation was interrupted; the file has its header
    batch_failed = 2,       // a usage error, or a file that cannot be read or written
    batch_inexact = 3,      // a network failed its self-check (left out), or a response its extremes
    batch_unrealised = 4,   // some network asked for could not be realised
};

// The status of a table that was computed and written: 3 when some network failed
// its self-check or some filter's response missed its extremes (also when others
// could not be realised), 4 when some could not be realised, 0 otherwise.
TBatchStatus computed_table_status(const TFilterTable& table);

// args are the command-line arguments after the program's name. Log lines go to
// out, errors to err. The configuration file is looked for in the working folder.
int run_batch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Computes the table with `compute` and writes the whole-table file as "Salvar toda
// a tabela" does. The file is written even when the computation ends the program
// (TEndProgram), with the header of a table not computed. Returns false in that
// case. `before_saving` runs when the computation ran to its end, before the
// table is written: the exports go there, so that a file they cannot write
// leaves the table as it was. File errors throw TIoError.
bool compute_and_save(TState& st, TUserInterface& ui, const std::string& table_path,
                      const std::function<void(TState&, TUserInterface&)>& compute,
                      const std::function<void()>& before_saving = {});
