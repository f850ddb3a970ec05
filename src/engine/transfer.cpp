#include "engine/transfer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/roots.h"
#include "model/text_forms.h"
#include "numeric/complex.h"
#include "numeric/horner.h"
#include "numeric/newton.h"
#include "numeric/polish.h"
#include "numeric/real.h"
#include "numeric/wide.h"

namespace {

// Newton steps allowed for the passband edge; it converges in a handful from w = 1.
constexpr int band_edge_iterations = 100;

// Newton's method on D(w) = alfa·X(w) − Yr(w) from w = 1, at most
// band_edge_iterations steps; false when it found no edge. The iteration also
// stops when D(w) is at the rounding level of its own evaluation: for high
// orders the cancellation in D leaves a step noise above tolr.
template <class R>
bool band_edge(TComputation<R>& c, const TPolyOf<R>& D, R& w)
{
    using std::fabs;
    using std::isfinite;
    R delta(0);
    for (int iteration = 1; iteration <= band_edge_iterations; ++iteration) {
        R f, g;
        horner(D, w, f, g);
        if (g == 0 || !isfinite(f) || !isfinite(g))
            break;
        const R size = horner_bound(D, R(fabs(w)));
        delta = f / g;
        w = w - delta;
        if (!(w > 0) || !isfinite(w))
            break;
        if (fabs(delta) < c.tol.tolr || at_rounding_level(R(fabs(f)), size, D.degree))
            return true;
    }
    if (c.widen("borda da faixa passante não encontrada"))
        return false;
    c.ui.log_line("* Problemas de convergência na normalização; K(jw)/e não normalizado");
    c.ui.log_line("  Erro atual: " + fmt_real(10, -1, to_extended(R(fabs(delta)))));
    return false;
}

}  // namespace

template <class R>
TFAndPOf<R> derive_f_and_p(TComputation<R>& c, const TPolyOf<R>& X, const TPolyOf<R>& Y,
                           const R& epsilon, const R& alfa)
{
    const R& toln = c.tol.toln;
    TPolyOf<R> alfa_X = X;
    alfa_X.cte *= alfa;
    TPolyOf<R> Yr = Y;
    poly_reverse(Yr);
    poly_clean(Yr, toln);  // degree n − py
    TFAndPOf<R> made;
    if (c.params.norm) {
        made.band_edge = normalise_band_edge(c, alfa_X, Yr);
        if (c.interrupted)
            return made;
    }
    poly_monic(alfa_X, toln);
    poly_monic(Yr, toln);
    // The whole scale of K = epsilon·alfa·X/Yr goes to the denominator's constant.
    Yr.cte = Yr.cte / alfa_X.cte / epsilon;
    alfa_X.cte = 1;
    poly_w_to_s(alfa_X);
    poly_w_to_s(Yr);
    made.F = std::move(alfa_X);
    made.P = std::move(Yr);
    c.ui.log_line("- F(s) e P(s) calculados");
    if (c.params.fnegativo)
        made.F.cte = -made.F.cte;
    return made;
}

template <class R>
R normalise_band_edge(TComputation<R>& c, TPolyOf<R>& alfa_X, TPolyOf<R>& Yr)
{
    R wp(1);
    if (!band_edge(c, poly_difference(alfa_X, Yr), wp))
        return R(1);  // K is left centred at 1 rad/s
    // K(jw) → K(j·w·wp): coefficient i of a polynomial of degree d divided by
    // wp^(d−i), the powers as running products (d roundings at most; a pow per
    // coefficient cost 3 % of an order-12 filter).
    using std::pow;
    TPolyOf<R>& x = alfa_X;
    TPolyOf<R>& y = Yr;
    R power(1);
    for (int i = x.degree - 1; i >= 0; --i) {
        power *= wp;
        x.coef[i] /= power;
    }
    power = 1;
    for (int i = y.degree - 1; i >= 0; --i) {
        power *= wp;
        y.coef[i] /= power;
    }
    y.cte = y.cte / pow(wp, R(x.degree - y.degree));
    c.ui.log_line("- K(jw)/e normalizado");
    return wp;
}

