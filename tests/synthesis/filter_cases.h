#pragma once
// Filters built for the synthesis tests from closed forms and known roots,
// independently of the approximation engine: F(s) from its attenuation zeros,
// P(s) from its transmission zeros, E(s) from the Feldtkeller relation
// E(s)E(−s) = F(s)F(−s) + P(s)P(−s), each stored as the pipeline stores it.

#include <complex>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/filter.h"
#include "model/state.h"
#include "model/user_interface.h"

using TComplexX = std::complex<extended>;

TPoly real_poly(std::initializer_list<extended> ascending, extended cte = 1);
// Π (s − r), the real part of the product (the roots come in conjugate pairs).
TPoly poly_from_roots(const std::vector<TComplexX>& roots, extended cte = 1);

// Butterworth of order n: F = s^n, P = 1, poles on the unit circle.
TFilter butterworth(int n);
// Chebyshev of order n and ripple Amax (dB): F = T_n(s/j)/2^(n−1), P constant,
// poles from the closed form.
TFilter chebyshev(int n, extended Amax);
// A lowpass with attenuation zeros ±j·a (the remaining ones at the origin) and
// transmission zeros ±j·b, scaled so that the largest passband attenuation on
// 0..1 rad/s is Amax; E from the roots of E(s)E(−s). Filters of the elliptic
// family when the zeros are chosen so.
TFilter from_zeros(int n, const std::vector<extended>& a, const std::vector<extended>& b,
                   extended Amax);

// E from the roots of E(s)E(−s) = F(s)F(−s) + P(s)P(−s), zeros from P (on the axis).
TFilter from_polys(int n, const TPoly& F, const TPoly& P);
// Transmission zeros at ws/cos((2k − 1)π/2n), all attenuation zeros at the origin.
TFilter inverse_chebyshev(int n, extended ws, extended Amax);
// The elliptic (Cauer) filter of odd order n with its stopband from ws on.
TFilter cauer(int n, extended ws, extended Amax);
extended jacobi_sn(extended u, extended k);
extended complete_elliptic_k(extended k);

// Roots of Σ c[i]·x^i (complex coefficients), Aberth–Ehrlich with Newton polish.
std::vector<TComplexX> polynomial_roots(const std::vector<TComplexX>& c);

// The syntheses run on a stored filter as the table computation runs them, in
// extended, with st's parameters and zero-order choice; true when they stopped.
bool run_ladder_synthesis(TState& st, TUserInterface& ui, TFilter& f);
bool run_lattice_synthesis(TState& st, TUserInterface& ui, TFilter& f);

// "name: value" of each element, for messages.
std::string describe(const TLatticeNet& net);

// The element shown under that name ("L1", "ML1" a coupling, "LM1" a central
// element), for tables of expected networks; throws on any other name.
TLatticeElement lattice_element(const std::string& name, TComplexValue value = {});
