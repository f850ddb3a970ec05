// Every order the program accepts, in every family: the long checks, run on
// demand (`ctest -L long`); a representative few run with every build.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_support.h"
#include "support/scripted_ui.h"
#include "support/stopping_ui.h"
#include "table/accuracy_support.h"
#include "table/compute.h"

// Nothing is written past an array (the sanitizer build checks) and no result
// holds a NaN or an infinity, whether the filter computes or stops.
TEST(EveryOrder, StaysFiniteAndInItsArrays)
{
    TState st;
    st.params.salvarladder = false;
    st.params.salvarsem = false;
    TStoppingUI ui;
    struct Spec {
        int n, px, py;
    };
    std::vector<Spec> specs;
    for (int n = 1; n <= max_order; ++n) {
        const int pmin = n % 2;
        const int ymin = n % 2 ? 1 : std::min(2, n);
        for (Spec s : {Spec{n, pmin, ymin}, Spec{n, pmin, n}, Spec{n, n, ymin}, Spec{n, n, n}})
            specs.push_back(s);
    }
    for (Spec s : {Spec{40, 20, 20}, Spec{40, 0, 0}, Spec{40, 2, 38}, Spec{39, 37, 1}, Spec{39, 19, 21}})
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

// Even Cauer filters and approximations between the classical ones at every
// order from 14, where extended no longer suffices: the attenuation at every
// extreme as asked (to 5e-9 dB, what the computation checks in extended), no
// ripple beyond it, Feldtkeller's relation, and the
// realised ladder's and lattices' response, evaluated wide.
TEST(EveryOrder, PhysicsOfApproximationsWithoutClosedForm)
{
    using namespace accuracy;
    TParams params;
    params.norm = false;  // the extremes stay at wx and 1/wy
    params.salvarlattice = true;
    std::vector<TCase> cases;
    for (int n = 14; n <= max_order; ++n) {
        const int pmin = n % 2;
        if (n % 2 == 0)
            cases.push_back({"even Cauer", n, 0, 2, 0.1L, 60});
        const int px = pmin + 2 * ((n - pmin) / 6), py = (n % 2 ? 1 : 2) + 2 * ((n - 2) / 8);
        cases.push_back({"between", n, px, py, 0.5L, 60});
    }
    for (const TCase& c : cases) {
        const std::string name = c.family + " n=" + std::to_string(c.n) + " px=" +
                                 std::to_string(c.px) + " py=" + std::to_string(c.py);
        const TWidthScope width(60);
        std::vector<std::string> log;
        const TFilter f = computed(c, params, log);
        for (const std::string& line : log)
            EXPECT_NE(line.rfind("* ", 0), 0u) << name << ": " << line;
        EXPECT_LT(extreme_error_db(f), W(5E-9L)) << name << " (" << f.digits << " digits)";
        EXPECT_LT(ripple_excess_db(f), W(5E-9L)) << name;
        EXPECT_LT(feldtkeller_error(f, params), W(1E-12L)) << name;
        EXPECT_LT(ladder_error(f), W(1E-6L)) << name;
        EXPECT_LT(lattice_error(f, params.expandirz), W(1E-6L)) << name;
    }
}

// The table "Inicializar tabela" makes with 40 filters and default parameters:
// every filter computed, no question, no warning but the order-1 lattice that
// does not exist.
TEST(EveryOrder, DefaultTableOfFortyFilters)
{
    TState st;
    TScriptedUI ui;  // any question fails the test
    for (int n = 1; n <= max_order; ++n)
        set_filter(st, n, n, n % 2, n % 2 ? 1 : 2, 1, 40);
    st.table.nfil = max_order;
    Calcular1Click(st, ui);
    EXPECT_TRUE(st.table.computed);
    std::vector<std::string> warnings;
    for (const std::string& line : ui.log)
        if (line.rfind("* ", 0) == 0)
            warnings.push_back(line);
    EXPECT_EQ(warnings, (std::vector<std::string>{"* Não implementada lattice de ordem 1",
                                                  "* Resumo: rede não realizada em 1 filtro: 1"}));
}

// The steepest Cauer filters of order 39 once refused a zero "com elementos
// positivos" that more digits create: realised with no warning, every element
// within 1e-15 of a ladder synthesised here from the closed form.
TEST(EveryOrder, SteepCauer39Realised)
{
    struct Case {
        extended Amax, Amin;
    };
    TParams params;
    params.salvarsem = false;
    for (const Case c : {Case{0.01L, 200}, Case{0.001L, 250}}) {
        const accuracy::TCase spec{"Cauer", 39, 1, 1, c.Amax, c.Amin};
        const std::string name = "Cauer 39 " + std::to_string(static_cast<double>(c.Amax)) + "/" +
                                 std::to_string(static_cast<int>(c.Amin));
        const TWidthScope width(60);
        std::vector<std::string> log;
        const TFilter f = accuracy::computed(spec, params, log);
        for (const std::string& line : log)
            EXPECT_NE(line.rfind("* ", 0), 0u) << name << ": " << line;
        accuracy::W remainder;
        const auto sections = accuracy::cauer_elements(39, c.Amax, c.Amin, 240, remainder);
        EXPECT_LT(remainder, accuracy::W(1E-30L)) << name;
        EXPECT_LT(accuracy::ladder_section_error(f, sections), accuracy::W(1E-15L)) << name;
    }
}