template <class R>
void poly_w_to_s(TPolyOf<R>& P)
{
    using std::fabs;
    // w = s/j: the powers 1 and 2 (mod 4) change sign.
    for (int i = 0; i <= P.degree; ++i)
        if (i % 4 == 1 || i % 4 == 2)
            P.coef[i] = -P.coef[i];
    if (P.degree >= 0 && P.coef[P.degree] < 0)
        for (int i = 0; i <= P.degree; ++i)
            P.coef[i] = -P.coef[i];
    P.cte = fabs(P.cte);
}

template <class R>
TPolyOf<R> poly_mirror_product(const TPolyOf<R>& P)
{
    TPolyOf<R> x;
    x.degree = P.degree;
    x.cte = P.cte * P.cte;
    // The odd powers of s cancel in P(s)·P(−s): only i + j even is summed.
    for (int i = 0; i <= P.degree; ++i)
        for (int j = i % 2; j <= P.degree; j += 2) {
            const R product = P.coef[i] * P.coef[j];
            if (i % 2 == 0)
                x.coef[(i + j) / 2] += product;
            else
                x.coef[(i + j) / 2] -= product;
        }
    return x;
}

namespace {

// Iterations of the Aberth-Ehrlich polish of the poles: some ten from good
// starts, but from the roots of the expanded E(s)E(−s) at a width that just
// holds the poles (Cauer 40 at 160 digits) a hundred and more, for those
// coefficients lose some twice the digits the poles do.
constexpr int feldtkeller_polish_iterations = 200;
// Newton's steps that refine a pole found in extended at 40 digits: from some
// 1e-13, two or three reach the 32 digits asked.
constexpr int refine_steps = 8;

// A(s)·A(−s) = Ae(u)² − u·Ao(u)² for A(s) = Ae(s²) + s·Ao(s²): the even and odd
// parts of A as polynomials in u = s², each of half A's degree, and cte².
template <class R>
struct TMirrorParts {
    TPolyOf<R> even, odd;
    R k;
};

template <class R>
TMirrorParts<R> mirror_parts(const TPolyOf<R>& a)
{
    TMirrorParts<R> m;
    m.even.degree = a.degree >= 0 ? a.degree / 2 : -1;
    m.odd.degree = a.degree >= 1 ? (a.degree - 1) / 2 : -1;
    for (int i = 0; i <= a.degree; ++i)
        (i % 2 == 0 ? m.even : m.odd).coef[i / 2] = a.coef[i];
    m.k = a.cte * a.cte;
    return m;
}

// H(u) = F.cte²·F(s)F(−s) + P.cte²·P(s)P(−s), which is E(s)E(−s) in u = s², and
// its derivative, from F and P themselves: with each polynomial's even and odd
// parts, A(s)A(−s) = Ae² − u·Ao² and its derivative 2·Ae·Ae′ − Ao² − 2u·Ao·Ao′,
// at half the degree of A and without a square root. Formed in place.
template <class R>
class TFeldtkeller {
public:
    using Z = TComplexOf<R>;

    TFeldtkeller(const TPolyOf<R>& F, const TPolyOf<R>& P) : f_(mirror_parts(F)), p_(mirror_parts(P)) {}

