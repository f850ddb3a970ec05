#include "engine/transfer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/complex_ext.h"
#include "engine/poly.h"
#include "engine/roots.h"
#include "model/text_forms.h"

namespace {

// Newton steps allowed for the passband edge; it converges in a handful from w = 1.
constexpr int band_edge_iterations = 100;

constexpr extended golden_angle = 2.39996322972865332L;

}  // namespace

void derive_f_and_p(TState& st, TUserInterface& ui, TFilter& filter)
{
    TPolyStack& s = st.stack;
    const extended toln = st.params.toln;
    s.acc_x = filter.X;
    s.acc_y = filter.Y;
    poly_scale(s, filter.alfa);  // alfa·X
    poly_reverse(s.acc_y);
    poly_clean(s.acc_y, toln);  // Yr(w), degree n − py
    if (st.params.norm)
        normalise_band_edge(st, ui);
    poly_monic(s.acc_x, toln);
    poly_monic(s.acc_y, toln);
    // The whole scale of K = epsilon·alfa·X/Yr goes to the denominator's constant.
    s.acc_y.cte = s.acc_y.cte / s.acc_x.cte / filter.epsilon;
    s.acc_x.cte = 1;
    poly_w_to_s(s.acc_x);
    poly_w_to_s(s.acc_y);
    filter.P = s.acc_y;
    filter.F = s.acc_x;
    ui.log_line("- F(s) e P(s) calculados");
    if (st.params.fnegativo)
        filter.F.cte = -filter.F.cte;
}

namespace {

// Newton's method on D(w) = alfa·X(w) − Yr(w) from w = 1, at most
// band_edge_iterations steps; false when it found no edge. The iteration also stops
// when D(w) is at the rounding level of its own evaluation: for high orders the
// cancellation in D leaves a step noise above tolr.
bool band_edge(TState& st, TUserInterface& ui, const TPoly& D, extended& w)
{
    const extended eps = std::numeric_limits<extended>::epsilon();
    extended delta = 0;
    for (int iteration = 1; iteration <= band_edge_iterations; ++iteration) {
        extended f = 0, g = 0, size = 0;
        for (int i = D.degree; i >= 0; --i) {
            f = f * w + D.coef[i];
            size = size * std::fabs(w) + std::fabs(D.coef[i]);
        }
        for (int i = D.degree; i >= 1; --i)
            g = g * w + i * D.coef[i];
        if (g == 0 || !std::isfinite(f) || !std::isfinite(g))
            break;
        delta = f / g;
        w = w - delta;
        if (!(w > 0) || !std::isfinite(w))
            break;
        if (std::fabs(delta) < st.params.tolr ||
            (std::isfinite(size) && std::fabs(f) <= 8 * D.degree * eps * size))
            return true;
    }
    ui.log_line("* Problemas de convergência na normalização; K(jw)/e não normalizado");
    ui.log_line("  Erro atual: " + fmt_real(10, -1, std::fabs(delta)));
    return false;
}

}  // namespace

void normalise_band_edge(TState& st, TUserInterface& ui)
{
    TPolyStack& s = st.stack;
    // acc_x := alfa·X − Yr over acc_y = alfa·X, acc_z = Yr.
    s.acc_t = s.acc_y;
    s.acc_z = s.acc_x;
    s.acc_x = s.acc_y;
    s.acc_y = s.acc_z;
    poly_sub_pop(s);
    extended wp = 1;
    const bool found = band_edge(st, ui, s.acc_x, wp);
    s.acc_x = s.acc_y;
    s.acc_y = s.acc_z;
    if (!found)
        return;  // K is left centred at 1 rad/s
    // K(jw) → K(j·w·wp): coefficient i of a polynomial of degree d divided by wp^(d−i).
    TPoly& x = s.acc_x;
    TPoly& y = s.acc_y;
    for (int i = 0; i < x.degree; ++i)
        x.coef[i] = x.coef[i] / power(wp, x.degree - i);
    for (int i = 0; i < y.degree; ++i)
        y.coef[i] = y.coef[i] / power(wp, y.degree - i);
    y.cte = y.cte / power(wp, x.degree - y.degree);
    ui.log_line("- K(jw)/e normalizado");
}

