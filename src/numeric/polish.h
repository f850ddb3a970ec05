#pragma once
// Polishing a set of simple roots all at once, for real or complex roots of any
// real type, and the golden-angle starts of the root searches.

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/complex.h"
#include "numeric/horner.h"
#include "numeric/real.h"

// The point of radius r at angle phase + j·golden angle.
template <class R>
TComplexOf<R> golden_start(const R& radius, const R& phase, int j)
{
    using std::cos;
    using std::sin;
    const R angle = phase + golden_angle<R>() * j;
    return {radius * cos(angle), radius * sin(angle)};
}

// Equal starts (a root taken as multiple) would never part under the Aberth
// iteration: the copies are moved apart a little, each in its own direction.
template <class R>
void separate_equal_starts(std::vector<TComplexOf<R>>& z)
{
    for (std::size_t k = 0; k < z.size(); ++k)
        for (std::size_t j = 0; j < k; ++j)
            if (z[j] == z[k])
                z[k] = z[k] + golden_start(R(magnitude(z[k]) / 1000), R(0), static_cast<int>(k) + 1);
}

// sum := sum + 1/(a − b) in place, with `difference`, t and u as scratch: the
// Aberth sums take d² of these per iteration, and at a wide width a temporary
// is an allocation.
template <class R>
void add_reciprocal_of_difference(R& sum, const R& a, const R& b, R& difference, R& t, R&)
{
    difference = a;
    difference -= b;
    t = 1;
    t /= difference;
    sum += t;
}
template <class R>
void add_reciprocal_of_difference(TComplexOf<R>& sum, const TComplexOf<R>& a, const TComplexOf<R>& b,
                                  TComplexOf<R>& difference, R& t, R& u)
{
    difference = a;
    difference -= b;
    add_reciprocal(sum, difference, t, u);
}

// Aberth–Ehrlich iteration (Aberth, Math. Comp. 27, 1973): the approximations
// z[0..d−1] of simple roots are corrected together, each as if the others were
// divided out, c_k = r_k / (1 − r_k·Σ_{j≠k} 1/(z_k − z_j)) with r_k = f/f′ at
// z_k given by newton_ratio; crowded roots separate without deflation. A root
// keeps its start unless its last correction fell below `settled` relative to
// its size; the result says which roots settled. All roots keep their start
// when two meet or a correction overflows. With `freeze`, a root whose own
// corrections have stalled below `settled` for a few iterations is left where
// it is while the others go on (it still counts in their sums): from the roots
// of a deflation a cluster may take a hundred iterations where the rest take
// ten, and each iteration costs d² reciprocals.
template <class R, class T, class Ratio>
std::vector<bool> aberth_polish(std::vector<T>& z, int iterations, const R& settled,
                                Ratio newton_ratio, bool freeze = false)
{
    using std::max;
    // Iterations without halving that make a stall, of all roots or of one.
    constexpr int stall_iterations = 3;
    const std::size_t d = z.size();
    std::vector<T> x = z, c(d);
    std::vector<bool> done(d, false), frozen(d, false);
    std::vector<R> last_size(d, R(1) / real_epsilon<R>());
    std::vector<int> slow_steps(d, 0);
    R last = R(1) / real_epsilon<R>();
    int slow = 0;
    T sum, difference;
    R t, u;
    for (int iteration = 1; iteration <= iterations; ++iteration) {
        R biggest(0);
        bool active = false;
        for (std::size_t k = 0; k < d; ++k) {
            if (frozen[k])
                continue;
            active = true;
            const T ratio = newton_ratio(x[k]);
            sum = T(0);
            for (std::size_t j = 0; j < d; ++j)
                if (j != k)
                    add_reciprocal_of_difference(sum, x[k], x[j], difference, t, u);
            c[k] = ratio / (T(1) - ratio * sum);
            const R size = size_of(c[k]) / max(size_of(x[k]), R(1));
            using std::isfinite;
            if (!isfinite(size))
                return done;
            biggest = max(biggest, size);
            slow_steps[k] = size >= last_size[k] / 2 ? slow_steps[k] + 1 : 0;
            last_size[k] = size;
        }
        if (!active)
            break;
        for (std::size_t k = 0; k < d; ++k) {
            if (frozen[k])
                continue;
            x[k] = x[k] - c[k];
            frozen[k] = freeze && slow_steps[k] >= stall_iterations && last_size[k] < settled;
        }
        // Converged, or down to the rounding of the evaluation: the corrections
        // stop shrinking for a few iterations. Crowded roots converge only
        // linearly until they part, so one slow iteration proves nothing.
        slow = biggest >= last / 2 ? slow + 1 : 0;
        if (biggest <= 4 * real_epsilon<R>() || (slow >= stall_iterations && biggest < settled))
            break;
        last = biggest;
    }
    for (std::size_t k = 0; k < d; ++k) {
        done[k] = size_of(c[k]) < settled * max(size_of(x[k]), R(1));
        if (done[k])
            z[k] = x[k];
    }
    return done;
}