    // Newton's correction H(u)/H′(u).
    Z newton_ratio(const Z& u)
    {
        h_ = Z();
        h1_ = Z();
        add(f_, u);
        add(p_, u);
        return h_ / h1_;
    }

private:
    // h += k·(Ae² − u·Ao²), h1 += k·(2·Ae·Ae′ − Ao² − 2u·Ao·Ao′)
    void add(const TMirrorParts<R>& a, const Z& u)
    {
        R& t = scratch_.t;
        R& v = scratch_.u;
        horner_in_place(a.even, u, e_, e1_, scratch_);
        horner_in_place(a.odd, u, o_, o1_, scratch_);
        square_ = o_;
        multiply_in_place(square_, o_, t, v);  // Ao²
        value_ = e_;
        multiply_in_place(value_, e_, t, v);  // Ae²
        slope_ = square_;
        multiply_in_place(slope_, u, t, v);
        value_ -= slope_;  // Ae² − u·Ao²
        slope_ = e_;
        multiply_in_place(slope_, e1_, t, v);
        slope_ += slope_;  // 2·Ae·Ae′
        slope_ -= square_;
        square_ = o_;
        multiply_in_place(square_, o1_, t, v);
        multiply_in_place(square_, u, t, v);
        square_ += square_;  // 2u·Ao·Ao′
        slope_ -= square_;
        value_.re *= a.k;
        value_.im *= a.k;
        slope_.re *= a.k;
        slope_.im *= a.k;
        h_ += value_;
        h1_ += slope_;
    }

    TMirrorParts<R> f_, p_;
    Z h_, h1_;
    Z e_, e1_, o_, o1_, square_, value_, slope_;
    THornerScratch<R> scratch_;
};

// The roots of E(s)E(−s) in u refined on F and P by the Aberth-Ehrlich iteration,
// each corrected as if the others were divided out. The coefficients of
// E(s)E(−s) are sums of products that lose what F and P know: for a Chebyshev
// filter of order 20 their rounding alone moves the poles by 1e-9, while F and P
// hold them to 1e-13. A root whose correction does not settle keeps the value
// found from the coefficients. Returns the estimate of the roots' error: the
// largest Newton correction left at a root, relative to it, once the polish has
// come down to the noise of the evaluation (1 for a root that does not settle).
template <class R>
R polish_feldtkeller_roots(TRootsOf<R>& r, int n, const TPolyOf<R>& F, const TPolyOf<R>& P)
{
    TFeldtkeller<R> feldtkeller(F, P);
    return polish_roots_on(r, n, feldtkeller_polish_iterations,
                           [&](const TComplexOf<R>& u) { return feldtkeller.newton_ratio(u); });
}

// The poles of a real E come in conjugate pairs; found one by one, each pair
// differs by its rounding. Each pole with a positive imaginary part takes the
// nearest one below the axis as its partner, and both become the mean of the
// two: E's coefficients then come out real, and the stored pairs exact. A pole
// whose imaginary part is rounding, next to its size, becomes real.
template <class R>
void pair_conjugates(TRootsOf<R>& r, int n)
{
    using std::fabs;
    using std::sqrt;
    const R tiny = sqrt(real_epsilon<R>());
    std::vector<bool> paired(static_cast<std::size_t>(n) + 1, false);
    for (int i = 1; i <= n; ++i) {
        const TComplexOf<R> p(r.root_re[i], r.root_im[i]);
        if (fabs(p.im) <= tiny * magnitude(p)) {
            r.root_im[i] = 0;
            paired[i] = true;
        }
    }
    for (int i = 1; i <= n; ++i) {
        if (paired[i] || r.root_im[i] < 0)
            continue;
        int partner = 0;
        R nearest(0);
        for (int j = 1; j <= n; ++j) {
            if (paired[j] || j == i || r.root_im[j] >= 0)
                continue;
            const R distance = magnitude(TComplexOf<R>(r.root_re[i] - r.root_re[j], r.root_im[i] + r.root_im[j]));
            if (partner == 0 || distance < nearest) {
                partner = j;
                nearest = distance;
            }
        }
        if (partner == 0)
            continue;
        const R re = (r.root_re[i] + r.root_re[partner]) / 2;
        const R im = (r.root_im[i] - r.root_im[partner]) / 2;
        r.root_re[i] = r.root_re[partner] = re;
        r.root_im[i] = im;
        r.root_im[partner] = -im;
        paired[i] = paired[partner] = true;
    }
}

// E(s) from the poles 1..n, with its constant from F's and P's: |E|² = |F|² + |P|²
// at infinity.
template <class R>
TPolyOf<R> expand_e(TComputation<R>& c, const TRootsOf<R>& poles, int n, const TPolyOf<R>& F,
                    const TPolyOf<R>& P)
{
    using std::sqrt;
    const R k = F.degree == P.degree ? R(sqrt(F.cte * F.cte + P.cte * P.cte)) : F.cte;
    return e_from_poles(c, poles, n, k);
}

// F(s)F(−s) + P(s)P(−s) in u = s² for F and P even in s (an even order with
// an even number of zeros of F at the origin) is F(u)² + P(u)² = (F + jP)(F − jP):
// its roots are those of F + jP, of half the degree, and their conjugates (none
// is real, where F and P would vanish together). False when F or P is not even.
template <class R>
bool half_degree_roots(TComputation<R>& c, const TPolyOf<R>& F, const TPolyOf<R>& P, int n, TRootsOf<R>& r)
{
    using Z = TComplexOf<R>;
    if (poly_parity(F) != 0 || poly_parity(P) != 0)
        return false;
    const int m = std::max(F.degree, P.degree) / 2;
    if (F.degree < 0 || P.degree < 0 || 2 * m != n)
        return false;
    TPolyOf<Z> G;
    G.degree = m;
    for (int k = 0; k <= m; ++k) {
        const R f = 2 * k <= F.degree ? R(F.cte * F.coef[2 * k]) : R(0);
        const R p = 2 * k <= P.degree ? R(P.cte * P.coef[2 * k]) : R(0);
        G.coef[k] = Z(f, p);
    }
    const TRootsOf<R> half = find_roots(c, G, false);
    for (int k = 1; k <= m; ++k) {
        r.root_re[2 * k - 1] = half.root_re[k];
        r.root_im[2 * k - 1] = half.root_im[k];
        r.root_re[2 * k] = half.root_re[k];
        r.root_im[2 * k] = -half.root_im[k];
    }
    return true;
}

// Digits of the Newton steps that refine poles found in extended.
constexpr int refine_digits = 40;

}  // namespace

