#pragma once
// Exchange optimisation of the characteristic polynomials X(w) and Y(w) of one
// filter: alfa·X(w)/Yr(w) takes the values fx at its passband extremes, alfa·Y(w)/Xr(w)
// the values fy at its stopband extremes, and X(1) = Y(1) = 1.

#include <array>

#include "numeric/extended.h"
#include "model/filter.h"
#include "model/state.h"
#include "model/user_interface.h"

// Free coefficients of one step: (n − p) div 2 + 1, at most 21 at order 40.
inline constexpr int max_system = max_extremes + 1;

// Augmented matrix A[1..m][1..m+1]; row and column 0 are unused.
using TSystem = std::array<std::array<extended, max_system + 2>, max_system + 1>;

// Cycles of a step on X and a step on Y until no extreme frequency moves by more
// than tolo. Returns with st.interrupted set when the user stops or a system is singular.
void optimise_filter(TState& st, TUserInterface& ui, TFilter& filter);

// One exchange step on P (X or Y) against the other polynomial Q: finds the
// extremes of P/Qr, stores their frequencies in freqs and solves for the new P.
// On interruption P is left as it was.
void optimise_step(TState& st, TUserInterface& ui, TPoly& P, const TPoly& Q, const TExtremes& vals,
                   TExtremes& freqs, int n, int p, extended alfa);

// All roots of acc_x into st.roots[1..degree] by Bairstow's method; acc_x is not changed.
void extreme_roots(TState& st, TUserInterface& ui);

// Gauss-Jordan elimination with partial pivoting; the solution is left in column m+1.
void solve_system(TState& st, TUserInterface& ui, TSystem& A, int m);
