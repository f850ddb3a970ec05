#include "engine/optimise.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/complex_ext.h"
#include "engine/poly.h"
#include "model/text_forms.h"

namespace {

using TCoefs = std::array<extended, max_poly_degree + 1>;

// Iterations on one quadratic factor before another start is tried (or the user asked).
constexpr int bairstow_iterations = 150;
// Other starting factors tried before the user is asked: Bairstow's iteration can
// diverge from a fixed start, or meet a zero Jacobian (x³ + 4.84x + 1 from u = 0, v = 2.42).
constexpr int bairstow_restarts = 8;

// Cauchy's bound: every root x of a[0..k] has |x| < 1 + max |a[i]/a[k]|.
extended cauchy_bound(const TCoefs& a, int k)
{
    extended big = 0;
    for (int i = 0; i < k; ++i)
        big = std::max(big, std::fabs(a[i] / a[k]));
    return 1 + big;
}

struct TFactor {
    extended u = 0;
    extended v = 0;
};

// Restart j: a factor whose roots R·e^(±jφ) lie at the geometric mean R of the
// root magnitudes, at angles that follow the golden angle so that no two starts
// share a symmetry of the roots.
TFactor restart_factor(const TCoefs& a, int k, int j)
{
    extended R = std::pow(std::fabs(a[0] / a[k]), 1.0L / k);
    if (!std::isfinite(R) || R == 0)
        R = 1;
    R *= 1 + 0.25L * (j - 1);
    const extended golden_angle = 2.39996322972865332L;
    const extended phi = 0.3L + golden_angle * j;
    return {-2 * R * std::cos(phi), R * R};
}

constexpr extended eps = std::numeric_limits<extended>::epsilon();

// |a(x)| within a few roundings of its Horner evaluation, Σ|a_i|·|x|^i: x is a root
// to the precision of the coefficients, and no iteration on them can do better.
bool at_rounding_level(const TCoefs& a, int k, TZ x)
{
    TZ value{a[k], 0};
    extended size = std::fabs(a[k]);
    const extended x_abs = std::fabs(x.re) + std::fabs(x.im);
    for (int i = k - 1; i >= 0; --i) {
        value = value * x + TZ{a[i], 0};
        size = size * x_abs + std::fabs(a[i]);
    }
    return std::isfinite(size) && std::fabs(value.re) + std::fabs(value.im) <= 8 * k * eps * size;
}

// The roots of x² + u·x + v. The root of larger magnitude is formed without
// cancellation and the other from the product v: the textbook (−u ± √disc)/2 loses
// the small root when v ≪ u².
void quadratic_roots(extended u, extended v, TZ& x1, TZ& x2)
{
    const extended disc = u * u - 4 * v;
    if (disc >= 0) {
        const extended big = u <= 0 ? (std::sqrt(disc) - u) / 2 : (-u - std::sqrt(disc)) / 2;
        const extended small = big != 0 ? v / big : 0;
        x1 = {u <= 0 ? big : small, 0};
        x2 = {u <= 0 ? small : big, 0};
    } else {
        x1 = {-u / 2, std::sqrt(-disc) / 2};
        x2 = {-u / 2, -x1.im};
    }
}

enum class TBairstowEnd { converged, diverged, slow };

// Synthetic division of a[0..k] by x² + u·x + v: the quotient is b[2..k], the
// remainder b[1]·(x + u) + b[0].
void divide_by_factor(const TCoefs& a, int k, TFactor f, TCoefs& b)
{
    b[k] = a[k];
    b[k - 1] = a[k - 1] - f.u * b[k];
    for (int i = k - 2; i >= 0; --i)
        b[i] = a[i] - f.u * b[i + 1] - f.v * b[i + 2];
}

// Bairstow's iteration on the factor x² + u·x + v of a[0..k], k ≥ 3; b receives
// the quotient of the last division. The correction solves
// [c2 c3; c1 c2]·(du, dv) = (b1, b0) with the quotients formed without products
// when no c is zero, as the products overflow for large factors.
TBairstowEnd bairstow_iterate(const TCoefs& a, int k, TFactor& f, TCoefs& b, extended tol,
                              extended& err)
{
    const extended limit = 10 * cauchy_bound(a, k);
    extended last_err = std::numeric_limits<extended>::infinity();
    TCoefs c{};
    for (int iterations = 1; iterations <= bairstow_iterations; ++iterations) {
        const extended u = f.u;
        const extended v = f.v;
        divide_by_factor(a, k, f, b);
        c[k] = b[k];
        c[k - 1] = b[k - 1] - u * c[k];
        for (int i = k - 2; i >= 1; --i)
            c[i] = b[i] - u * c[i + 1] - v * c[i + 2];
        const extended c1 = c[1], c2 = c[2], c3 = c[3], b0 = b[0], b1 = b[1];
        extended du, dv;
        if (c1 == 0 || c2 == 0 || c3 == 0) {
            const extended det = c2 * c2 - c1 * c3;
            if (det == 0)
                return TBairstowEnd::diverged;
            du = (b0 * c3 - b1 * c2) / det;
            dv = (b1 * c1 - b0 * c2) / det;
        } else {
            const extended den_u = c2 / c3 - c1 / c2;
            const extended den_v = c2 / c1 - c3 / c2;
            if (den_u == 0 || den_v == 0)
                return TBairstowEnd::diverged;
            du = (b0 / c2 - b1 / c3) / den_u;
            dv = (b1 / c2 - b0 / c1) / den_v;
        }
        f.u = u - du;
        f.v = v - dv;
        err = std::fabs(du) + std::fabs(dv);
        // A factor with a root beyond Cauchy's bound is no factor: the iteration diverges.
        if (!std::isfinite(err) || std::fabs(f.u) > 2 * limit || std::fabs(f.v) > limit * limit)
            return TBairstowEnd::diverged;
        // Relative to the factor's size as well: for large roots the absolute
        // tolerance lies below the rounding of u and v. Where roots crowd, the
        // corrections stall at the rounding of the coefficients instead, and the
        // factor is taken once the polynomial vanishes there to that rounding.
        if (err < tol || err < tol * (std::fabs(f.u) + std::fabs(f.v)))
            return TBairstowEnd::converged;
        if (err > last_err / 4) {  // not converging quadratically: perhaps at the rounding level
            TZ x1, x2;
            quadratic_roots(f.u, f.v, x1, x2);
            if (at_rounding_level(a, k, x1) && at_rounding_level(a, k, x2))
                return TBairstowEnd::converged;
        }
        last_err = err;
    }
    return TBairstowEnd::slow;
}

// Finds one quadratic factor of a[0..k], k ≥ 3, starting from f; false when the
// user stops. After the automatic restarts the user is asked for a new start.
bool find_factor(TState& st, TUserInterface& ui, const TCoefs& a, int k, TFactor& f, TCoefs& b)
{
    const TFactor first = f;
    int restarts = 0;
    for (;;) {
        extended err = 0;
        if (bairstow_iterate(a, k, f, b, st.bairstow_tol, err) == TBairstowEnd::converged)
            return true;
        if (restarts < bairstow_restarts) {
            ++restarts;
            f = restart_factor(a, k, restarts);
            continue;
        }
        ui.log_line("* Problemas de convergência no cálculo das frequências dos extremos");
        ui.log_line("  Erro atual no cálculo de raízes: " + fmt_compact(err));
        st.interrupted = ui.ask_yes_no("Interromper?");
        if (st.interrupted)
            return false;
        if (!std::isfinite(f.u) || !std::isfinite(f.v))
            f = first;  // the user is shown a number to edit, not an overflow
        ui.ask_real("Nova tolerância p/raízes", st.bairstow_tol);
        ui.ask_real("Nova aproximação para u", f.u);
        ui.ask_real("Nova aproximação para v", f.v);
    }
}

// The roots of x² + u·x + v at indices k and k−1.
void store_quadratic_roots(TRoots& r, int k, extended u, extended v)
{
    TZ x1, x2;
    quadratic_roots(u, v, x1, x2);
    r.root_re[k] = x1.re;
    r.root_im[k] = x1.im;
    r.root_re[k - 1] = x2.re;
    r.root_im[k - 1] = x2.im;
}

}  // namespace