template <class R>
TPolesOf<R> poles_and_e(TComputation<R>& c, const TPolyOf<R>& F, const TPolyOf<R>& P,
                        const std::vector<TComplexOf<R>>& start, const TFeldtkellerRatioOf<R>& product_form,
                        bool polish)
{
    using std::cos;
    using std::hypot;
    using std::sin;
    using std::sqrt;
    const TPolyOf<R> EE = poly_sum(poly_mirror_product(P), poly_mirror_product(F));  // in u = s²
    const int n = EE.degree;
    TPolesOf<R> made;
    TRootsOf<R>& r = made.poles;
    const auto polished = [&]() {
        if (!polish)
            return R(0);
        if (product_form)
            return polish_roots_on(r, n, feldtkeller_polish_iterations, product_form);
        return polish_feldtkeller_roots(r, n, F, P);
    };
    R rounding(1);
    if (static_cast<int>(start.size()) == n) {
        for (int i = 1; i <= n; ++i) {
            const TComplexOf<R> u = start[i - 1] * start[i - 1];
            r.root_re[i] = u.re;
            r.root_im[i] = u.im;
        }
        rounding = polished();
    }
    if (rounding > R(root_accuracy)) {
        // Unpolished roots only start a refinement: where they may, from half the degree.
        if (polish || !half_degree_roots(c, F, P, n, r))
            r = find_roots(c, EE, false);
        if (c.interrupted)
            return made;
        rounding = polished();
    }
    made.rounding = rounding;
    const bool kept_imprecise = rounding > R(root_accuracy) && product_form;
    if (rounding > R(root_accuracy) && !kept_imprecise && c.widen("polos imprecisos"))
        return made;
    sort_roots(r, n, true);
    // Each root u gives the pole −√u in the left half plane. Unpolished starts
    // take the root by its algebraic form, without an arctangent, sine and cosine.
    for (int i = 1; i <= n; ++i) {
        if (!polish) {
            const TComplexOf<R> root = complex_sqrt(TComplexOf<R>(r.root_re[i], r.root_im[i]));
            r.root_re[i] = -root.re;
            r.root_im[i] = root.im;
            continue;
        }
        const R radius = sqrt(hypot(r.root_re[i], r.root_im[i]));
        const R theta = root_angle(r.root_re[i], r.root_im[i]);
        r.root_re[i] = -radius * cos(theta / 2);
        r.root_im[i] = radius * sin(theta / 2);
    }
    pair_conjugates(r, n);
    // Unpolished, the poles are not yet those of the filter: the caller tells,
    // and E is not checked, as neither is E from poles kept imprecise.
    if (polish)
        c.ui.log_line("- Polos calculados");
    if (kept_imprecise || !polish) {
        TComputation<R> unchecked(c.params, c.ui, true, c.wide_pass);
        made.E = expand_e(unchecked, r, n, F, P);
    } else {
        made.E = expand_e(c, r, n, F, P);
    }
    if (c.interrupted)
        return made;
    if (polish)
        c.ui.log_line("- E(s) calculado");
    return made;
}

