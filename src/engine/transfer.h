#pragma once
// From the optimised X(w) and Y(w) to the polynomials in s of the approximation:
// K(s) = F(s)/P(s) with K(jw) = epsilon·alfa·X(w)/Yr(w), and E(s) from the
// Feldtkeller relation E(s)E(−s) = F(s)F(−s) + P(s)P(−s).

#include "numeric/extended.h"
#include "model/filter.h"
#include "model/state.h"
#include "model/user_interface.h"

// Stores P and F in the filter, normalised to a passband edge of 1 rad/s when
// st.params.norm is set; F's constant is negated when st.params.fnegativo is set.
void derive_f_and_p(TState& st, TUserInterface& ui, TFilter& filter);

// On acc_x = alfa·X and acc_y = Yr: scales the frequency so that alfa·X(w) = Yr(w),
// the passband edge, falls at w = 1.
void normalise_band_edge(TState& st, TUserInterface& ui);

// In place: a polynomial in w of one parity becomes the real polynomial in s = jw
// (up to a factor j for odd ones), with a positive leading coefficient and |cte|.
void poly_w_to_s(TPoly& P);

// acc_x := P(s)·P(−s) as a polynomial in u = s², of P's degree, cte P.cte².
void poly_mirror_product(TPolyStack& s, const TPoly& P);

// The poles into st.roots[1..n] and E(s) into E.
void poles_and_e(TState& st, TUserInterface& ui, const TPoly& F, const TPoly& P, TPoly& E);

// acc_x := c·Π(s − pole_i) over the n = acc_x.degree poles in st.roots.
void e_from_poles(TState& st, TUserInterface& ui, extended c);

// The argument of re + j·im in [−π, π); a negative real number gives −π.
extended root_angle(extended re, extended im);
