// ondrel-batch: computes a table of filters from a specification file and writes
// the whole-table file, answering the program's questions by rule.

#include <iostream>
#include <string>
#include <vector>

#include "app/batch_run.h"

int main(int argc, char* argv[])
{
    return run_batch(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
