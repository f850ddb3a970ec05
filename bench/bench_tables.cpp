// Time to compute whole tables as "Inicializar tabela" and the verification leave
// them, with the default parameters, and the highest order of each approximation
// that computes without any question to the user.
//
// Run: ./build/bench/ondrel_bench
// BM_Table100Orders3To12 beside scipy's ellipap on the same filters, in the
// same run: bench/compare_scipy.sh

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "table/compute.h"
#include "model/state.h"
#include "specs/spec_window.h"

namespace {

struct TQuestionAsked {};

// Keeps no log and answers nothing: a question means the filter needs the user.
class TSilentUI : public TUserInterface {
public:
    bool ask_yes_no(const std::string&) override { throw TQuestionAsked{}; }
    void ask_int(const std::string&, std::int32_t&) override { throw TQuestionAsked{}; }
    void ask_real(const std::string&, extended&) override { throw TQuestionAsked{}; }
    std::optional<std::string> choose_open_file() override { return {}; }
    std::optional<std::string> choose_save_file(TSaveFilter) override { return {}; }
    void show_error(const std::string&) override {}
    int warnings = 0;  // "* " lines

protected:
    void write_log_line(const std::string& text) override
    {
        if (text.rfind("* ", 0) == 0)
            ++warnings;
    }
};

struct TSpec {
    int n, px, py;
    extended Amax, Amin;
};

// The table as "Inicializar tabela" with `count` filters and the verification make it.
std::vector<TSpec> initialised_table(int count, bool minimum_p)
{
    TState st;
    TSilentUI ui;
    st.params.pxmin = st.params.pymin = minimum_p;
    TSpecWindow w(st, ui);
    w.NEnfil = count;
    w.Button1Click();
    std::vector<TSpec> specs;
    for (int i = 1; i <= count; ++i) {
        const TFilter& f = st.table.filters[i];
        specs.push_back({f.n, f.px, f.py, f.Amax, f.Amin});
    }
    return specs;
}

// Verified state of a table: epsilon, alfa, initial X and Y, extremes.
void verify(TState& st, const std::vector<TSpec>& specs)
{
    TSilentUI ui;
    TSpecWindow w(st, ui);
    st.table.nfil = static_cast<std::int32_t>(specs.size());
    for (std::size_t i = 0; i < specs.size(); ++i) {
        TFilter& f = st.table.filters[i + 1];
        f.n = specs[i].n;
        f.px = specs[i].px;
        f.py = specs[i].py;
        f.Amax = specs[i].Amax;
        f.Amin = specs[i].Amin;
    }
    w.NEnfil = static_cast<std::int32_t>(specs.size());
    w.NEfil = 1;
    w.show_fields();
    w.BterminarClick();
}

enum class TOutcome { clean, warned, asked, interrupted };

TOutcome compute_alone(const TSpec& spec)
{
    TState st;
    verify(st, {spec});
    TSilentUI ui;
    try {
        compute_filter(st, ui, 1, st.table.filters[1]);
    } catch (const TQuestionAsked&) {
        return TOutcome::asked;
    }
    if (st.interrupted)
        return TOutcome::interrupted;
    return ui.warnings > 0 ? TOutcome::warned : TOutcome::clean;
}

// The filters of a table that compute without a question.
std::vector<TSpec> without_dialogue(const std::vector<TSpec>& specs, int& excluded)
{
    std::vector<TSpec> kept;
    excluded = 0;
    for (const TSpec& s : specs) {
        const TOutcome o = compute_alone(s);
        if (o == TOutcome::clean || o == TOutcome::warned)
            kept.push_back(s);
        else
            ++excluded;
    }
    return kept;
}

void time_table(benchmark::State& state, const std::vector<TSpec>& all)
{
    int excluded = 0;
    const std::vector<TSpec> specs = without_dialogue(all, excluded);
    TState prepared;
    verify(prepared, specs);
    TState st;
    TSilentUI ui;
    for (auto _ : state) {
        state.PauseTiming();
        st.table = prepared.table;
        st.params = prepared.params;
        state.ResumeTiming();
        Calcular1Click(st, ui);
        benchmark::DoNotOptimize(st.table.filters[1].E.coef[0]);
    }
    state.counters["filters"] = static_cast<double>(specs.size());
    state.counters["excluded"] = excluded;
}

// The same table computed again: every filter starts at its optimum.
void time_recomputation(benchmark::State& state, const std::vector<TSpec>& all)
{
    int excluded = 0;
    const std::vector<TSpec> specs = without_dialogue(all, excluded);
    TState st;
    TSilentUI ui;
    verify(st, specs);
    Calcular1Click(st, ui);
    for (auto _ : state)
        Calcular1Click(st, ui);
    state.counters["filters"] = static_cast<double>(specs.size());
}

void BM_Table40MinimumPxPy(benchmark::State& state)
{
    time_table(state, initialised_table(40, true));
}
void BM_Table40PxPyEqualN(benchmark::State& state)
{
    time_table(state, initialised_table(40, false));
}
// 100 Cauer filters, orders 3..12 repeated.
std::vector<TSpec> orders_3_to_12()
{
    std::vector<TSpec> specs;
    for (int i = 0; i < 100; ++i) {
        const int n = 3 + i % 10;
        specs.push_back({n, n % 2, n % 2 ? 1 : 2, 1, 40});
    }
    return specs;
}
void BM_Table100Orders3To12(benchmark::State& state)
{
    time_table(state, orders_3_to_12());
}
void BM_Table100Recomputed(benchmark::State& state)
{
    time_recomputation(state, orders_3_to_12());
}

// 100 filters of orders 3..12 in turn: Butterworth, Chebyshev, Cauer, and two
// approximations between them, 20 of each.
std::vector<TSpec> mixed_orders_3_to_12()
{
    std::vector<TSpec> specs;
    for (int i = 0; i < 100; ++i) {
        const int n = 3 + i % 10;
        const int pmin = n % 2, ymin = n % 2 ? 1 : 2;
        const TSpec family[] = {{n, n, n, 1, 40},
                                {n, pmin, n, 0.5L, 40},
                                {n, pmin, ymin, 1, 40},
                                {n, std::min(n, pmin + 2), ymin, 0.5L, 50},
                                {n, pmin, std::min(n, ymin + 2), 0.1L, 60}};
        specs.push_back(family[(i / 10 + i) % 5]);
    }
    return specs;
}
void BM_Table100Mixed(benchmark::State& state)
{
    time_table(state, mixed_orders_3_to_12());
}

// One filter alone, computed from its verification at every iteration.
void time_filter(benchmark::State& state, const TSpec& spec)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(compute_alone(spec));
}
void BM_Cauer12(benchmark::State& state)
{
    time_filter(state, {12, 0, 2, 1, 40});
}
// Cauer 25 (0.1 dB, 120 dB) and 39 (0.1 dB, 190 dB): wider arithmetic throughout.
void BM_Cauer25(benchmark::State& state)
{
    time_filter(state, {25, 1, 1, 0.1L, 120});
}
void BM_Cauer39(benchmark::State& state)
{
    time_filter(state, {39, 1, 1, 0.1L, 190});
}
// Butterworth and Chebyshev of order 20, 30 and 40.
void BM_Classical(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool chebyshev = state.range(1) != 0;
    time_filter(state, chebyshev ? TSpec{n, n % 2, n, 0.5L, 40} : TSpec{n, n, n, 1, 40});
}

