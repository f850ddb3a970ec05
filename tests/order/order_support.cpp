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

std::complex<extended> at_jw(const TPoly& p, extended w)
{
    std::complex<extended> v(0);
    const std::complex<extended> s(0, w);
    for (int i = p.degree; i >= 0; --i)
        v = v * s + p.coef[i];
    return v * p.cte;
}

}  // namespace

extended computed_attenuation(const TFilter& f, extended w)
{
    return 10 * std::log10(std::norm(at_jw(f.E, w)) / std::norm(at_jw(f.P, w)));
}

TFilter computed_filter(int n, int px, int py, extended Amax, extended Amin)
{
    auto st = std::make_unique<TState>();
    st->params.salvarladder = false;
    st->params.salvarsem = false;
    TFilterSpec spec{n, px, py, Amax, Amin, {}, {}};
    init_extremes(n, px, spec.fx);
    init_extremes(n, py, spec.fy);
    store_specifications(st->table, {spec});
    TScriptedUI ui;
    Calcular1Click(*st, ui);
    return st->table.filters[1];
}
