// ondrel-batch: computes a table of filters from a specification file and writes
// the whole-table file, answering the program's questions by rule.

#include <iostream>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "model/atomic_file.h"

int main(int argc, char* argv[])
{
    // Killed while writing: the file being written goes too, the old one stays.
    remove_unfinished_files_on_signals();
    return run_batch(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
