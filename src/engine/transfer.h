#pragma once
// From the optimised X(w) and Y(w) to the polynomials in s of the approximation:
// K(s) = F(s)/P(s) with K(jw) = epsilon·alfa·X(w)/Yr(w), and E(s) from the
// Feldtkeller relation E(s)E(−s) = F(s)F(−s) + P(s)P(−s).

#include <vector>

#include "engine/computation.h"
#include "numeric/complex.h"

// Stores P and F in the filter, normalised to a passband edge of 1 rad/s when
// params.norm is set; F's constant is negated when params.fnegativo is set.
template <class R>
void derive_f_and_p(TComputation<R>& c, TFilterOf<R>& filter);

// On acc_x = alfa·X and acc_y = Yr: scales the frequency so that alfa·X(w) = Yr(w),
// the passband edge, falls at w = 1.
template <class R>
R normalise_band_edge(TComputation<R>& c);

// In place: a polynomial in w of one parity becomes the real polynomial in s = jw
// (up to a factor j for odd ones), with a positive leading coefficient and |cte|.
template <class R>
void poly_w_to_s(TPolyOf<R>& P);

// acc_x := P(s)·P(−s) as a polynomial in u = s², of P's degree, cte P.cte².
template <class R>
void poly_mirror_product(TPolyStack<R>& s, const TPolyOf<R>& P);

// The poles into c.roots[1..n] and E(s) into E. `start`, when given, holds
// approximations of the poles (from a narrower width): they are polished, and
// the roots are searched afresh only when that does not bring them to the
// accuracy asked.
template <class R>
void poles_and_e(TComputation<R>& c, const TPolyOf<R>& F, const TPolyOf<R>& P, TPolyOf<R>& E,
                 const std::vector<TComplexOf<R>>& start = {});

// Poles found in extended, refined by Newton's steps on the Feldtkeller relation
// at 40 digits from F and P as they are, and E expanded again from them: where
// the rounding of the extended evaluation leaves the poles some 1e-13 off, which
// the response shows near the band edge, while F and P themselves are right.
// The zeros of P are refined on P likewise.
void refine_poles_wider(TComputation<extended>& c, TFilterOf<extended>& work);

// acc_x := k·Π(s − pole_i) over the n = acc_x.degree poles in c.roots.
template <class R>
void e_from_poles(TComputation<R>& c, const R& k);

// The argument of re + j·im in [−π, π); a negative real number gives −π.
template <class R>
R root_angle(const R& re, const R& im);
