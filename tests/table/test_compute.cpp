#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_support.h"
#include "specs/spec_window.h"
#include "synthesis/listings.h"
#include "table/compute.h"
#include "table/whole_table.h"
#include "support/temp_dir.h"
#include "support/scripted_ui.h"
#include "support/stopping_ui.h"

namespace {

struct PipelineTest : ::testing::Test {
    TState st;
    TScriptedUI ui;  // any question fails the test unless scripted

    PipelineTest()
    {
        st.params.salvarladder = false;
        st.params.salvarsem = false;
    }
    bool menu_enabled() const { return st.menu.results_ready; }
};

}  // namespace

TEST_F(PipelineTest, LogOfOneFilter)
{
    set_filter(st, 1, 5, 1, 1);
    st.table.nfil = 1;
    Calcular1Click(st, ui);
    EXPECT_EQ(ui.log, (std::vector<std::string>{
                          "Filtro no. 1", "Otimizando X(w) e Y(w)", "- X(w) e Y(w) calculados",
                          "- K(jw)/e normalizado", "- F(s) e P(s) calculados",
                          "Calculando polos e E(s)", "- Polos calculados", "- E(s) calculado",
                          "Calculando zeros", "- Zeros calculados", "Cálculo completo"}));
    EXPECT_TRUE(st.table.computed);
    EXPECT_TRUE(menu_enabled());
    // Poles and zeros by descending imaginary part: those on the positive side first.
    const TFilter& f = st.table.filters[1];
    for (int i = 1; i < 5; ++i)
        EXPECT_GE(f.pole_im[i], f.pole_im[i + 1]);
    for (int i = 1; i < f.P.degree; ++i)
        EXPECT_GE(f.zero_im[i], f.zero_im[i + 1]);
    EXPECT_GT(f.zero_im[1], f.zero_im[2]);
    EXPECT_GT(f.zero_im[2], 0);
}

// A Chebyshev filter has no finite transmission zero: nothing about zeros is logged
// and the zero arrays keep what they held.
TEST_F(PipelineTest, ChebyshevComputesNoZeros)
{
    TFilter& f = set_filter(st, 1, 6, 0, 6);
    f.zero_re[1] = 42;
    compute_filter(st, ui, 1, f);
    EXPECT_EQ(ui.log.back(), "- E(s) calculado");
    EXPECT_EQ(f.P.degree, 0);
    EXPECT_EQ(f.zero_re[1], 42);
}

TEST_F(PipelineTest, InterruptionInTheSecondFilterOfThree)
{
    TFilter& f1 = set_filter(st, 1, 3, 3, 3);  // Butterworth: no extreme, converges at once
    TFilter& f2 = set_filter(st, 2, 5, 1, 1);
    TFilter& f3 = set_filter(st, 3, 7, 1, 1);
    st.table.nfil = 3;
    f3.pole_re[1] = 42;
    const TPoly X3 = f3.X;
    st.params.tolo = -1;  // the second filter never converges
    ui.yes_no("Interromper?", true);
    Calcular1Click(st, ui);

    EXPECT_EQ(f1.E.degree, 3);
    EXPECT_LT(f1.pole_re[1], 0);
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(f2.X.coef[i], initial_char_poly(5, 1).coef[i]) << i;
        EXPECT_EQ(f2.Y.coef[i], initial_char_poly(5, 1).coef[i]) << i;
    }
    EXPECT_EQ(f3.pole_re[1], 42);
    EXPECT_EQ(f3.X.coef, X3.coef);
    EXPECT_EQ(ui.log.back(), "Cálculo interrompido");
    EXPECT_EQ(ui.log[ui.log.size() - 2], "Problemas de convergência na otimização");
    EXPECT_FALSE(st.table.computed);
    EXPECT_FALSE(menu_enabled());

    // The recompute command does nothing on a table that is not computed.
    const std::size_t lines = ui.log.size();
    Recalcular1Click(st, ui);
    EXPECT_EQ(ui.log.size(), lines);
}

TEST_F(PipelineTest, RecomputePromptRepeatsUntilValid)
{
    for (int i = 1; i <= 5; ++i)
        set_filter(st, i, i, i % 2, i % 2 ? 1 : 2);
    st.table.nfil = 5;
    Calcular1Click(st, ui);
    ASSERT_TRUE(st.table.computed);
    const std::string prompt = "Recalcular qual filtro dos 5?";
    ui.integer(prompt, 0).integer(prompt, -2).integer(prompt, 6).integer(prompt, 3);
    const std::size_t mark = ui.log.size();
    Recalcular1Click(st, ui);
    EXPECT_EQ(ui.pending(), 0u);
    EXPECT_EQ(ui.proposed_ints, (std::vector<std::int32_t>{1, 0, -2, 6}));
    EXPECT_EQ(ui.log[mark], "Filtro no. 3");
    EXPECT_EQ(ui.log.back(), "- Zeros calculados");
    EXPECT_FALSE(st.choose_zero_order);
}

