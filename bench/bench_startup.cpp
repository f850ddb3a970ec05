// What a run pays before and around its first filter: the program's state with
// its empty table, and a whole one-filter run of ondrel-batch (reading the
// specification, computing Cauer 5, writing the table), process start aside.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/batch_run.h"
#include "model/state.h"
#include "specs/config.h"

namespace {

void BM_NewState(benchmark::State& state)
{
    for (auto _ : state) {
        auto st = std::make_unique<TState>();
        benchmark::DoNotOptimize(st.get());
    }
}

void BM_BatchOneFilter(benchmark::State& state)
{
    char folder[] = "/tmp/ondrel-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const std::string dir = folder, spec = dir + "/one.txt", table = dir + "/table.txt";
    const std::string config = dir + "/ondrel.cfg";
    write_config(TParams{}, config);
    std::ofstream(spec, std::ios::binary) << "1 filtros\r\n n        Amax/min px/y fx/y\r\n"
                                             " 5    1.0000000000    1  1 -1\r\n"
                                             "     40.0000000000    1  1 -1\r\n";
    for (auto _ : state) {
        std::ostringstream out, err;
        if (run_batch({"--config", config, spec, table}, out, err) != batch_computed)
            state.SkipWithError("the one-filter table was not computed");
    }
    std::remove(config.c_str());
    std::remove(table.c_str());
    std::remove(spec.c_str());
    std::remove(folder);
}

}  // namespace

BENCHMARK(BM_NewState)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatchOneFilter)->Unit(benchmark::kMicrosecond);
