/*
 * Helpers for the order tests. computed_filter puts one filter (n, px, py, Amax, Amin) into a
 * fresh state's table and computes it as the table does. computed_attenuation then evaluates that
 * filter's loss at a frequency from its stored roots rather than from its coefficients.
 */
#include "order/order_support.h"

#include <cmath>
#include <complex>
#include <memory>

#include "model/state.h"
#include "specs/extremes.h"
#include "specs/spec_file.h"
#include "support/scripted_ui.h"
#include "table/compute.h"

namespace {

// c·Π(jw − r_i) over the roots stored (the factored form keeps its accuracy
// beside the band edge of selective filters, where the coefficients' does not).
std::complex<extended> factored_at_jw(const TPoly& p, const TOrderArray& re, const TOrderArray& im, extended w)
{
    // The product starts from the constant times the leading coefficient, so the roots alone set
    // the shape.
    std::complex<extended> v(p.cte * p.coef[p.degree]);
    const std::complex<extended> s(0, w);
    // Roots are stored from index 1 to degree.
    for (int i = 1; i <= p.degree; ++i)
        v *= s - std::complex<extended>(re[i], im[i]);
    return v;
}

}  // namespace

extended computed_attenuation(const TFilter& f, extended w)
{
    const std::complex<extended> e = factored_at_jw(f.E, f.pole_re, f.pole_im, w);
    const std::complex<extended> p = factored_at_jw(f.P, f.zero_re, f.zero_im, w);
    // std::norm is |z|², so this is already the dB of the power ratio; |E|²/|P|² = 10 gives 10 dB.
    return 10 * std::log10(std::norm(e) / std::norm(p));
}

TFilter computed_filter(int n, int px, int py, extended Amax, extended Amin)
{
    auto st = std::make_unique<TState>();
    st->params.salvarladder = false;
    st->params.salvarsem = false;
    TFilterSpec spec{n, px, py, Amax, Amin, {}, {}};
    // Fill each spec's extremes for its px and py before the table stores it.
    init_extremes(n, px, spec.fx);
    init_extremes(n, py, spec.fy);
    store_specifications(st->table, {spec});
    TScriptedUI ui;
    Calcular1Click(*st, ui);
    // Table filters are indexed from 1, so the one stored filter is filters[1].
    return st->table.filters[1];
}