void extreme_roots(TState& st, TUserInterface& ui)
{
    TRoots& r = st.roots;
    int k = st.stack.acc_x.degree;
    if (k <= 0)
        return;
    TCoefs a{};
    for (int i = 0; i <= k; ++i)
        a[i] = st.stack.acc_x.coef[i];
    TFactor f{-(st.params.xr0 + st.params.xi0),
              st.params.xr0 * st.params.xr0 + st.params.xi0 * st.params.xi0};
    while (a[0] == 0 && k > 1) {
        r.root_re[k] = 0;
        r.root_im[k] = 0;
        --k;
        for (int i = 0; i <= k; ++i)
            a[i] = a[i + 1];
    }
    TCoefs b{};
    for (;;) {
        if (k == 1) {
            r.root_re[1] = -a[0] / a[1];
            r.root_im[1] = 0;
            return;
        }
        if (k == 2) {
            store_quadratic_roots(r, 2, a[1] / a[2], a[0] / a[2]);
            return;
        }
        if (!find_factor(st, ui, a, k, f, b))
            return;
        store_quadratic_roots(r, k, f.u, f.v);
        // Deflation by the final factor: the last division of the iteration used the
        // factor before its last correction. The factor starts the next search.
        divide_by_factor(a, k, f, b);
        k -= 2;
        for (int i = 0; i <= k; ++i)
            a[i] = b[i + 2];
    }
}