namespace {

// Newton's steps at the width in force until the correction is below `small`
// relative to the root, at most refine_steps: the start is right to some 1e-13.
// False only when a step is not finite.
template <class Ratio>
bool newton_refine(TComplexOf<wide>& z, const wide& small, Ratio ratio)
{
    return newton_polish(z, ratio, small, refine_steps) != TNewtonEnd::not_finite && is_finite(z);
}

}  // namespace

void refine_poles_wider(TComputation<extended>& c, TFilterOf<extended>& work)
{
    using Z = TComplexOf<wide>;
    const TWidthScope width(refine_digits);
    const TPolyOf<wide> F = width_cast<wide>(work.F);
    const TPolyOf<wide> P = width_cast<wide>(work.P);
    const wide small = pow(wide(10), -wide(refine_digits - 8));
    // The poles on F(s)F(−s) + P(s)P(−s) in u = s², each −√u.
    const int n = work.E.degree;
    TRootsOf<extended> poles;
    for (int i = 1; i <= n; ++i) {
        poles.root_re[i] = work.pole_re[i];
        poles.root_im[i] = work.pole_im[i];
    }
    TFeldtkeller<wide> feldtkeller(F, P);
    for (int i = 1; i <= n; ++i) {
        Z u = Z(wide(work.pole_re[i]), wide(work.pole_im[i]));
        u = u * u;
        if (u.re == 0 && u.im == 0)
            continue;
        const auto feldtkeller_ratio = [&](const Z& x) { return feldtkeller.newton_ratio(x); };
        if (!newton_refine(u, small, feldtkeller_ratio))
            return;  // the poles stay as they were
        Z s = complex_sqrt(u);
        if (s.re > 0)  // −√u, in the left half plane
            s = -s;
        poles.root_re[i] = to_extended(s.re);
        poles.root_im[i] = to_extended(s.im);
    }
    pair_conjugates(poles, n);
    for (int i = 1; i <= n; ++i) {
        work.pole_re[i] = poles.root_re[i];
        work.pole_im[i] = poles.root_im[i];
    }
    TPolyOf<extended> E = expand_e(c, poles, n, work.F, work.P);
    if (!c.interrupted)
        work.E = std::move(E);
    // The zeros of P on P itself.
    const auto p_ratio = [&](const Z& x) {
        Z p, p1;
        horner(P, x, p, p1);
        return p / p1;
    };
    for (int i = 1; i <= work.P.degree; ++i) {
        Z z(wide(work.zero_re[i]), wide(work.zero_im[i]));
        if (newton_refine(z, small, p_ratio)) {
            work.zero_re[i] = to_extended(z.re);
            work.zero_im[i] = to_extended(z.im);
        }
    }
}