TEST_F(PipelineTest, RecomputeCancelledComputesNothing)
{
    set_filter(st, 1, 5, 1, 1);
    st.table.nfil = 1;
    Calcular1Click(st, ui);
    const std::size_t mark = ui.log.size();
    ui.cancel("Recalcular qual filtro dos 1?");
    Recalcular1Click(st, ui);
    EXPECT_EQ(ui.pending(), 0u);
    EXPECT_EQ(ui.log.size(), mark);
    EXPECT_TRUE(st.table.computed);
}

// A table emptied after a computation (a specification file of no filter) is not
// computed, and enables nothing.
TEST_F(PipelineTest, EmptyTableIsNotComputed)
{
    st.table.computed = true;
    st.table.nfil = 0;
    Calcular1Click(st, ui);
    EXPECT_EQ(ui.log, std::vector<std::string>{"* Não há filtros a calcular"});
    EXPECT_FALSE(st.table.computed);
    EXPECT_FALSE(menu_enabled());
}

// Unlike the table command, an interrupted recomputation keeps the partly
// optimised X and Y, leaves the table computed and logs nothing more.
TEST_F(PipelineTest, InterruptedRecomputeKeepsItsPolynomials)
{
    set_filter(st, 1, 5, 1, 1);
    st.table.nfil = 1;
    Calcular1Click(st, ui);
    const TPoly X = st.table.filters[1].X;
    st.params.tolo = -1;
    ui.integer("", 1).yes_no("Interromper?", true);
    Recalcular1Click(st, ui);
    EXPECT_TRUE(st.interrupted);
    EXPECT_TRUE(st.table.computed);
    EXPECT_EQ(ui.log.back(), "Problemas de convergência na otimização");
    EXPECT_NE(st.table.filters[1].X.coef, initial_char_poly(5, 1).coef);
    EXPECT_NEAR(st.table.filters[1].X.coef[5], X.coef[5], 1e-9);
}

// Zero or negative attenuations give epsilon or alfa that are no numbers.
TEST_F(PipelineTest, InvalidAttenuationsStopTheFilter)
{
    TFilter& f = set_filter(st, 1, 3, 1, 1, 0, 40);
    compute_filter(st, ui, 1, f);
    EXPECT_TRUE(st.interrupted);
    EXPECT_EQ(ui.log.back(), "* Atenuações inválidas: Amax e Amin devem ser positivas");
}

// Filters on which the root finders used to stop or ask: symmetric roots that
// Newton's start never leaves (Butterworth 8, Chebyshev 6 at 0.5 dB), clustered
// roots of E(s)E(−s) (Chebyshev 16 at 0.5 dB, Cauer 12), Bairstow stalling at
// 3.4e-12 (Cauer 15, 100 dB) and diverging (Cauer 17, 100 dB).
TEST_F(PipelineTest, FiltersThatNeededTheMendsComputeWithoutQuestion)
{
    struct Case {
        int n, px, py;
        extended Amax, Amin;
    };
    const Case cases[] = {{8, 8, 8, 1, 40},   {11, 11, 11, 1, 40}, {6, 0, 6, 0.5L, 40},
                          {16, 0, 16, 0.5L, 40}, {12, 0, 2, 1, 40}, {15, 1, 1, 1, 100},
                          {17, 1, 1, 1, 100}, {40, 40, 40, 1, 40}};
    for (const Case& c : cases) {
        TFilter& f = set_filter(st, 1, c.n, c.px, c.py, c.Amax, c.Amin);
        const std::size_t mark = ui.log.size();
        compute_filter(st, ui, 1, f);
        EXPECT_FALSE(st.interrupted) << "n=" << c.n << " px=" << c.px << " py=" << c.py;
        for (const std::string& line : ui.log_from(mark))
            EXPECT_NE(line.rfind("* ", 0), 0u) << "n=" << c.n << " px=" << c.px << ": " << line;
    }
}

// Extreme zero counts at low and top orders: nothing is written past an array
// (the sanitizer build checks) and no result holds a NaN or an infinity, whether
// the filter computes or stops. Every order is in the long tests.
TEST(PipelineLimits, ExtremeZeroCountsStayFiniteAndInTheirArrays)
{
    TState st;
    st.params.salvarladder = false;
    st.params.salvarsem = false;
    TStoppingUI ui;
    struct Spec {
        int n, px, py;
    };
    std::vector<Spec> specs;
    for (int n = 1; n <= 6; ++n) {
        const int pmin = n % 2;
        const int ymin = n % 2 ? 1 : std::min(2, n);
        for (Spec s : {Spec{n, pmin, ymin}, Spec{n, pmin, n}, Spec{n, n, ymin}, Spec{n, n, n}})
            specs.push_back(s);
    }
    for (Spec s : {Spec{40, 40, 40}, Spec{40, 0, 0}, Spec{39, 37, 1}})
        specs.push_back(s);
    for (const Spec& s : specs) {
        TFilter& f = set_filter(st, 1, s.n, s.px, s.py);
        try {
            compute_filter(st, ui, 1, f);
        } catch (const TEndProgram&) {
        }
        const std::string name = "n=" + std::to_string(s.n) + " px=" + std::to_string(s.px) +
                                 " py=" + std::to_string(s.py);
        for (const TPoly* p : {&f.X, &f.Y, &f.F, &f.P, &f.E})
            EXPECT_TRUE(finite(*p)) << name;
        for (int i = 0; i <= max_order; ++i) {
            EXPECT_TRUE(std::isfinite(f.pole_re[i]) && std::isfinite(f.pole_im[i])) << name;
            EXPECT_TRUE(std::isfinite(f.zero_re[i]) && std::isfinite(f.zero_im[i])) << name;
        }
        for (int k = 0; k <= max_extremes; ++k)
            EXPECT_TRUE(std::isfinite(f.wx[k]) && std::isfinite(f.wy[k])) << name;
    }
}

