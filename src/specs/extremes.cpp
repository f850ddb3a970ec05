/*
 * Turns a filter's Amax and Amin into epsilon and alfa and its starting X and Y. Fills the extreme
 * arrays, from index 1, with the maximum-selectivity signs. Converts between an extreme value and
 * the attenuation in dB it gives, in both directions, with 1000 dB standing for a stopband extreme
 * of 0. list_extremes logs each extreme beside that attenuation.
 */
#include "specs/extremes.h"

#include <algorithm>
#include <cmath>

#include "engine/poly.h"
#include "model/text_forms.h"

namespace {

extended decibels(extended v)
{
    // 10·log10(v): v = 2 gives about 3.01 dB.
    return 10 * std::log(v) / std::log(extended{10});
}

}  // namespace

void compute_epsilon_alfa(TFilter& f)
{
    const TRippleOf<extended> ripple = epsilon_alfa(f.Amax, f.Amin);
    f.epsilon = ripple.epsilon;
    f.alfa = ripple.alfa;
}

void set_up_filter(TFilter& f)
{
    compute_epsilon_alfa(f);
    f.X = initial_char_poly(f.n, f.px);
    f.Y = initial_char_poly(f.n, f.py);
}

void init_extremes(int n, int p, TExtremes& f)
{
    const int m = std::min(extreme_count(n, p), max_extremes);
    for (int i = 1; i <= m; ++i)
        f[i] = (i % 2 != m % 2) ? 1 : -1;
}

void init_extreme_freqs(int n, int p, TExtremes& w)
{
    const int m = std::min(extreme_count(n, p), max_extremes);
    for (int i = 1; i <= m; ++i)
        w[i] = 1;
}

extended extreme_attenuation(extended f, bool passband, extended epsilon, extended alfa)
{
    if (passband)
        return decibels(1 + (epsilon * f) * (epsilon * f));
    if (f == 0)
        return 1000;
    // In the stopband k = alfa²·epsilon/f, so the attenuation rises as the extreme shrinks. At f =
    // 0 it would be infinite, so the 1000 dB marker is returned instead.
    const extended k = alfa * alfa * epsilon / f;
    return decibels(1 + k * k);
}

extended extreme_from_attenuation(extended A, bool passband, extended epsilon, extended alfa)
{
    A = std::fabs(A);
    if (A >= 1000)
        return 0;
    // The attenuation formulas solved for the extreme. The root equals epsilon·f in the passband
    // and alfa²·epsilon/f in the stopband. Only magnitudes come back; the sign is the caller's.
    const extended root = std::sqrt(power(10, A / 10) - 1);
    return passband ? root / epsilon : alfa * alfa * epsilon / root;
}

void list_extremes(TUserInterface& ui, const TParams& params, const TExtremes& f, int n, int p,
                   const std::string& name, bool passband, extended epsilon, extended alfa)
{
    const int m = std::min(extreme_count(n, p), max_extremes);
    // With no extremes nothing is logged, not even the heading.
    if (m <= 0)
        return;
    ui.log_line("Extremos de " + name + " em 0<=w<1:");
    for (int k = 1; k <= m; ++k) {
        const extended A = extreme_attenuation(f[k], passband, epsilon, alfa);
        std::string line = "f(" + fmt_int(k) + "): " + fmt_real(params.cm, params.dc, f[k]) +
                           "   Aten(" + fmt_int(k) + "): " + fmt_real(params.cm, params.dc, A) + " dB";
        if (A >= 1000)
            line += "(infinito)";
        ui.log_line(line);
    }
}
