#include "engine/pipeline.h"

#include <cmath>

#include "engine/optimise.h"
#include "engine/poly.h"
#include "engine/roots.h"
#include "engine/transfer.h"
#include "model/text_forms.h"
#include "specs/extremes.h"
#include "synthesis/ladder.h"
#include "synthesis/lattice.h"
#include "synthesis/outcome.h"

namespace {

// Root arrays to a filter's 40 entries.
void copy_roots(const TRoots& r, TOrderArray& re, TOrderArray& im)
{
    for (int i = 0; i <= max_order; ++i) {
        re[i] = r.root_re[i];
        im[i] = r.root_im[i];
    }
}

// epsilon and alfa come from Amax and Amin at the verification, which accepts any
// attenuations: zero or negative ones give no filter, and would reach every
// result as infinities.
bool attenuations_valid(TUserInterface& ui, const TFilter& filter)
{
    if (std::isfinite(filter.epsilon) && filter.epsilon > 0 && std::isfinite(filter.alfa) &&
        filter.alfa > 0)
        return true;
    ui.log_line("* Atenuações inválidas: Amax e Amin devem ser positivas");
    return false;
}

void synthesise(TState& st, TUserInterface& ui, TFilter& filter)
{
    const TParams& par = st.params;
    filter.outcome = TFilterOutcome{};
    if (par.salvarladder) {
        ladder_synthesis(st, ui, filter);
        settle_ladder(filter, st.interrupted);
        st.interrupted = false;
    }
    if (par.salvarlattice || par.salvarcom || par.salvarsem) {
        lattice_synthesis(st, ui, filter);
        settle_lattices(filter, st.interrupted);
        st.interrupted = false;
    }
}

// A table without filters has nothing to compute, and is not a computed table.
bool has_filters(TFilterTable& table, TUserInterface& ui)
{
    if (table.nfil >= 1)
        return true;
    table.computed = false;
    ui.log_line("* Não há filtros a calcular");
    return false;
}

}  // namespace

void compute_filter(TState& st, TUserInterface& ui, int i, TFilter& filter)
{
    st.interrupted = false;
    ui.log_line("Filtro no. " + fmt_int(i));
    st.bairstow_tol = st.params.tolr;
    ui.log_line("Otimizando X(w) e Y(w)");
    if (!attenuations_valid(ui, filter)) {
        st.interrupted = true;
        return;
    }
    optimise_filter(st, ui, filter);
    if (st.interrupted)
        return;
    ui.log_line("- X(w) e Y(w) calculados");

    derive_f_and_p(st, ui, filter);

    ui.log_line("Calculando polos e E(s)");
    poles_and_e(st, ui, filter.F, filter.P, filter.E);
    sort_roots(st.roots, st.stack.acc_x.degree, false);
    copy_roots(st.roots, filter.pole_re, filter.pole_im);

    if (filter.P.degree > 0) {
        st.stack.acc_x = filter.P;
        ui.log_line("Calculando zeros");
        find_roots(st, ui, true);
        // Descending imaginary part: the zeros on the positive jw axis first, highest first.
        sort_roots(st.roots, st.stack.acc_x.degree, false);
        copy_roots(st.roots, filter.zero_re, filter.zero_im);
        ui.log_line("- Zeros calculados");
    }

    synthesise(st, ui, filter);
}

void Calcular1Click(TState& st, TUserInterface& ui)
{
    TFilterTable& table = st.table;
    if (!has_filters(table, ui))
        return;
    if (!table.computed) {
        // The first cycle of each filter compares its extremes with these.
        for (int i = 1; i <= table.nfil; ++i) {
            TFilter& f = table.filters[i];
            init_extreme_freqs(f.n, f.px, f.wx);
            init_extreme_freqs(f.n, f.py, f.wy);
        }
    }
    st.interrupted = false;
    for (int i = 1; i <= table.nfil; ++i) {
        if (!st.interrupted && ui.keep_alive())
            st.interrupted = true;  // stopped by the user between two filters
        if (st.interrupted)
            continue;
        TFilter& f = table.filters[i];
        ui.show_progress("Filtro " + fmt_int(i) + " de " + fmt_int(table.nfil));
        compute_filter(st, ui, i, f);
        if (st.interrupted) {
            // A partly optimised X and Y would start the next computation off the optimum.
            f.X = initial_char_poly(f.n, f.px);
            f.Y = initial_char_poly(f.n, f.py);
        }
    }
    table.computed = !st.interrupted;
    log_outcome_summary(ui, table, 1, table.nfil);
    if (table.computed) {
        st.menu.enable_results();
        ui.log_line("Cálculo completo");
    } else {
        ui.log_line("Cálculo interrompido");
    }
}

void Recalcular1Click(TState& st, TUserInterface& ui)
{
    const int nfil = st.table.nfil;
    if (!st.table.computed || nfil < 1)  // with no filter no answer would end the prompt
        return;
    std::int32_t k = 1;
    if (!ui.ask_int_or_cancel("Recalcular qual filtro dos " + fmt_int(nfil) + "?", k, 1, nfil))
        return;
    st.interrupted = false;
    // Cleared however the computation ends, the end of the program included.
    struct TChooseZeroOrder {
        bool& flag;
        explicit TChooseZeroOrder(bool& f) : flag(f) { flag = true; }
        ~TChooseZeroOrder() { flag = false; }
    } choosing(st.choose_zero_order);
    compute_filter(st, ui, k, st.table.filters[k]);
    log_outcome_summary(ui, st.table, k, k);
}