void poly_w_to_s(TPoly& P)
{
    // w = s/j: the powers 1 and 2 (mod 4) change sign.
    for (int i = 0; i <= P.degree; ++i)
        if (i % 4 == 1 || i % 4 == 2)
            P.coef[i] = -P.coef[i];
    if (P.degree >= 0 && P.coef[P.degree] < 0)
        for (int i = 0; i <= P.degree; ++i)
            P.coef[i] = -P.coef[i];
    P.cte = std::fabs(P.cte);
}

void poly_mirror_product(TPolyStack& s, const TPoly& P)
{
    TPoly& x = s.acc_x;
    x.degree = P.degree;
    x.cte = P.cte * P.cte;
    for (int i = 0; i <= x.degree; ++i)
        x.coef[i] = 0;
    // The odd powers of s cancel in P(s)·P(−s): only i + j even is summed.
    for (int i = 0; i <= P.degree; ++i)
        for (int j = i % 2; j <= P.degree; j += 2) {
            const extended sign = i % 2 == 0 ? 1 : -1;
            x.coef[(i + j) / 2] += P.coef[i] * P.coef[j] * sign;
        }
}

namespace {

// H(u) = F.cte²·F(s)F(−s) + P.cte²·P(s)P(−s) with s = √u, which is E(s)E(−s) in
// u = s², and H′(u), evaluated from F and P themselves (either root s will do: H is
// even in s).
void feldtkeller(const TPoly& F, const TPoly& P, TZ u, TZ& h, TZ& h1)
{
    const TZ s = complex_sqrt(u);
    const TZ minus_s = {-s.re, -s.im};
    TZ f, f1, fm, fm1, p, p1, pm, pm1;
    horner(F, s, f, f1);
    horner(F, minus_s, fm, fm1);
    horner(P, s, p, p1);
    horner(P, minus_s, pm, pm1);
    const extended kf = F.cte * F.cte;
    const extended kp = P.cte * P.cte;
    h = kf * (f * fm) + kp * (p * pm);
    const TZ dh_ds = kf * (f1 * fm - f * fm1) + kp * (p1 * pm - p * pm1);
    h1 = dh_ds / (2 * s);
}

// The roots of E(s)E(−s) in u refined on F and P by the Aberth-Ehrlich iteration,
// each corrected as if the others were divided out. The coefficients of E(s)E(−s)
// are sums of products that lose what F and P know: for a Chebyshev filter of order
// 20 their rounding alone moves the poles by 1e-9, while F and P hold them to 1e-13.
// A root whose correction does not settle keeps the value found from the coefficients.
void polish_feldtkeller_roots(TRoots& r, int n, const TPoly& F, const TPoly& P)
{
    constexpr int polish_iterations = 60;
    constexpr extended settled = 1E-8L;
    const extended eps = std::numeric_limits<extended>::epsilon();
    std::array<TZ, max_poly_degree + 1> z{}, c{};
    for (int k = 1; k <= n; ++k) {
        z[k] = {r.root_re[k], r.root_im[k]};
        // Equal starts (a root taken as multiple) would never part: the copies are
        // moved apart a little, each in its own direction.
        for (int j = 1; j < k; ++j)
            if (z[j].re == z[k].re && z[j].im == z[k].im)
                z[k] = z[k] + (1E-3L * magnitude(z[k])) *
                                  TZ{std::cos(k * golden_angle), std::sin(k * golden_angle)};
    }
    extended last = std::numeric_limits<extended>::infinity();
    for (int iteration = 1; iteration <= polish_iterations; ++iteration) {
        extended biggest = 0;
        for (int k = 1; k <= n; ++k) {
            TZ h, h1;
            feldtkeller(F, P, z[k], h, h1);
            const TZ ratio = h / h1;
            TZ sum{};
            for (int j = 1; j <= n; ++j)
                if (j != k)
                    sum = sum + TZ{1, 0} / (z[k] - z[j]);
            c[k] = ratio / (TZ{1, 0} - ratio * sum);
            const extended size = magnitude(c[k]) / std::max(magnitude(z[k]), extended{1});
            if (!std::isfinite(size))
                return;  // two roots met, or an overflow: the roots found stay
            biggest = std::max(biggest, size);
        }
        for (int k = 1; k <= n; ++k)
            z[k] = z[k] - c[k];
        if (biggest <= 4 * eps || (biggest >= last / 2 && biggest < settled))
            break;
        last = biggest;
    }
    for (int k = 1; k <= n; ++k) {
        if (magnitude(c[k]) < settled * std::max(magnitude(z[k]), extended{1})) {
            r.root_re[k] = z[k].re;
            r.root_im[k] = z[k].im;
        }
    }
}

}  // namespace