namespace {

// A table edited in the specification window, computed, then changed there.
struct ChangedTableTest : PipelineTest {
    TSpecWindow w{st, ui};

    ChangedTableTest()
    {
        w.NEnfil = 2;
        w.Button1Click();  // orders 1 and 2
        w.BterminarClick();
        Calcular1Click(st, ui);
    }
};

}  // namespace

// A filter whose specification changed after its verification, or that failed
// it, would be computed from another specification's epsilon, alfa and start:
// the table is not computed until it is verified, and the filters are named.
TEST_F(ChangedTableTest, UnverifiedFiltersStopTheComputation)
{
    ASSERT_TRUE(st.table.computed);
    w.NEn = 41;  // filter 1, stored by the verification, which fails
    w.BterminarClick();
    ASSERT_EQ(ui.log.back(), "Ordem inválida para o filtro #1");
    std::size_t mark = ui.log.size();
    Calcular1Click(st, ui);
    EXPECT_EQ(ui.log_from(mark),
              (std::vector<std::string>{"* Filtros com especificação não verificada: 1; verifique a tabela antes de calcular",
                                        "Cálculo não feito"}));
    EXPECT_EQ(st.table.filters[1].n, 41);
    ui.integer("Recalcular qual filtro dos 2?", 1);
    mark = ui.log.size();
    Recalcular1Click(st, ui);
    EXPECT_EQ(ui.log_from(mark), (std::vector<std::string>{"* Filtro 1 com especificação não verificada; "
                                                            "verifique a tabela antes de calcular"}));

    // Mended, and a filter added by "Mais um" that was never verified: verified,
    // the table computes.
    w.NEn = 3;
    w.BproximoClick();
    w.Button2Click();
    mark = ui.log.size();
    Calcular1Click(st, ui);
    EXPECT_EQ(ui.log_from(mark)[0], "* Filtros com especificação não verificada: 1, 3; verifique a tabela antes de calcular");
    w.BterminarClick();
    Calcular1Click(st, ui);
    EXPECT_EQ(ui.log.back(), "Cálculo completo");
    EXPECT_EQ(st.table.filters[3].E.degree, 5);
}

// A filter whose specification changed since the computation (Mais um,
// Inicializar tabela, an edit) has no results: the listing, the whole table and
// the plots say so instead of showing what belongs to another specification.
TEST_F(ChangedTableTest, ChangedFiltersHaveNoResults)
{
    TTempDir dir;
    const auto whole_table = [&] {
        ui.save_file(dir.file("t.txt"));
        Salvar2Click(st, ui);
        return read_bytes(dir.file("t.txt"));
    };
    ASSERT_TRUE(st.table.computed);
    // The file is in Windows-1252: its ASCII words are looked for.
    EXPECT_NE(whole_table().find("mios E(s)"), std::string::npos);
    const std::uint64_t revision = st.table.revision;

    w.Button2Click();  // filter 3, order 5; the table stays computed
    EXPECT_TRUE(st.table.computed);
    EXPECT_GT(st.table.revision, revision);
    EXPECT_TRUE(has_results(st.table, 2));
    EXPECT_FALSE(has_results(st.table, 3));
    ui.integer("Número do filtro:", 3);
    std::size_t mark = ui.log.size();
    Listarsalvar1Click(st, ui);
    EXPECT_EQ(ui.log_from(mark).at(0), "Filtro no. 3:");
    EXPECT_EQ(ui.log.back(), no_results_line(3));
    mark = ui.log.size();
    const std::string text = whole_table();
    EXPECT_EQ(text.find("mios E(s)"), std::string::npos);
    EXPECT_NE(text.find("calculada. Apenas cabe"), std::string::npos);
    EXPECT_EQ(ui.log_from(mark).at(1), "* Filtros sem resultados: 3 (a especificação mudou depois do cálculo); "
                                       "apenas o cabeçalho foi escrito");

    // An edit stored by moving on; "Inicializar tabela" changes them all.
    w.BanteriorClick();  // stores filter 3 unchanged
    EXPECT_TRUE(has_results(st.table, 2));
    w.NEAmax = 0.5L;
    w.BanteriorClick();  // filter 2 gets Amax 0.5
    EXPECT_FALSE(has_results(st.table, 2));
    EXPECT_TRUE(has_results(st.table, 1));
    w.NEnfil = 2;
    w.Button1Click();
    EXPECT_FALSE(has_results(st.table, 1));
    EXPECT_EQ(filters_where(st.table, &TFilter::unverified), (std::vector<int>{1, 2}));
}
