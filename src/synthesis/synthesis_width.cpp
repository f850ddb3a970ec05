#include "synthesis/synthesis_width.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "numeric/complex.h"
#include "numeric/horner.h"
#include "numeric/newton.h"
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
bool newton(TComplexOf<R>& z, Step step, int steps = 8)
{
    using std::sqrt;
    return newton_polish(z, step, R(sqrt(real_epsilon<R>()) / 64), steps) == TNewtonEnd::converged;
}

// Newton's method whose derivative is known only to some digits, here
// extended's: each step then gains those digits rather than doubling its own,
// so it stops only once the step itself is far below the width's digits
// (2^−100, the error after it below 2^−127 while the derivative holds 27 bits).
template <class Step>
bool newton_inexact_slope(TComplexOf<twofold>& z, Step step)
{
    return newton_polish(z, step, twofold(std::ldexp(extended(1), -100)), 8) == TNewtonEnd::converged;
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

// The filter from the zeros of X and Y (in u = w², as the exchange on the zeros
// leaves them, right to the last digit of the pass), where the coefficients
// lose what the poles need: for Cauer 12 at 1/40 dB the band edge found on
// alfa·X − Yr in extended coefficients is off by 4e-14, and F and P, even
// right to 3e-19, hold the poles only to 3e-14. In product form
//   alfa·X(w)/Yr(w) = alfa·w^px·Π(w² − x_i)/(1 − x_i) · Π(1 − y_j)/(1 − y_j·w²)
// every value keeps the width's digits.
template <class R>
struct TKRatio {
    R ratio;      // alfa·X(w)/Yr(w)
    R log_slope;  // its logarithmic derivative in w
};

template <class R>
TKRatio<R> k_ratio(const R& alfa, int px, const std::vector<R>& zeros_x, const std::vector<R>& zeros_y,
                   const R& w)
{
    const R u = w * w;
    TKRatio<R> k{alfa, R(px) / w};
    for (int i = 0; i < px; ++i)
        k.ratio *= w;
    for (const R& x : zeros_x) {
        k.ratio *= (u - x) / (1 - x);
        k.log_slope += 2 * w / (u - x);
    }
    for (const R& y : zeros_y) {
        k.ratio *= (1 - y) / (1 - y * u);
        k.log_slope += 2 * w * y / (1 - y * u);
    }
    return k;
}

template <class R>
TKRatio<R> k_ratio(const TFilterOf<R>& f, const R& w)
{
    return k_ratio(f.alfa, f.px, f.zeros_x, f.zeros_y, w);
}

// The ratio alone, its factors gathered into one quotient.
template <class R>
R k_ratio_value(const TFilterOf<R>& f, const R& w)
{
    const R u = w * w;
    R above = f.alfa, below(1);
    for (int i = 0; i < f.px; ++i)
        above *= w;
    for (const R& x : f.zeros_x) {
        above *= u - x;
        below *= 1 - x;
    }
    for (const R& y : f.zeros_y) {
        above *= 1 - y;
        below *= 1 - y * u;
    }
    return above / below;
}

std::vector<extended> rounded(const std::vector<twofold>& values)
{
    std::vector<extended> near;
    for (const twofold& v : values)
        near.push_back(to_extended(v));
    return near;
}

// Newton's steps for the band edge from above it: the coefficient form may
// leave the pass's edge some 1e-4 off (Cauer 17 at 1/40 dB in extended), and
// from there the steps take a dozen.
constexpr int band_edge_steps = 32;

// The band edge alfa·X = Yr at the width R from `wp`, above it. At
// twofold Newton's steps in extended first, then the ratio at twofold over its
// slope in extended (as for the poles), the full iteration where that fails.
template <class R>
bool band_edge_from_zeros(const TFilterOf<R>& f, R& wp)
{
    using Z = TComplexOf<R>;
    const auto full_step = [&f](const Z& z) {
        const TKRatio<R> k = k_ratio(f, z.re);
        return Z((k.ratio - 1) / (k.ratio * k.log_slope));
    };
    Z w(wp);
    if constexpr (std::is_same_v<R, twofold>) {
        using X = TComplexOf<extended>;
        const std::vector<extended> zx = rounded(f.zeros_x), zy = rounded(f.zeros_y);
        const extended alfa = to_extended(f.alfa);
        const auto slope_near = [&](const extended& x) { return k_ratio(alfa, f.px, zx, zy, x); };
        X near(to_extended(wp));
        if (newton(
                near,
                [&](const X& z) {
                    const TKRatio<extended> k = slope_near(z.re);
                    return X((k.ratio - 1) / (k.ratio * k.log_slope));
                },
                band_edge_steps)) {
            w = Z(R(near.re));
            const bool found = newton_inexact_slope(w, [&](const Z& z) {
                const TKRatio<extended> k = slope_near(to_extended(z.re));
                return Z((k_ratio_value(f, z.re) - 1) * R(1 / (k.ratio * k.log_slope)));
            });
            if (found && w.re > 0) {
                wp = w.re;
                return true;
            }
        }
        w = Z(wp);
    }
    if (!newton(w, full_step, band_edge_steps) || !(w.re > 0))
        return false;
    wp = w.re;
    return true;
}

// The zeros describe X and Y when there are as many as their free zeros and X,
// Y expanded from them agree with the stored coefficients (the exchange on the
// coefficients, when it took over, leaves none that fit).
template <class R>
bool zeros_describe_x_and_y(const TFilterOf<R>& f)
{
    using std::fabs;
    if (static_cast<int>(f.zeros_x.size()) * 2 != f.n - f.px ||
        static_cast<int>(f.zeros_y.size()) * 2 != f.n - f.py)
        return false;
    for (const R& u : f.zeros_x)
        if (!(u > 0 && u < 1))
            return false;
    for (const R& u : f.zeros_y)
        if (!(u > 0 && u < 1))
            return false;
    // X(w)·Π(1 − x_i) = w^px·Π(w² − x_i), and likewise Y, at w = 1/2.
    const R w = R(1) / 2;
    const auto agrees = [&w](const TPolyOf<R>& p, int zeros_at_origin, const std::vector<R>& zeros) {
        R product(1), scale(1);
        for (int i = 0; i < zeros_at_origin; ++i)
            product *= w;
        for (const R& x : zeros) {
            product *= w * w - x;
            scale *= 1 - x;
        }
        const R stored = p.cte * horner(p, w) * scale;
        return fabs(stored - product) <= R(1E-9L) * fabs(product);
    };
    return agrees(f.X, f.px, f.zeros_x) && agrees(f.Y, f.py, f.zeros_y);
}

// Product-form Newton's steps for the band edge (alfa·X = Yr from the pass's
// edge) when the pass normalised it, then F = s^px·Π(s² + a_i), a_i = x_i/wp²,
// and P = c·Π(s² + b_j), b_j = 1/(y_j·wp²), with c from |K(j)| = epsilon·ratio(wp);
// the transmission zeros ±j·√b_j in the pass's order. False when the edge is
// not found.
template <class R>
bool f_and_p_from_zeros(TFilterOf<R>& f, std::vector<R>& a, std::vector<R>& b)
{
    using std::fabs;
    using std::sqrt;
    R wp = f.band_edge;
    if (wp != 1) {
        // The last passband extreme touches 1 just below the edge (Cauer 17 at
        // 1/40 dB: 3e-6 below it), a double root that draws Newton's steps from
        // the left: they start where the ratio exceeds 1, above the edge, and from
        // there the convex ratio leads them down to it alone.
        R nudge = wp * R(1E-15L);
        for (int k = 0; k < 64 && k_ratio_value(f, wp) < 1; ++k) {
            wp += nudge;
            nudge *= 2;
        }
        if (!band_edge_from_zeros(f, wp))
            return false;
    }
    const R wp2 = wp * wp;
    a.clear();
    b.clear();
    const R inverse_wp2 = 1 / wp2;
    for (const R& x : f.zeros_x)
        a.push_back(x * inverse_wp2);
    for (const R& y : f.zeros_y)
        b.push_back(1 / (y * wp2));
    // |F(j)| = Π|1 − a_i|, |P(j)| = c·Π|b_j − 1|.
    R f_at_j(1), p_at_j(1);
    for (const R& ai : a)
        f_at_j *= fabs(1 - ai);
    for (const R& bj : b)
        p_at_j *= fabs(bj - 1);
    const R c = f_at_j / (f.epsilon * k_ratio_value(f, wp) * p_at_j);
    const auto expand = [](int zeros_at_origin, const std::vector<R>& roots) {
        TPolyOf<R> p;
        p.degree = zeros_at_origin;
        for (int i = 0; i <= max_poly_degree; ++i)
            p.coef[i] = 0;
        p.coef[zeros_at_origin] = 1;
        for (const R& r : roots) {  // times s² + r; the powers of the other parity stay 0
            p.degree += 2;
            for (int i = p.degree; i >= 0; i -= 2)
                p.coef[i] = (i >= 2 ? p.coef[i - 2] : R(0)) + r * p.coef[i];
        }
        return p;
    };
    const R sign = f.F.cte < 0 ? R(-1) : R(1);
    f.F = expand(f.px, a);
    f.F.cte = sign;
    f.P = expand(0, b);
    f.P.cte = c;
    f.band_edge = wp;
    // Each stored zero ±j·Ω becomes the exact one nearest it.
    std::vector<R> roots_b;
    for (const R& bj : b)
        roots_b.push_back(sqrt(bj));
    for (int i = 1; i <= f.P.degree && i <= max_order; ++i) {
        const R omega = fabs(f.zero_im[i]);
        R best(-1), nearest(0);
        for (const R& candidate : roots_b) {
            const R distance = fabs(candidate - omega);
            if (best < 0 || distance < best) {
                best = distance;
                nearest = candidate;
            }
        }
        f.zero_re[i] = 0;
        f.zero_im[i] = f.zero_im[i] < 0 ? R(-nearest) : nearest;
    }
    return true;
}

// z^k by squaring: k (the zeros of X at the origin) reaches 40.
template <class R>
TComplexOf<R> power_by_squaring(TComplexOf<R> base, int k)
{
    TComplexOf<R> power(R(1));
    for (; k > 0; k /= 2) {
        if (k % 2 != 0)
            power = power * base;
        if (k > 1)
            base = base * base;
    }
    return power;
}

// F(s)F(−s) + P(s)P(−s) in u = s² from the factors, and its derivative:
// (−u)^px·Π(u + a_i)² + c²·Π(u + b_j)².
template <class R>
void feldtkeller_from_factors(const TComplexOf<R>& u, int px, const std::vector<R>& a,
                              const std::vector<R>& b, const R& c, TComplexOf<R>& h, TComplexOf<R>& h1)
{
    using Z = TComplexOf<R>;
    // Π(u + r) and its derivative by the product rule, factor by factor.
    const auto product = [&u](const std::vector<R>& roots, Z& q, Z& q1) {
        q = Z(R(1));
        q1 = Z(R(0));
        for (const R& r : roots) {
            const Z factor = u + r;
            q1 = q1 * factor + q;
            q = q * factor;
        }
    };
    Z qa, qa1, qb, qb1;
    product(a, qa, qa1);
    product(b, qb, qb1);
    // (−u)^px and its derivative −px·(−u)^(px−1).
    Z power(R(1)), power1(R(0));
    if (px > 0) {
        power = power_by_squaring(Z(-u), px - 1);
        power1 = -(R(px) * power);
        power = power * (-u);
    }
    const R c2 = c * c;
    h = power * qa * qa + c2 * (qb * qb);
    h1 = power1 * qa * qa + R(2) * power * qa * qa1 + R(2) * c2 * (qb * qb1);
}

// The same without the derivative: (−u)^px·Π(u + a_i)² + c²·Π(u + b_j)².
template <class R>
TComplexOf<R> feldtkeller_value(const TComplexOf<R>& u, int px, const std::vector<R>& a,
                                const std::vector<R>& b, const R& c)
{
    using Z = TComplexOf<R>;
    const auto product = [&u](const std::vector<R>& roots) {
        Z q(R(1));
        for (const R& r : roots)
            q = q * (u + r);
        return q;
    };
    const Z qa = product(a);
    const Z qb = product(b);
    return power_by_squaring(Z(-u), px) * (qa * qa) + (c * c) * (qb * qb);
}

}  // namespace