void poles_and_e(TState& st, TUserInterface& ui, const TPoly& F, const TPoly& P, TPoly& E)
{
    TPolyStack& s = st.stack;
    TRoots& r = st.roots;
    poly_mirror_product(s, F);
    s.acc_y = s.acc_x;
    poly_mirror_product(s, P);
    poly_add_pop(s);  // E(s)E(−s) in u = s²
    find_roots(st, ui, false);
    const int n = s.acc_x.degree;
    polish_feldtkeller_roots(r, n, F, P);
    sort_roots(r, n, true);
    // Each root u gives the pole −√u in the left half plane.
    for (int i = 1; i <= n; ++i) {
        const extended radius = std::sqrt(std::hypot(r.root_re[i], r.root_im[i]));
        const extended theta = root_angle(r.root_re[i], r.root_im[i]);
        r.root_re[i] = -radius * std::cos(theta / 2);
        r.root_im[i] = radius * std::sin(theta / 2);
    }
    ui.log_line("- Polos calculados");
    e_from_poles(st, ui, 1);
    if (F.degree == P.degree)
        poly_scale(s, std::sqrt(F.cte * F.cte + P.cte * P.cte));
    else
        poly_scale(s, F.cte);
    E = s.acc_x;
    ui.log_line("- E(s) calculado");
}

void e_from_poles(TState& st, TUserInterface& ui, extended c)
{
    TPoly& re = st.stack.acc_x;  // real parts of the coefficients
    TPoly& im = st.stack.acc_y;  // imaginary parts
    const TRoots& r = st.roots;
    const int n = re.degree;
    re.cte = c;
    im.cte = c;
    im.degree = n;
    for (int k = 0; k <= n; ++k) {
        re.coef[k] = 0;
        im.coef[k] = 0;
    }
    re.coef[0] = 1;
    for (int i = 1; i <= n; ++i) {
        // Multiply by (s − p), p = root_re[i] + j·root_im[i]; the degree is i afterwards.
        const extended p_re = r.root_re[i];
        const extended p_im = r.root_im[i];
        for (int k = i; k >= 1; --k) {
            const extended t_re = re.coef[k - 1] - (p_re * re.coef[k] - p_im * im.coef[k]);
            const extended t_im = im.coef[k - 1] - (p_re * im.coef[k] + p_im * re.coef[k]);
            re.coef[k] = t_re;
            im.coef[k] = t_im;
        }
        const extended t_re = -(p_re * re.coef[0] - p_im * im.coef[0]);
        const extended t_im = -(p_re * im.coef[0] + p_im * re.coef[0]);
        re.coef[0] = t_re;
        im.coef[0] = t_im;
    }
    // The imaginary parts of a product over conjugate pairs are rounding; they are
    // measured against the size of the coefficients, which reaches 1e6 at order 28.
    extended biggest_im = 0, biggest_re = 0;
    for (int k = 0; k <= n; ++k) {
        biggest_im = std::max(biggest_im, std::fabs(im.coef[k]));
        biggest_re = std::max(biggest_re, std::fabs(re.coef[k]));
    }
    if (biggest_im > st.params.tolm * biggest_re)
        ui.log_line("* Possível cálculo inexato do polinômio E(s)");
}

extended root_angle(extended re, extended im)
{
    constexpr extended pi = std::numbers::pi_v<extended>;
    if (std::fabs(re) < 1E-9L) {
        if (std::fabs(im) < 1E-9L)
            return 0;
        return im > 0 ? pi / 2 : -pi / 2;
    }
    extended a = std::atan(im / re);
    if (re < 0)
        a = im > 0 ? a + pi : a - pi;
    return a;
}
