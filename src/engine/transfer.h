#pragma once
// From the optimised X(w) and Y(w) to the polynomials in s of the approximation:
// K(s) = F(s)/P(s) with K(jw) = epsilon·alfa·X(w)/Yr(w), and E(s) from the
// Feldtkeller relation E(s)E(−s) = F(s)F(−s) + P(s)P(−s).

#include <functional>
#include <vector>

#include "engine/computation.h"
#include "numeric/complex.h"

// F and P, and the passband edge K was normalised by (1 without normalisation).
template <class R>
struct TFAndPOf {
    TPolyOf<R> F, P;
    R band_edge = R(1);
};

// K(jw) = epsilon·alfa·X(w)/Yr(w), Yr(w) = w^n·Y(1/w), written as F(s)/P(s) with
// s = jw: monic F and P, the whole scale in P's constant. Normalised to a
// passband edge of 1 rad/s when params.norm is set; F's constant negated when
// params.fnegativo is set. Nothing is made when the stage stops.
template <class R>
TFAndPOf<R> derive_f_and_p(TComputation<R>& c, const TPolyOf<R>& X, const TPolyOf<R>& Y,
                           const R& epsilon, const R& alfa);

// The passband edge wp, where alfa·X(w) = Yr(w), by Newton's method from w = 1,
// and both polynomials scaled in place to K(j·w·wp), so that the edge falls at
// w = 1. Returns wp (1, with the polynomials unchanged, when no edge is found).
template <class R>
R normalise_band_edge(TComputation<R>& c, TPolyOf<R>& alfa_X, TPolyOf<R>& Yr);

// In place: a polynomial in w of one parity becomes the real polynomial in s = jw
// (up to a factor j for odd ones), with a positive leading coefficient and |cte|.
template <class R>
void poly_w_to_s(TPolyOf<R>& P);

// P(s)·P(−s) as a polynomial in u = s², of P's degree, cte P.cte².
template <class R>
TPolyOf<R> poly_mirror_product(const TPolyOf<R>& P);

// The poles (roots 1..n, ascending real part, conjugate pairs exact) and E(s).
template <class R>
struct TPolesOf {
    TRootsOf<R> poles;
    TPolyOf<R> E;
    R rounding = R(0);  // the estimate of the poles' error, relative
};

// Newton's correction h(u)/h′(u) of E(s)E(−s) = h(u), u = s², in a form that
// holds the poles better than F's and P's coefficients do.
template <class R>
using TFeldtkellerRatioOf = std::function<TComplexOf<R>(const TComplexOf<R>&)>;

// The n roots u of E(s)E(−s) = F(s)F(−s) + P(s)P(−s) in u = s², each giving the
// pole −√u of the left half plane, and E(s) = k·Π(s − pole), |k|² = |F|² + |P|²
// at infinity. `start`, when given, holds approximations of the poles (from a
// narrower width): they are polished, and the roots are searched afresh only
// when that does not bring them to the accuracy asked. The polish is made on
// `product_form` when given, and otherwise on F and P, whose coefficients may
// hold the roots only roughly. Poles polished on a product form that the width
// does not hold to that accuracy are kept, E unchecked, for the caller to refine
// wider; others ask for more digits. Without `polish` the starts (or the roots
// as the search leaves them) are taken as they are, E unchecked, for a caller
// that refines them itself at a wider width and checks them there (and logs
// them then).
template <class R>
TPolesOf<R> poles_and_e(TComputation<R>& c, const TPolyOf<R>& F, const TPolyOf<R>& P,
                        const std::vector<TComplexOf<R>>& start = {},
                        const TFeldtkellerRatioOf<R>& product_form = {}, bool polish = true);

// Poles found in extended, refined by Newton's steps on the Feldtkeller relation
// at 40 digits from F and P as they are, and E expanded again from them: where
// the rounding of the extended evaluation leaves the poles some 1e-13 off, which
// the response shows near the band edge, while F and P themselves are right.
// The zeros of P are refined on P likewise.
void refine_poles_wider(TComputation<extended>& c, TFilterOf<extended>& work);

// k·Π(s − pole_i) over poles 1..n, its real part: the imaginary parts of a
// product over conjugate pairs are rounding, and checked to be so.
template <class R>
TPolyOf<R> e_from_poles(TComputation<R>& c, const TRootsOf<R>& poles, int n, const R& k);

// The argument of re + j·im in [−π, π); a negative real number gives −π.
template <class R>
R root_angle(const R& re, const R& im);
