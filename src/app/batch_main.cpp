// ondrel-batch: computes a table of filters from a specification file and writes
// the whole-table file, answering the program's questions by rule.

#include <iostream>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "app/batch_ui.h"

int main(int argc, char* argv[])
{
    // Interrupted, it stops where "Parar" would; killed while writing, the file
    // being written goes too, the old one stays.
    stop_on_signals();
    return run_batch(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
