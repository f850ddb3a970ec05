#include "engine/computation.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "numeric/real.h"
#include "numeric/wide.h"

template <class R>
TTolerances<R> tolerances_at_width(const TParams& params, bool wide_pass)
{
    TTolerances<R> t;
    t.tolp = R(params.tolp);
    t.tolm_stored = R(params.tolm);
    if (!wide_pass) {
        t.tolo = R(params.tolo);
        t.tolr = R(params.tolr);
        t.tolm = R(params.tolm);
        t.told = R(params.told);
        t.toln = R(params.toln);
        return t;
    }
    using std::sqrt;
    const R ratio = real_epsilon<R>() / R(real_epsilon<extended>());
    // The default tolo gives a hundredth of extended's epsilon; another one, in proportion.
    t.tolo = R(params.tolo) / R(TParams{}.tolo) * R(real_epsilon<extended>()) / 100;
    t.tolp = R(params.tolp) * ratio;
    t.tolr = R(params.tolr) * ratio;
    t.tolm = R(params.tolm) * ratio;
    t.told = R(params.told) * sqrt(ratio);
    t.toln = R(params.toln) * ratio;
    return t;
}


template <class R>
TFilterOf<R> working_filter(const TFilter& f)
{
    TFilterOf<R> w;
    w.n = f.n;
    w.px = f.px;
    w.py = f.py;
    if constexpr (std::is_same_v<R, extended>) {
        w.epsilon = f.epsilon;
        w.alfa = f.alfa;
    } else {
        using std::pow;
        using std::sqrt;
        w.epsilon = sqrt(pow(R(10), R(f.Amax) / 10) - 1);
        w.alfa = sqrt(sqrt(pow(R(10), R(f.Amin) / 10) - 1) / w.epsilon);
    }
    w.fx = array_cast<R>(f.fx);
    w.fy = array_cast<R>(f.fy);
    w.wx = array_cast<R>(f.wx);
    w.wy = array_cast<R>(f.wy);
    w.X = poly_cast<R>(f.X);
    w.Y = poly_cast<R>(f.Y);
    w.P = poly_cast<R>(f.P);
    w.F = poly_cast<R>(f.F);
    w.E = poly_cast<R>(f.E);
    w.pole_re = array_cast<R>(f.pole_re);
    w.pole_im = array_cast<R>(f.pole_im);
    w.zero_re = array_cast<R>(f.zero_re);
    w.zero_im = array_cast<R>(f.zero_im);
    return w;
}

template <class R>
void store_results(const TFilterOf<R>& work, TFilter& f)
{
    f.wx = rounded<extended>(work.wx);
    f.wy = rounded<extended>(work.wy);
    f.X = rounded(work.X);
    f.Y = rounded(work.Y);
    f.P = rounded(work.P);
    f.F = rounded(work.F);
    f.E = rounded(work.E);
    f.pole_re = rounded<extended>(work.pole_re);
    f.pole_im = rounded<extended>(work.pole_im);
    f.zero_re = rounded<extended>(work.zero_re);
    f.zero_im = rounded<extended>(work.zero_im);
}

template TFilterOf<extended> working_filter<extended>(const TFilter&);
template TFilterOf<wide> working_filter<wide>(const TFilter&);
template void store_results(const TFilterOf<extended>&, TFilter&);
template void store_results(const TFilterOf<wide>&, TFilter&);
template TTolerances<extended> tolerances_at_width<extended>(const TParams&, bool);
template TTolerances<wide> tolerances_at_width<wide>(const TParams&, bool);