template <class R>
TPolyOf<R> e_from_poles(TComputation<R>& c, const TRootsOf<R>& r, int n, const R& k)
{
    using std::fabs;
    TPolyOf<R> re;  // real parts of the coefficients
    TPolyOf<R> im;  // imaginary parts
    re.degree = n;
    re.cte = k;
    im.degree = n;
    im.cte = k;
    re.coef[0] = 1;
    for (int i = 1; i <= n; ++i) {
        // Multiply by (s − p), p = root_re[i] + j·root_im[i]; the degree is i afterwards.
        const R& p_re = r.root_re[i];
        const R& p_im = r.root_im[i];
        for (int j = i; j >= 1; --j) {
            const R t_re = re.coef[j - 1] - (p_re * re.coef[j] - p_im * im.coef[j]);
            const R t_im = im.coef[j - 1] - (p_re * im.coef[j] + p_im * re.coef[j]);
            re.coef[j] = t_re;
            im.coef[j] = t_im;
        }
        const R t_re = -(p_re * re.coef[0] - p_im * im.coef[0]);
        const R t_im = -(p_re * im.coef[0] + p_im * re.coef[0]);
        re.coef[0] = t_re;
        im.coef[0] = t_im;
    }
    // The imaginary parts of a product over conjugate pairs are rounding; they are
    // measured against the size of the coefficients, which reaches 1e6 at order 28,
    // and held to what the coefficients stored in extended need.
    R biggest_im(0), biggest_re(0);
    for (int i = 0; i <= n; ++i) {
        if (fabs(im.coef[i]) > biggest_im)
            biggest_im = fabs(im.coef[i]);
        if (fabs(re.coef[i]) > biggest_re)
            biggest_re = fabs(re.coef[i]);
    }
    if (biggest_im > c.tol.tolm_stored * biggest_re && !c.widen("E(s) inexato"))
        c.ui.log_line("* Possível cálculo inexato do polinômio E(s)");
    return re;
}

template <class R>
R root_angle(const R& re, const R& im)
{
    using std::atan;
    using std::fabs;
    const R pi = real_pi<R>();
    const R small = R(1E-9L);
    if (fabs(re) < small) {
        if (fabs(im) < small)
            return R(0);
        return im > 0 ? R(pi / 2) : R(-pi / 2);
    }
    R a = atan(im / re);
    if (re < 0)
        a = im > 0 ? R(a + pi) : R(a - pi);
    return a;
}

#define ONDREL_INSTANTIATE_TRANSFER(R)                                                            \
    template TFAndPOf<R> derive_f_and_p(TComputation<R>&, const TPolyOf<R>&, const TPolyOf<R>&,   \
                                        const R&, const R&);                                      \
    template R normalise_band_edge(TComputation<R>&, TPolyOf<R>&, TPolyOf<R>&);                   \
    template void poly_w_to_s(TPolyOf<R>&);                                                       \
    template TPolyOf<R> poly_mirror_product(const TPolyOf<R>&);                                   \
    template TPolesOf<R> poles_and_e(TComputation<R>&, const TPolyOf<R>&, const TPolyOf<R>&,      \
                                     const std::vector<TComplexOf<R>>&,                           \
                                     const TFeldtkellerRatioOf<R>&, bool);                        \
    template TPolyOf<R> e_from_poles(TComputation<R>&, const TRootsOf<R>&, int, const R&);        \
    template R root_angle(const R&, const R&);

ONDREL_INSTANTIATE_TRANSFER(extended)
ONDREL_INSTANTIATE_TRANSFER(wide)
