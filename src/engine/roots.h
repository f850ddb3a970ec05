#pragma once
// Roots of a real polynomial by Newton's method in complex arithmetic, with
// deflation and detection of multiple roots.

#include "engine/computation.h"

// All roots of c.stack.acc_x (unchanged) into c.roots[1..degree]; a root of
// multiplicity r takes r consecutive indices. use_told selects told (else tolm)
// as the derivative's tolerance for a multiple root. When no start converges the
// width is widened (automatic pass) or the user is asked; "Sim" to ending the
// program throws TEndProgram.
template <class R>
void find_roots(TComputation<R>& c, bool use_told);

// The roots r[1..n] of P, as find_roots leaves them, refined on P itself by the
// Aberth-Ehrlich iteration: a root found on a deflated polynomial carries the
// rounding of every deflation before it. Returns the estimate of the roots'
// error: the largest Newton correction left at a root, relative to it, once the
// polish has come down to the noise of the evaluation (1 for a root that does
// not settle).
template <class R>
R polish_roots(TRootsOf<R>& r, int n, const TPolyOf<R>& P);
