// Time to write the whole-table document of 100 computed Cauer filters (orders
// 3..12, 1/40 dB) with every section switched on: some 200 000 numbers in their
// text forms.
//
// Run: ./build/bench/ondrel_bench --benchmark_filter=WholeTable

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include "quiet_ui.h"
#include "engine/engine_support.h"
#include "table/compute.h"
#include "table/whole_table.h"

namespace {

const TState& computed_table()
{
    static const TState* st = [] {
        auto* s = new TState;
        TParams& p = s->params;
        p.salvarf = p.salvarcte = true;
        p.salvarladder = p.salvarlattice = p.salvarcom = p.salvarsem = true;
        for (int i = 1; i <= max_filters; ++i) {
            const int n = 3 + (i - 1) % 10;
            set_filter(*s, i, n, n % 2, n % 2 ? 1 : 2);
        }
        s->table.nfil = max_filters;
        TQuietUI ui;
        Calcular1Click(*s, ui);
        return s;
    }();
    return *st;
}

void BM_WholeTableFile(benchmark::State& state)
{
    const TState& st = computed_table();
    if (!st.table.computed)
        state.SkipWithError("the table did not compute");
    const std::string path = "/tmp/ondrel_bench_whole_table.txt";
    for (auto _ : state)
        write_whole_table(st, path);
    std::remove(path.c_str());
}
BENCHMARK(BM_WholeTableFile)->Unit(benchmark::kMillisecond);

}  // namespace
