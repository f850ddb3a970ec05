#pragma once
// Roots of a real polynomial by Newton's method in complex arithmetic, with
// deflation and detection of multiple roots.

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/computation.h"
#include "numeric/complex.h"
#include "numeric/polish.h"
#include "numeric/real.h"

// All roots of P by Newton's method with deflation, at indices 1..degree; a root
// of multiplicity r takes r consecutive indices. use_told selects told (else tolm)
// as the derivative's tolerance for a multiple root. When no start converges the
// width is widened (automatic pass) or the user is asked; "Sim" to ending the
// program throws TEndProgram.
template <class R>
TRootsOf<R> find_roots(TComputation<R>& c, const TPolyOf<R>& P, bool use_told);
// The same for complex coefficients (cte left out, as above).
template <class R>
TRootsOf<R> find_roots(TComputation<R>& c, const TPolyOf<TComplexOf<R>>& P, bool use_told);

// The roots r[1..n] of P, as find_roots leaves them, refined on P itself by the
// Aberth-Ehrlich iteration: a root found on a deflated polynomial carries the
// rounding of every deflation before it. Returns the estimate of the roots'
// error: the largest Newton correction left at a root, relative to it, once the
// polish has come down to the noise of the evaluation (1 for a root that does
// not settle).
template <class R>
R polish_roots(TRootsOf<R>& r, int n, const TPolyOf<R>& P);

// A polish that stalls has settled when its corrections have come below this,
// relative to the roots. In extended, 1e-8: the noise of the evaluation stops
// it there for the filters that need more digits, and they find out at once.
// At a wider width it follows the width's epsilon, as 1e-8·√(ε/ε_extended), but
// not below extended's rounding, to which the results are stored: a stall above
// that is crowded roots converging slowly from the roots of the expanded
// coefficients (Cauer 33 at 160 digits slows at 6e-10 for a few iterations and
// settles to 1e-88 some fifteen later), and accepting it only failed the pass.
template <class R>
R polish_settled()
{
    using std::max;
    using std::sqrt;
    const R stored(std::numeric_limits<extended>::epsilon());
    return max(R(R(1E-8L) * sqrt(real_epsilon<R>() / stored)), stored);
}

// The roots r[1..n] refined together by the Aberth–Ehrlich iteration on the
// function whose Newton correction newton_ratio gives. Returns the estimate of
// their error: the largest correction left at a root, relative to it, once the
// polish has come down to the noise of the evaluation (1 for a root that does
// not settle, which keeps its start).
template <class R, class Ratio>
R polish_roots_on(TRootsOf<R>& r, int n, int iterations, Ratio newton_ratio)
{
    using std::isfinite;
    using std::max;
    std::vector<TComplexOf<R>> z;
    for (int k = 1; k <= n; ++k)
        z.emplace_back(r.root_re[k], r.root_im[k]);
    separate_equal_starts(z);
    // Wider than extended, a root stalled at the noise of the width is left there.
    const std::vector<bool> settled =
        aberth_polish(z, iterations, polish_settled<R>(), newton_ratio, !std::is_same_v<R, extended>);
    R worst(0);
    for (int k = 1; k <= n; ++k) {
        if (!settled[k - 1]) {
            worst = R(1);
            continue;
        }
        r.root_re[k] = z[k - 1].re;
        r.root_im[k] = z[k - 1].im;
        const R error = magnitude(newton_ratio(z[k - 1])) / max(magnitude(z[k - 1]), real_epsilon<R>());
        worst = max(worst, isfinite(error) ? error : R(1));
    }
    return worst;
}
