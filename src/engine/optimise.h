#pragma once
// Exchange optimisation of the characteristic polynomials X(w) and Y(w) of one
// filter: alfa·X(w)/Yr(w) takes the values fx at its passband extremes,
// alfa·Y(w)/Xr(w) the values fy at its stopband extremes, and X(1) = Y(1) = 1.
// Generic in the real type R (instantiated for extended and wide).

#include <vector>

#include "engine/computation.h"

// Free coefficients of one polynomial: (n − p) div 2 + 1, at most 21 at order 40.
inline constexpr int max_system = max_extremes + 1;

// An augmented matrix A[1..m][1..m+1]; row and column 0 are unused.
template <class R>
using TSystemOf = std::vector<std::vector<R>>;

template <class R>
TSystemOf<R> make_system(int m);

// Cycles until no extreme frequency moves by more than tolo: X, Y, wx and wy of
// the filter are updated. Returns with c.interrupted set when the user stops, a
// system is singular, or (in an automatic pass) the width is not enough.
template <class R>
void optimise_filter(TComputation<R>& c, TFilterOf<R>& filter);

// One exchange step on P (X or Y) against the other polynomial Q: finds the
// extremes of P/Qr, stores their frequencies in freqs and solves for the new P
// alone. On interruption P is left as it was.
template <class R>
void optimise_step(TComputation<R>& c, TPolyOf<R>& P, const TPolyOf<R>& Q,
                   const TExtremesOf<R>& vals, TExtremesOf<R>& freqs, int n, int p, const R& alfa);

// All roots of M, at indices 1..degree, by Bairstow's method: quadratic factors
// found one after another and divided out.
template <class R>
TRootsOf<R> extreme_roots(TComputation<R>& c, const TPolyOf<R>& M);

// Gauss-Jordan elimination with partial pivoting; the solution is left in column
// m+1. False when a pivot falls below tolp times the largest entry of its row as
// the row was given: a pivot is judged against its own row, so that a well-posed
// system of large or small entries is never called singular.
template <class R>
bool eliminate(TSystemOf<R>& A, int m, const R& tolp);

// The same, logging "* Sistema de equações singular" and setting interrupted
// when singular (or, in an automatic pass, asking for more digits).
template <class R>
void solve_system(TComputation<R>& c, TSystemOf<R>& A, int m);
