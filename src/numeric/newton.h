#pragma once
// Newton's method on one complex root from a start already close to it, for
// any real type.

#include "numeric/complex.h"

// How newton_polish ended.
enum class TNewtonEnd {
    converged,   // the last step fell below `small` relative to the root
    steps_out,   // `steps` steps taken without that
    not_finite,  // a step was not finite; z keeps the last finite value
};

// z ← z − step(z), step(z) being f(z)/f′(z), at most `steps` times, until a step
// falls below `small` relative to z (taxicab norm): from a start right to some
// 1e-11 or better the digits double at each step, so that a `small` of the
// square root of the rounding level leaves the next step below the rounding.
template <class R, class Step>
TNewtonEnd newton_polish(TComplexOf<R>& z, Step step, const R& small, int steps)
{
    for (int k = 0; k < steps; ++k) {
        const TComplexOf<R> dz = step(z);
        if (!is_finite(dz))
            return TNewtonEnd::not_finite;
        z = z - dz;
        if (taxicab(dz) <= small * taxicab(z))
            return TNewtonEnd::converged;
    }
    return TNewtonEnd::steps_out;
}
