/*
 * Links the stored filter and a computation at one width. working_filter converts the
 * specification into the working type, store_results rounds the approximation back, and
 * tolerances_at_width scales the user's tolerances to the width's epsilon. digits_lost and
 * predicted_width pick the first wider width worth trying, from the order and the transition
 * width.
 */
#include "engine/computation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>

#include "numeric/real.h"
#include "numeric/twofold.h"
#include "numeric/wide.h"

template <class R>
TTolerances<R> tolerances_at_width(const TParams& params, bool wide_pass)
{
    TTolerances<R> t;
    t.tolp = R(params.tolp);
    t.tolm_stored = R(params.tolm);
    if (!wide_pass) {
        t.tolo = R(params.tolo);
        t.tolr = R(params.tolr);
        t.tolm = R(params.tolm);
        t.told = R(params.told);
        t.toln = R(params.toln);
        return t;
    }
    using std::sqrt;
    // Below 1 for a wider R, so each tolerance tied to rounding shrinks with that type's epsilon.
    const R ratio = real_epsilon<R>() / R(real_epsilon<extended>());
    // The default tolo gives a hundredth of extended's epsilon; another one, in proportion.
    t.tolo = R(params.tolo) / R(TParams{}.tolo) * R(real_epsilon<extended>()) / 100;
    t.tolp = R(params.tolp) * ratio;
    t.tolr = R(params.tolr) * ratio;
    t.tolm = R(params.tolm) * ratio;
    t.told = R(params.told) * sqrt(ratio);
    t.toln = R(params.toln) * ratio;
    return t;
}


extended digits_lost(int n, extended t)
{
    // Zero when t is not positive. Example: n = 20 and t = 0.01 give 0.22·20·log10(100) = 8.8
    // digits.
    return t > 0 ? 0.22L * n * std::log10(1 / t) : 0;
}

int predicted_width(int n, extended t)
{
    // Digits the poles must keep beyond those they lose: extended's rounding,
    // to which a wide pass stores them, and one to spare.
    constexpr extended kept = 20;
    // The negated test also sends a NaN t here, since a NaN fails every comparison.
    if (!(t > 0))
        return 0;
    // In the example, 8.8 + 20 = 28.8 digits, so the first width, 40, is returned.
    const extended needed = digits_lost(n, t) + kept;
    for (const int digits : wider_widths)
        if (needed <= digits)
            return digits;
    return wider_widths[std::size(wider_widths) - 1];
}

template <class R>
TFilterOf<R> working_filter(const TFilter& f)
{
    TFilterOf<R> w;
    w.approximation() = width_cast<R>(f.approximation());
    w.n = f.n;
    w.px = f.px;
    w.py = f.py;
    if constexpr (std::is_same_v<R, extended>) {
        w.epsilon = f.epsilon;
        w.alfa = f.alfa;
    } else {
        const TRippleOf<R> ripple = epsilon_alfa(R(f.Amax), R(f.Amin));
        w.epsilon = ripple.epsilon;
        w.alfa = ripple.alfa;
    }
    w.fx = width_cast<R>(f.fx);
    w.fy = width_cast<R>(f.fy);
    return w;
}

template <class R>
void store_results(const TFilterOf<R>& work, TFilter& f)
{
    f.approximation() = width_cast<extended>(work.approximation());
}

// Only these instantiations exist: twofold gets tolerances but no working filter or store_results.
template TFilterOf<extended> working_filter<extended>(const TFilter&);
template TFilterOf<wide> working_filter<wide>(const TFilter&);
template void store_results(const TFilterOf<extended>&, TFilter&);
template void store_results(const TFilterOf<wide>&, TFilter&);
template TTolerances<extended> tolerances_at_width<extended>(const TParams&, bool);
template TTolerances<wide> tolerances_at_width<wide>(const TParams&, bool);
template TTolerances<twofold> tolerances_at_width<twofold>(const TParams&, bool);