void solve_system(TState& st, TUserInterface& ui, TSystem& A, int m)
{
    st.interrupted = false;
    for (int i = 1; i <= m; ++i) {
        int pivot_row = i;
        extended biggest = 0;
        for (int r = i; r <= m; ++r) {
            if (std::fabs(A[r][i]) > biggest) {
                biggest = std::fabs(A[r][i]);
                pivot_row = r;
            }
        }
        if (pivot_row != i)
            std::swap(A[i], A[pivot_row]);
        const extended pivot = A[i][i];
        if (!(std::fabs(pivot) >= st.params.tolp)) {
            ui.log_line("* Sistema de equações singular");
            st.interrupted = true;
            return;
        }
        // Column i is cleared last: every other column still reads its factor A[r][i].
        for (int j = m + 1; j >= i; --j) {
            A[i][j] = A[i][j] / pivot;
            for (int r = 1; r <= m; ++r)
                if (r != i)
                    A[r][j] = A[r][j] - A[r][i] * A[i][j];
        }
    }
}

namespace {

// acc_x := N(w) = P′·Qr − P·Qr′, the numerator of (P/Qr)′, with Qr = w^n·Q(1/w)
// left in acc_y.
void derivative_numerator(TState& st, const TPoly& P, const TPoly& Q)
{
    TPolyStack& s = st.stack;
    s.acc_x = P;
    s.acc_y = Q;
    poly_reverse(s.acc_y);
    poly_clean(s.acc_y, st.params.toln);
    s.acc_z = s.acc_x;
    s.acc_t = s.acc_y;
    poly_derive(s);
    poly_mul_pop(s);  // P′·Qr
    s.acc_z = s.acc_x;
    s.acc_x = s.acc_t;
    poly_derive(s);
    poly_mul_pop(s);  // Qr′·P over P′·Qr
    poly_sub_pop(s);
    poly_clean(s.acc_x, st.params.toln);
}

// N(w) = w^(p−1)·M(w²): keeps the coefficients of the powers p−1, p+1, ... For
// p = 0 the constant term of the odd N (zero) stays, so M has the root u = 0.
void substitute_u_for_w2(TPoly& N, int p)
{
    const int d = (N.degree - (p - 1)) / 2;
    for (int i = 0; i <= d; ++i)
        if (2 * i + p - 1 >= 0)
            N.coef[i] = N.coef[2 * i + p - 1];
    N.degree = d;
}

// Newton's correction M(u)/M′(u) for M(w²) = w^(1−p)·N(w), N = P′·Qr − P·Qr′,
// evaluated from P and Qr themselves. The coefficients of N are sums of products
// that cancel near w = 1, where the extremes of a selective filter crowd: through
// them a Cauer filter of order 12 loses eight digits of its extremes.
extended newton_correction(const TPoly& P, const TPoly& Qr, int p, extended u)
{
    // M/M′ = 2u·N / (w·N′ + (1 − p)·N), w = √u
    if (u >= 0) {
        const extended w = std::sqrt(u);
        extended a, a1, a2, b, b1, b2;
        poly_derivatives(P, w, a, a1, a2);
        poly_derivatives(Qr, w, b, b1, b2);
        const extended N = a1 * b - a * b1;
        const extended N1 = a2 * b - a * b2;
        return 2 * u * N / (w * N1 + (1 - p) * N);
    }
    const TZ w = complex_sqrt({u, 0});  // imaginary: M/M′ is real all the same
    TZ a, a1, a2, b, b1, b2;
    horner(P, w, a, a1, a2);
    horner(Qr, w, b, b1, b2);
    const TZ N = a1 * b - a * b1;
    const TZ N1 = a2 * b - a * b2;
    return ((2 * u) * N / (w * N1 + static_cast<extended>(1 - p) * N)).re;
}

// Bairstow's roots of M refined on P and Qr by the Aberth-Ehrlich iteration, all
// at once in real arithmetic: each root is corrected as if the others were divided
// out, so crowded roots separate without deflation (Aberth, Math. Comp. 27, 1973).
// A complex pair a ± jb starts as the reals a ± b: in a valid step every root of M
// is real, and two crowded real roots often come out of Bairstow as such a pair.
// A root whose correction does not settle keeps Bairstow's value (a true complex
// pair, which the step then reports).
void polish_extreme_roots(TRoots& r, int d, const TPoly& P, const TPoly& Qr, int p)
{
    constexpr int polish_iterations = 40;
    constexpr extended settled = 1E-8L;  // relative correction of a root that has converged
    std::array<extended, max_poly_degree + 1> x{}, c{};
    for (int k = 1; k <= d; ++k)
        x[k] = r.root_re[k] + r.root_im[k];
    extended last = std::numeric_limits<extended>::infinity();
    for (int iteration = 1; iteration <= polish_iterations; ++iteration) {
        extended biggest = 0;
        for (int k = 1; k <= d; ++k) {
            c[k] = 0;
            if (x[k] == 0)  // the exact root of M at u = 0
                continue;
            const extended ratio = newton_correction(P, Qr, p, x[k]);
            extended sum = 0;
            for (int j = 1; j <= d; ++j)
                if (j != k)
                    sum += 1 / (x[k] - x[j]);
            c[k] = ratio / (1 - ratio * sum);
            if (!std::isfinite(c[k]))
                return;  // two approximations met, or an overflow: Bairstow's roots stay
            biggest = std::max(biggest, std::fabs(c[k]) / std::max(std::fabs(x[k]), extended{1}));
        }
        for (int k = 1; k <= d; ++k)
            x[k] -= c[k];
        // Converged, or down to the rounding of the evaluation: the corrections stop shrinking.
        if (biggest <= 4 * eps || (biggest >= last / 2 && biggest < settled))
            break;
        last = biggest;
    }
    for (int k = 1; k <= d; ++k) {
        if (std::fabs(c[k]) < settled * std::max(std::fabs(x[k]), extended{1})) {
            r.root_re[k] = x[k];
            r.root_im[k] = 0;
        }
    }
}

}  // namespace

