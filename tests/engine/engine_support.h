#pragma once
// Filters, polynomials and computations for the engine's tests.

#include <cmath>
#include <complex>
#include <initializer_list>

#include "engine/computation.h"
#include "engine/poly.h"
#include "model/state.h"
#include "specs/extremes.h"
#include "support/make_poly.h"

// The tests' own complex numbers, independent of the program's.
using TRefComplex = std::complex<extended>;
using TRoots = TRootsOf<extended>;

// Filter i of the table as the verification leaves it: epsilon, alfa, the initial
// X and Y, extremes for maximum selectivity, and extreme frequencies at 1.
inline TFilter& set_filter(TState& st, int i, int n, int px, int py, extended Amax = 1,
                           extended Amin = 40)
{
    TFilter& f = st.table.filters[i];
    f = TFilter{};
    f.n = n;
    f.px = px;
    f.py = py;
    f.Amax = Amax;
    f.Amin = Amin;
    compute_epsilon_alfa(f);
    f.X = initial_char_poly(n, px);
    f.Y = initial_char_poly(n, py);
    init_extremes(n, px, f.fx);
    init_extremes(n, py, f.fy);
    init_extreme_freqs(n, px, f.wx);
    init_extreme_freqs(n, py, f.wy);
    return f;
}

// cte·Σ coef[i]·s^i at a complex s.
inline TRefComplex value_at(const TPoly& p, TRefComplex s)
{
    TRefComplex v = 0;
    for (int i = p.degree; i >= 0; --i)
        v = v * s + p.coef[i];
    return p.cte * v;
}

inline TRefComplex root(const TRoots& r, int i)
{
    return {r.root_re[i], r.root_im[i]};
}

// One of the engine's stages run on a stored filter: the filter in the working
// type, and its results stored back.
template <class Stage>
void on_filter(TComputation<extended>&, TFilter& f, Stage stage)
{
    TFilterOf<extended> work = working_filter<extended>(f);
    stage(work);
    store_results(work, f);
}