// Highest order up to which every order of a family computes without a question
// ("clean": without any "* " warning either), and the first order that asks.
void BM_HighestOrders(benchmark::State& state)
{
    struct TFamily {
        const char* name;
        extended Amin;
        TSpec (*spec)(int n, extended Amin);
    };
    const TFamily families[] = {
        {"butterworth", 40, [](int n, extended A) { return TSpec{n, n, n, 1, A}; }},
        {"chebyshev", 40, [](int n, extended A) { return TSpec{n, n % 2, n, 1, A}; }},
        {"inverse_chebyshev", 40,
         [](int n, extended A) { return TSpec{n, n, n % 2 ? 1 : std::min(2, n), 1, A}; }},
        {"cauer", 40,
         [](int n, extended A) { return TSpec{n, n % 2, n % 2 ? 1 : std::min(2, n), 1, A}; }},
        {"cauer_100dB", 100,
         [](int n, extended A) { return TSpec{n, n % 2, n % 2 ? 1 : std::min(2, n), 1, A}; }},
    };
    for (auto _ : state) {
        for (const TFamily& family : families) {
            int without_question = 0, clean = 0;
            bool asked = false, warned = false;
            for (int n = 1; n <= max_order; ++n) {
                const TOutcome o = compute_alone(family.spec(n, family.Amin));
                asked = asked || o == TOutcome::asked || o == TOutcome::interrupted;
                warned = warned || asked || o == TOutcome::warned;
                if (!asked)
                    without_question = n;
                if (!warned)
                    clean = n;
            }
            state.counters[std::string(family.name)] = without_question;
            state.counters[std::string(family.name) + "_clean"] = clean;
        }
    }
}

}  // namespace

BENCHMARK(BM_Table40MinimumPxPy)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Table40PxPyEqualN)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Table100Orders3To12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Table100Recomputed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Table100Mixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cauer12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cauer25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cauer39)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Classical)->ArgsProduct({{20, 30, 40}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighestOrders)->Unit(benchmark::kMillisecond)->Iterations(1);