void optimise_step(TState& st, TUserInterface& ui, TPoly& P, const TPoly& Q, const TExtremes& vals,
                   TExtremes& freqs, int n, int p, extended alfa)
{
    const int m = (n - p) / 2 + 1;
    TExtremes old = freqs;
    derivative_numerator(st, P, Q);
    const TPoly Qr = st.stack.acc_y;
    substitute_u_for_w2(st.stack.acc_x, p);
    if (m > 1 && st.stack.acc_x.degree < m - 1) {
        // Rounding removed the leading coefficients: fewer candidates than extremes.
        ui.log_line("* Sequência de extremos inválida");
        st.interrupted = true;
        return;
    }
    extreme_roots(st, ui);
    if (st.interrupted)
        return;
    polish_extreme_roots(st.roots, st.stack.acc_x.degree, P, Qr, p);
    sort_roots(st.roots, st.stack.acc_x.degree, true);

    for (int k = 1; k <= m - 1; ++k) {
        if (st.roots.root_im[k] != 0)
            ui.log_line("* Precisão insuficiente no cálculo de raízes");
        if (st.roots.root_re[k] < 0)
            ui.log_line("* Sequência de extremos inválida");
        freqs[k] = std::sqrt(std::fabs(st.roots.root_re[k]));
    }
    for (int k = 1; k <= m - 1; ++k) {
        if (std::fabs(freqs[k] - old[k]) > st.params.tolo) {
            st.converged = false;
            break;
        }
    }

    TSystem A{};
    for (int k = 1; k <= m - 1; ++k) {
        const extended w = freqs[k];
        extended power_of_w = 1;
        for (int i = 0; i < p; ++i)
            power_of_w *= w;
        for (int j = 1; j <= m; ++j) {
            A[k][j] = power_of_w;  // w^(p + 2(j−1))
            power_of_w *= w * w;
        }
        A[k][m + 1] = vals[k] * poly_value(Qr, w) / alfa;
    }
    for (int j = 1; j <= m + 1; ++j)
        A[m][j] = 1;  // P(1) = 1
    solve_system(st, ui, A, m);
    if (st.interrupted)
        return;

    TPoly& x = st.stack.acc_x;
    x = TPoly{};
    for (int j = 1; j <= m; ++j)
        x.coef[p + 2 * (j - 1)] = A[j][m + 1];
    x.degree = n;
    x.cte = 1;
    P = x;
}

void optimise_filter(TState& st, TUserInterface& ui, TFilter& filter)
{
    int counter = 0;
    for (;;) {
        ++counter;
        if (counter > 100) {
            ui.log_line("Problemas de convergência na otimização");
            st.interrupted = ui.ask_yes_no("Interromper?");
            if (st.interrupted)
                return;
            // The answer changes the parameter itself: it holds for the following filters too.
            ui.ask_real("Tolerância para otimização", st.params.tolo);
            counter = 0;
        }
        if (ui.keep_alive()) {
            st.interrupted = true;
            return;
        }
        st.converged = true;
        optimise_step(st, ui, filter.X, filter.Y, filter.fx, filter.wx, filter.n, filter.px,
                      filter.alfa);
        if (st.interrupted)
            return;
        optimise_step(st, ui, filter.Y, filter.X, filter.fy, filter.wy, filter.n, filter.py,
                      filter.alfa);
        if (st.interrupted)
            return;
        if (st.converged)
            return;
    }
}
