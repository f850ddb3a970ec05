#include "synthesis/synthesis_width.h"

#include <algorithm>
#include <cmath>

#include "numeric/complex.h"
#include "numeric/horner.h"
#include "numeric/twofold.h"
#include "numeric/wide.h"

namespace {

// A(s)·A(−s) in u = s², the constant included: the coefficient of u^k is
// Σ (−1)^j·a_i·a_j over i + j = 2k. A of one parity (F and P are) gives terms of
// one sign, so no digit is lost to cancellation.
template <class R>
TPolyOf<R> mirror_product(const TPolyOf<R>& a)
{
    TPolyOf<R> m;
    m.degree = a.degree;  // in u, up to degree ⌊2·degree/2⌋
    m.cte = a.cte * a.cte;
    for (int k = 0; k <= a.degree; ++k) {
        R sum(0);
        for (int i = std::max(0, 2 * k - a.degree); i <= std::min(2 * k, a.degree); ++i) {
            const int j = 2 * k - i;
            const R term = a.coef[i] * a.coef[j];
            sum = j % 2 == 0 ? R(sum + term) : R(sum - term);
        }
        m.coef[k] = sum;
    }
    return m;
}

// F(s)F(−s) + P(s)P(−s) in u = s², cte 1.
template <class R>
TPolyOf<R> feldtkeller_sum(const TPolyOf<R>& F, const TPolyOf<R>& P)
{
    const TPolyOf<R> ff = mirror_product(F);
    const TPolyOf<R> pp = mirror_product(P);
    TPolyOf<R> sum;
    sum.degree = std::max(ff.degree, pp.degree);
    for (int k = 0; k <= sum.degree; ++k) {
        const R f = k <= ff.degree ? R(ff.cte * ff.coef[k]) : R(0);
        const R p = k <= pp.degree ? R(pp.cte * pp.coef[k]) : R(0);
        sum.coef[k] = f + p;
    }
    return sum;
}

// Newton's method from a start right to some 1e-11 or better (the pass's root
// accuracy): the digits double at each step, so at most eight steps reach any
// width; it stops once the step is below the square root of the rounding level,
// the next one being then below the rounding itself.
template <class R, class Step>
bool newton(TComplexOf<R>& z, Step step)
{
    using std::sqrt;
    const R small = sqrt(real_epsilon<R>()) / 64;
    for (int k = 0; k < 8; ++k) {
        const TComplexOf<R> dz = step(z);
        if (!is_finite(dz))
            return false;
        z = z - dz;
        if (taxicab(dz) <= small * taxicab(z))
            return true;
    }
    return false;
}

// E(s) = k·Π(s − p) as real factors: s − p for a real pole, s² − 2·Re p·s + |p|²
// for a pair (the pole above the axis stands for both): positive coefficients,
// no cancellation.
template <class R>
TPolyOf<R> e_from_poles(const TOrderArrayOf<R>& re, const TOrderArrayOf<R>& im, int n, const R& k)
{
    TPolyOf<R> E;
    E.cte = k;
    E.degree = 0;
    E.coef[0] = 1;
    for (int i = 1; i <= n; ++i) {
        if (im[i] < 0)
            continue;
        // E·(s² + c1·s + c0), or E·(s + c0) for a real pole.
        const bool pair = im[i] > 0;
        const R c1 = pair ? R(-2 * re[i]) : R(0);
        const R c0 = pair ? R(re[i] * re[i] + im[i] * im[i]) : R(-re[i]);
        const int up = pair ? 2 : 1;
        E.degree += up;
        for (int j = E.degree; j >= 0; --j) {
            R v = j <= E.degree - up ? R(c0 * E.coef[j]) : R(0);
            if (pair && j >= 1 && j - 1 <= E.degree - up)
                v += c1 * E.coef[j - 1];
            if (j >= up)
                v += E.coef[j - up];
            E.coef[j] = v;
        }
    }
    return E;
}

}  // namespace

std::vector<int> wider_synthesis_digits(int pass_digits)
{
    if (pass_digits < twofold_digits)
        return {twofold_digits};
    return {};
}

template <class To, class From>
TFilterAtWidth filter_at_width(const TFilterOf<From>& work, TFilterOf<To>& out)
{
    using Z = TComplexOf<To>;
    using std::sqrt;
    out = width_cast<To>(work);
    TFilterAtWidth made;
    const int n = work.E.degree;
    if (n < 1 || n > max_order)
        return made;
    const TPolyOf<To> EE = feldtkeller_sum(out.F, out.P);
    // s ← s − h(s²)/(2s·h′(s²)), h = F(s)F(−s) + P(s)P(−s) in u = s².
    const auto pole_step = [&EE](const Z& s) {
        Z h, h1;
        horner(EE, Z(s * s), h, h1);
        return h / (To(2) * s * h1);
    };
    std::vector<int> partner(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        if (work.pole_im[i] < 0)
            continue;
        const Z start(out.pole_re[i], out.pole_im[i]);
        Z s = start;
        if (!newton(s, pole_step) || !(s.re < 0))
            return made;
        const extended shift = to_extended(To(taxicab(Z(s - start)) / taxicab(s)));
        if (shift > made.pole_shift)
            made.pole_shift = shift;
        if (work.pole_im[i] == 0)
            s.im = 0;
        out.pole_re[i] = s.re;
        out.pole_im[i] = s.im;
        if (work.pole_im[i] == 0)
            continue;
        // The pass stores each pair exactly conjugate.
        for (int j = 1; j <= n; ++j) {
            if (partner[j] == 0 && work.pole_re[j] == work.pole_re[i] && work.pole_im[j] == -work.pole_im[i]) {
                partner[i] = j;
                partner[j] = i;
                out.pole_re[j] = s.re;
                out.pole_im[j] = -s.im;
                break;
            }
        }
        if (partner[i] == 0)
            return made;
    }
    for (int i = 1; i <= n; ++i)
        if (out.pole_im[i] < 0 && partner[i] == 0)
            return made;
    const To k = out.F.degree == out.P.degree ? To(sqrt(out.F.cte * out.F.cte + out.P.cte * out.P.cte))
                                              : out.F.cte;
    out.E = e_from_poles(out.pole_re, out.pole_im, n, k);
    // The zeros of P on P itself; one at the origin stays there.
    const auto zero_step = [&out](const Z& z) {
        Z p, p1;
        horner(out.P, z, p, p1);
        return p / p1;
    };
    for (int i = 1; i <= out.P.degree && i <= max_order; ++i) {
        Z z(out.zero_re[i], out.zero_im[i]);
        if (z == Z(To(0)))
            continue;
        if (!newton(z, zero_step))
            return made;
        out.zero_re[i] = z.re;
        out.zero_im[i] = z.im;
    }
    made.usable = true;
    return made;
}

template TFilterAtWidth filter_at_width(const TFilterOf<extended>&, TFilterOf<twofold>&);
template TFilterAtWidth filter_at_width(const TFilterOf<extended>&, TFilterOf<wide>&);
template TFilterAtWidth filter_at_width(const TFilterOf<wide>&, TFilterOf<wide>&);