std::vector<int> wider_synthesis_digits(int pass_digits)
{
    if (pass_digits >= twofold_digits)
        return {};
    std::vector<int> widths{twofold_digits};
    for (const int digits : synthesis_widths)
        widths.push_back(digits);
    return widths;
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
    std::vector<To> a, b;
    made.from_roots = zeros_describe_x_and_y(out) && f_and_p_from_zeros(out, a, b);
    const TPolyOf<To> EE = made.from_roots ? TPolyOf<To>{} : feldtkeller_sum(out.F, out.P);
    // s ← s − h(s²)/(2s·h′(s²)), h = F(s)F(−s) + P(s)P(−s) in u = s².
    const auto pole_step = [&](const Z& s) {
        Z h, h1;
        if (made.from_roots)
            feldtkeller_from_factors(Z(s * s), out.px, a, b, out.P.cte, h, h1);
        else
            horner(EE, Z(s * s), h, h1);
        return h / (To(2) * s * h1);
    };
    // At twofold the product form in extended first: it holds the poles to
    // extended's last digits at a tenth of the cost, and twofold then takes the
    // two steps that reach its own, wherever the pass's poles started.
    using X = TComplexOf<extended>;
    std::vector<extended> a_near, b_near;
    if constexpr (std::is_same_v<To, twofold>) {
        for (const To& r : a)
            a_near.push_back(to_extended(r));
        for (const To& r : b)
            b_near.push_back(to_extended(r));
    }
    const extended c_near = to_extended(out.P.cte);
    const auto near_step = [&](const X& s) {
        X h, h1;
        feldtkeller_from_factors(X(s * s), out.px, a_near, b_near, c_near, h, h1);
        return h / (extended(2) * s * h1);
    };
    std::vector<int> partner(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        if (work.pole_im[i] < 0)
            continue;
        const Z start(out.pole_re[i], out.pole_im[i]);
        Z s = start;
        bool refined = false;
        if constexpr (std::is_same_v<To, twofold>) {
            X near(work.pole_re[i], work.pole_im[i]);
            if (made.from_roots && newton(near, near_step)) {
                // H(s²) at twofold over 2s·H′(s²) in extended at the extended
                // pole: the step is right to extended's digits, all that a
                // start this close asks, and over it the slope moves by less.
                X h_near, h1_near;
                feldtkeller_from_factors(X(near * near), out.px, a_near, b_near, c_near, h_near, h1_near);
                const X inverse_near = X(extended(1)) / (extended(2) * near * h1_near);
                const Z inverse(To(inverse_near.re), To(inverse_near.im));
                const auto value_step = [&](const Z& z) {
                    return feldtkeller_value(Z(z * z), out.px, a, b, out.P.cte) * inverse;
                };
                s = Z(To(near.re), To(near.im));
                refined = newton_inexact_slope(s, value_step);
                if (!refined)
                    s = start;
            }
        }
        if (!refined && !newton(s, pole_step))
            return made;
        if (!(s.re < 0))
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
    made.usable = true;
    if (made.from_roots)
        return made;
    made.usable = false;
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

TFeldtkellerRatioOf<extended> feldtkeller_ratio_from_zeros(const TFilterOf<extended>& work)
{
    using Z = TComplexOf<extended>;
    TFilterOf<extended> f = work;
    std::vector<extended> a, b;
    if (!zeros_describe_x_and_y(f) || !f_and_p_from_zeros(f, a, b))
        return {};
    return [px = f.px, a = std::move(a), b = std::move(b), c = f.P.cte](const Z& u) {
        Z h, h1;
        feldtkeller_from_factors(u, px, a, b, c, h, h1);
        return h / h1;
    };
}

std::optional<TFilterOf<twofold>> refine_from_zeros(TFilterOf<extended>& work)
{
    std::optional<TFilterOf<twofold>> exact(std::in_place);
    if (!refine_from_zeros(work, *exact))
        exact.reset();
    return exact;
}

bool refine_from_zeros(TFilterOf<extended>& work, TFilterOf<twofold>& exact)
{
    const TFilterAtWidth at = filter_at_width(work, exact);
    if (!at.usable || !at.from_roots)
        return false;
    work.F = width_cast<extended>(exact.F);
    work.P = width_cast<extended>(exact.P);
    work.E = width_cast<extended>(exact.E);
    work.band_edge = to_extended(exact.band_edge);
    work.pole_re = width_cast<extended>(exact.pole_re);
    work.pole_im = width_cast<extended>(exact.pole_im);
    work.zero_re = width_cast<extended>(exact.zero_re);
    work.zero_im = width_cast<extended>(exact.zero_im);
    return true;
}

bool zeros_describe_filter(const TFilterOf<extended>& work)
{
    return zeros_describe_x_and_y(work);
}
