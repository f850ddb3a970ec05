#include "engine/optimise.h"
#include "engine/zeros_exchange.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/text_forms.h"
#include "numeric/compensated.h"
#include "numeric/complex.h"
#include "numeric/horner.h"
#include "numeric/polish.h"
#include "numeric/real.h"
#include "numeric/wide.h"

namespace {

// Iterations on one quadratic factor before another start is tried (or the user asked).
constexpr int bairstow_iterations = 150;
// Other starting factors tried before the user is asked: Bairstow's iteration can
// diverge from a fixed start, or meet a zero Jacobian (x³ + 4.84x + 1 from u = 0, v = 2.42).
constexpr int bairstow_restarts = 8;
// Cycles before the user is asked whether to go on.
constexpr int cycles_before_question = 100;
// An exchange stalls when, over this many consecutive cycles above tolo, its
// largest move fails to shrink by a tenth each time: the rounding of the
// polynomials, not their distance from the optimum, moves the extremes then.
constexpr int stall_cycles = 5;
// Refinements of the solution of the system of both polynomials.
constexpr int refinement_passes = 2;
// Iterations of the polish of Bairstow's roots of the extremes' polynomial: from
// roots right to some digits it settles in a few; a root that does not keeps
// Bairstow's value.
constexpr int extreme_polish_iterations = 40;

template <class R>
struct TFactor {
    R u;
    R v;
};

// Cauchy's bound: every root x of a has |x| < 1 + max |a[i]/a[k]|, k its degree.
template <class R>
R cauchy_bound(const TPolyOf<R>& a)
{
    using std::fabs;
    R big(0);
    for (int i = 0; i < a.degree; ++i) {
        const R ratio = fabs(a.coef[i] / a.coef[a.degree]);
        if (ratio > big)
            big = ratio;
    }
    return 1 + big;
}

// Restart j: a factor whose roots lie at the geometric mean of the root
// magnitudes, at golden-angle steps so that no two starts share a symmetry of
// the roots.
template <class R>
TFactor<R> restart_factor(const TPolyOf<R>& a, int j)
{
    using std::fabs;
    using std::isfinite;
    using std::pow;
    const int k = a.degree;
    R radius = pow(R(fabs(a.coef[0] / a.coef[k])), R(1) / k);
    if (!isfinite(radius) || radius == 0)
        radius = 1;
    radius *= 1 + R(j - 1) / 4;
    const TComplexOf<R> x = golden_start(radius, R(3) / 10, j);
    return {-2 * x.re, radius * radius};
}

// The roots of x² + u·x + v. The root of larger magnitude is formed without
// cancellation and the other from the product v: the textbook (−u ± √disc)/2
// loses the small root when v ≪ u².
template <class R>
void quadratic_roots(const R& u, const R& v, TComplexOf<R>& x1, TComplexOf<R>& x2)
{
    using std::sqrt;
    const R disc = u * u - 4 * v;
    if (disc >= 0) {
        const R big = u <= 0 ? R((sqrt(disc) - u) / 2) : R((-u - sqrt(disc)) / 2);
        const R small = big != 0 ? R(v / big) : R(0);
        x1 = {u <= 0 ? big : small, R(0)};
        x2 = {u <= 0 ? small : big, R(0)};
    } else {
        x1 = {-u / 2, sqrt(-disc) / 2};
        x2 = {-u / 2, -x1.im};
    }
}

// a vanishes at x to the rounding of its coefficients.
template <class R>
bool root_at_rounding_level(const TPolyOf<R>& a, const TComplexOf<R>& x)
{
    const TComplexOf<R> value = horner(a, x);
    return at_rounding_level(taxicab(value), horner_bound(a, taxicab(x)), a.degree);
}

enum class TBairstowEnd { converged, diverged, slow };

// Synthetic division of a by x² + u·x + v: the quotient is b[2..k], the
// remainder b[1]·(x + u) + b[0].
template <class R>
void divide_by_factor(const TPolyOf<R>& a, const TFactor<R>& f, TPolyOf<R>& b)
{
    const int k = a.degree;
    b.degree = k;
    b.coef[k] = a.coef[k];
    b.coef[k - 1] = a.coef[k - 1] - f.u * b.coef[k];
    for (int i = k - 2; i >= 0; --i)
        b.coef[i] = a.coef[i] - f.u * b.coef[i + 1] - f.v * b.coef[i + 2];
}

// Bairstow's iteration on the factor x² + u·x + v of a, degree k ≥ 3; b receives
// the quotient of the last division. The correction solves
// [c2 c3; c1 c2]·(du, dv) = (b1, b0) with the quotients formed without products
// when no c is zero, as the products overflow for large factors.
template <class R>
TBairstowEnd bairstow_iterate(const TPolyOf<R>& a, TFactor<R>& f, TPolyOf<R>& b, const R& tol,
                              R& err)
{
    using std::fabs;
    using std::isfinite;
    const int k = a.degree;
    const R limit = 10 * cauchy_bound(a);
    R last_err = R(1) / real_epsilon<R>();
    TPolyOf<R> c;
    for (int iterations = 1; iterations <= bairstow_iterations; ++iterations) {
        const R u = f.u;
        const R v = f.v;
        divide_by_factor(a, f, b);
        c.coef[k] = b.coef[k];
        c.coef[k - 1] = b.coef[k - 1] - u * c.coef[k];
        for (int i = k - 2; i >= 1; --i)
            c.coef[i] = b.coef[i] - u * c.coef[i + 1] - v * c.coef[i + 2];
        const R& c1 = c.coef[1];
        const R& c2 = c.coef[2];
        const R& c3 = c.coef[3];
        const R& b0 = b.coef[0];
        const R& b1 = b.coef[1];
        R du, dv;
        if (c1 == 0 || c2 == 0 || c3 == 0) {
            const R det = c2 * c2 - c1 * c3;
            if (det == 0)
                return TBairstowEnd::diverged;
            du = (b0 * c3 - b1 * c2) / det;
            dv = (b1 * c1 - b0 * c2) / det;
        } else {
            const R den_u = c2 / c3 - c1 / c2;
            const R den_v = c2 / c1 - c3 / c2;
            if (den_u == 0 || den_v == 0)
                return TBairstowEnd::diverged;
            du = (b0 / c2 - b1 / c3) / den_u;
            dv = (b1 / c2 - b0 / c1) / den_v;
        }
        f.u = u - du;
        f.v = v - dv;
        err = fabs(du) + fabs(dv);
        // A factor with a root beyond Cauchy's bound is no factor: the iteration diverges.
        if (!isfinite(err) || fabs(f.u) > 2 * limit || fabs(f.v) > limit * limit)
            return TBairstowEnd::diverged;
        // Relative to the factor's size as well: for large roots the absolute
        // tolerance lies below the rounding of u and v. Where roots crowd, the
        // corrections stall at the rounding of the coefficients instead, and the
        // factor is taken once the polynomial vanishes there to that rounding.
        if (err < tol || err < tol * (fabs(f.u) + fabs(f.v)))
            return TBairstowEnd::converged;
        if (err > last_err / 4) {  // not converging quadratically: perhaps at the rounding level
            TComplexOf<R> x1, x2;
            quadratic_roots(f.u, f.v, x1, x2);
            if (root_at_rounding_level(a, x1) && root_at_rounding_level(a, x2))
                return TBairstowEnd::converged;
        }
        last_err = err;
    }
    return TBairstowEnd::slow;
}

// Finds one quadratic factor of a (degree ≥ 3) starting from f; false when the
// user stops or the width is not enough. After the automatic restarts the user
// is asked for a new start.
template <class R>
bool find_factor(TComputation<R>& c, const TPolyOf<R>& a, TFactor<R>& f, TPolyOf<R>& b)
{
    using std::isfinite;
    const TFactor<R> first = f;
    int restarts = 0;
    for (;;) {
        R err(0);
        if (bairstow_iterate(a, f, b, c.bairstow_tol, err) == TBairstowEnd::converged)
            return true;
        if (restarts < bairstow_restarts) {
            ++restarts;
            f = restart_factor(a, restarts);
            continue;
        }
        if (c.widen("frequências dos extremos sem convergência"))
            return false;
        c.ui.log_line("* Problemas de convergência no cálculo das frequências dos extremos");
        c.ui.log_line("  Erro atual no cálculo de raízes: " + fmt_compact(to_extended(err)));
        c.interrupted = c.ui.ask_yes_no("Interromper?");
        if (c.interrupted)
            return false;
        if (!isfinite(f.u) || !isfinite(f.v))
            f = first;  // the user is shown a number to edit, not an overflow
        ask_real_at_width(c.ui, "Nova tolerância p/raízes", c.bairstow_tol);
        ask_real_at_width(c.ui, "Nova aproximação para u", f.u);
        ask_real_at_width(c.ui, "Nova aproximação para v", f.v);
    }
}

// The roots of x² + u·x + v at indices k and k−1.
template <class R>
void store_quadratic_roots(TRootsOf<R>& r, int k, const R& u, const R& v)
{
    TComplexOf<R> x1, x2;
    quadratic_roots(u, v, x1, x2);
    r.root_re[k] = x1.re;
    r.root_im[k] = x1.im;
    r.root_re[k - 1] = x2.re;
    r.root_im[k - 1] = x2.im;
}

}  // namespace

template <class R>
TRootsOf<R> extreme_roots(TComputation<R>& c, const TPolyOf<R>& M)
{
    TRootsOf<R> r;
    TPolyOf<R> a = M;
    int& k = a.degree;
    if (k <= 0)
        return r;
    const R xr0(c.params.xr0);
    const R xi0(c.params.xi0);
    TFactor<R> f{-(xr0 + xi0), xr0 * xr0 + xi0 * xi0};
    while (a.coef[0] == 0 && k > 1) {
        r.root_re[k] = 0;
        r.root_im[k] = 0;
        --k;
        for (int i = 0; i <= k; ++i)
            a.coef[i] = a.coef[i + 1];
    }
    TPolyOf<R> b;
    for (;;) {
        if (k == 1) {
            r.root_re[1] = -a.coef[0] / a.coef[1];
            r.root_im[1] = 0;
            return r;
        }
        if (k == 2) {
            store_quadratic_roots(r, 2, R(a.coef[1] / a.coef[2]), R(a.coef[0] / a.coef[2]));
            return r;
        }
        if (!find_factor(c, a, f, b))
            return r;
        store_quadratic_roots(r, k, f.u, f.v);
        // Deflation by the final factor: the last division of the iteration used the
        // factor before its last correction. The factor starts the next search.
        divide_by_factor(a, f, b);
        k -= 2;
        for (int i = 0; i <= k; ++i)
            a.coef[i] = b.coef[i + 2];
    }
}

template <class R>
TSystemOf<R> make_system(int m)
{
    return TSystemOf<R>(static_cast<std::size_t>(m) + 1,
                        std::vector<R>(static_cast<std::size_t>(m) + 2, R(0)));
}

template <class R>
bool eliminate(TSystemOf<R>& A, int m, const R& tolp)
{
    using std::fabs;
    std::vector<R> scale(static_cast<std::size_t>(m) + 1, R(0));
    for (int r = 1; r <= m; ++r)
        for (int j = 1; j <= m; ++j)
            if (fabs(A[r][j]) > scale[r])
                scale[r] = fabs(A[r][j]);
    for (int i = 1; i <= m; ++i) {
        int pivot_row = i;
        R biggest(0);
        for (int r = i; r <= m; ++r) {
            if (fabs(A[r][i]) > biggest) {
                biggest = fabs(A[r][i]);
                pivot_row = r;
            }
        }
        if (pivot_row != i) {
            std::swap(A[i], A[pivot_row]);
            std::swap(scale[i], scale[pivot_row]);
        }
        const R pivot = A[i][i];
        if (!(fabs(pivot) >= tolp * scale[i]) || pivot == 0)
            return false;
        std::vector<R>& row_i = A[i];
        for (int j = m + 1; j >= i; --j)
            row_i[j] /= pivot;
        // Row by row, each row's factor A[r][i] read before its column i is
        // cleared (to exactly 0: A[i][i] is now 1). The products are formed in
        // `product`: at a wide width a temporary in this innermost loop would
        // be an allocation.
        R product;
        for (int r = 1; r <= m; ++r) {
            if (r == i)
                continue;
            std::vector<R>& row = A[r];
            const R& factor = row[i];  // changed only by the last step, j = i
            for (int j = m + 1; j >= i; --j) {
                product = factor;
                product *= row_i[j];
                row[j] -= product;
            }
        }
    }
    return true;
}

template <class R>
void solve_system(TComputation<R>& c, TSystemOf<R>& A, int m)
{
    c.interrupted = false;
    if (eliminate(A, m, c.tol.tolp))
        return;
    if (c.widen("sistema de equações singular"))
        return;
    c.ui.log_line("* Sistema de equações singular");
    c.interrupted = true;
}

namespace {

// Qr(w) = w^n·Q(1/w) with the zero leading coefficients removed.
template <class R>
TPolyOf<R> reflected(const TPolyOf<R>& Q, const R& toln)
{
    TPolyOf<R> Qr = Q;
    poly_reverse(Qr);
    poly_clean(Qr, toln);
    return Qr;
}

// N(w) = P′·Qr − P·Qr′, the numerator of (P/Qr)′.
template <class R>
TPolyOf<R> derivative_numerator(const TPolyOf<R>& P, const TPolyOf<R>& Qr, const R& toln)
{
    TPolyOf<R> N = poly_difference(poly_product(poly_derivative(P), Qr), poly_product(poly_derivative(Qr), P));
    poly_clean(N, toln);
    return N;
}

// N(w) = w^(p−1)·M(w²): keeps the coefficients of the powers p−1, p+1, ... For
// p = 0 the constant term of the odd N (zero) stays, so M has the root u = 0.
template <class R>
void substitute_u_for_w2(TPolyOf<R>& N, int p)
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
template <class R>
R newton_correction(const TPolyOf<R>& P, const TPolyOf<R>& Qr, int p, const R& u)
{
    // M/M′ = 2u·N / (w·N′ + (1 − p)·N), w = √u
    using std::sqrt;
    if (u == 0)
        return R(0);  // the exact root of M at u = 0 (p = 0), or a root of N there
    if (u > 0) {
        const R w = sqrt(u);
        R a, a1, a2, b, b1, b2;
        horner(P, w, a, a1, a2);
        horner(Qr, w, b, b1, b2);
        const R N = a1 * b - a * b1;
        const R N1 = a2 * b - a * b2;
        return 2 * u * N / (w * N1 + R(1 - p) * N);
    }
    const TComplexOf<R> w = complex_sqrt(TComplexOf<R>(u));  // imaginary: M/M′ is real all the same
    TComplexOf<R> a, a1, a2, b, b1, b2;
    horner(P, w, a, a1, a2);
    horner(Qr, w, b, b1, b2);
    const TComplexOf<R> N = a1 * b - a * b1;
    const TComplexOf<R> N1 = a2 * b - a * b2;
    return ((R(2) * u) * N / (w * N1 + R(1 - p) * N)).re;
}

// Bairstow's roots of M refined on P and Qr by the Aberth-Ehrlich iteration, in
// real arithmetic. A complex pair a ± jb starts as the reals a ± b: in a valid
// step every root of M is real, and two crowded real roots often come out of
// Bairstow as such a pair. A root whose correction does not settle keeps
// Bairstow's value (a true complex pair, which the step then reports).
template <class R>
void polish_extreme_roots(TRootsOf<R>& r, int d, const TPolyOf<R>& P, const TPolyOf<R>& Qr, int p)
{
    std::vector<R> x;
    for (int k = 1; k <= d; ++k)
        x.push_back(r.root_re[k] + r.root_im[k]);
    const std::vector<bool> settled =
        aberth_polish(x, extreme_polish_iterations, R(1E-8L),
                      [&](const R& u) { return newton_correction(P, Qr, p, u); });
    for (int k = 1; k <= d; ++k) {
        if (settled[k - 1]) {
            r.root_re[k] = x[k - 1];
            r.root_im[k] = 0;
        }
    }
}

enum class TExtremesFound {
    valid,     // m − 1 real roots in [0, ∞) came first
    doubtful,  // a complex or negative root among them
    none,      // stopped, or fewer candidates than extremes
};

// What a search of the extremes found: the roots 1..count of M(u), N(w) =
// w^(p−1)·M(w²), by ascending value.
template <class R>
struct TExtremeSearch {
    TExtremesFound found = TExtremesFound::none;
    TRootsOf<R> roots;
    int count = 0;
};

// The extremes of P/Qr from scratch: the roots of M by Bairstow's method,
// polished on P and Qr, by ascending value; the first m − 1 are the squared
// frequencies of the extremes in [0, 1), whose frequencies go to freqs (from the
// magnitude of a negative one).
template <class R>
TExtremeSearch<R> locate_extremes(TComputation<R>& c, const TPolyOf<R>& P, const TPolyOf<R>& Q, int p,
                                  int m, TExtremesOf<R>& freqs)
{
    using std::fabs;
    using std::sqrt;
    TExtremeSearch<R> search;
    const TPolyOf<R> Qr = reflected(Q, c.tol.toln);
    TPolyOf<R> M = derivative_numerator(P, Qr, c.tol.toln);
    substitute_u_for_w2(M, p);
    if (m > 1 && M.degree < m - 1)
        return search;  // rounding removed the leading coefficients
    search.roots = extreme_roots(c, M);
    if (c.interrupted)
        return search;
    search.count = M.degree;
    TRootsOf<R>& r = search.roots;
    polish_extreme_roots(r, M.degree, P, Qr, p);
    sort_roots(r, M.degree, true);
    // A complex pair a ± jb among them stands for two extremes the function has
    // lost; it gives the nodes a − b and a + b rather than a twice, which would
    // make the next system singular.
    search.found = TExtremesFound::valid;
    std::vector<R> u;
    for (int k = 1; k <= m - 1; ++k) {
        if (r.root_im[k] != 0 || r.root_re[k] < 0)
            search.found = TExtremesFound::doubtful;
        u.push_back(fabs(r.root_re[k] + r.root_im[k]));
    }
    std::sort(u.begin(), u.end());
    for (int k = 1; k <= m - 1; ++k)
        freqs[k] = sqrt(u[k - 1]);
    return search;
}

// The extremes of a single step, with the warnings of a doubtful search.
template <class R>
void search_extremes(TComputation<R>& c, const TPolyOf<R>& P, const TPolyOf<R>& Q, int p, int m,
                     TExtremesOf<R>& freqs)
{
    const TExtremeSearch<R> search = locate_extremes(c, P, Q, p, m, freqs);
    if (c.interrupted)
        return;
    if (search.found == TExtremesFound::none) {
        if (c.widen("extremos perdidos no arredondamento"))
            return;
        c.ui.log_line("* Sequência de extremos inválida");
        c.interrupted = true;
        return;
    }
    if (search.found == TExtremesFound::valid)
        return;
    // Warnings only: in the early cycles of a selective filter the search can
    // meet such roots at any width, and the cycles that follow set them right.
    for (int k = 1; k <= m - 1; ++k) {
        if (search.roots.root_im[k] != 0)
            c.ui.log_line("* Precisão insuficiente no cálculo de raízes");
        if (search.roots.root_re[k] < 0)
            c.ui.log_line("* Sequência de extremos inválida");
    }
}

// The extremes of P/Qr followed from where the last cycle found them, by Newton's
// iteration with Aberth's correction among them: near the optimum they move
// little, and the other roots of M (those of the other band) are never needed.
// False, with freqs unchanged, when the result cannot be trusted to be the same
// extremes: a root that does not settle, or one that moved by a quarter of its
// distance to a neighbour, left [0, 1) or was not in order to begin with.
template <class R>
bool track_extremes(const TPolyOf<R>& P, const TPolyOf<R>& Qr, int p, int m, TExtremesOf<R>& freqs)
{
    using std::fabs;
    using std::min;
    using std::sqrt;
    const int d = m - 1;
    std::vector<R> old(static_cast<std::size_t>(d)), gap(static_cast<std::size_t>(d));
    for (int k = 1; k <= d; ++k)
        old[k - 1] = freqs[k] * freqs[k];
    // The gaps to the neighbours, with 0 and 1 as the outer ones: the roots of the
    // other band lie beyond 1.
    for (int k = 0; k < d; ++k) {
        const R below = k > 0 ? R(old[k] - old[k - 1]) : R(p == 0 ? R(1) : old[k]);
        const R above = k + 1 < d ? R(old[k + 1] - old[k]) : R(1 - old[k]);
        if (!(below > 0) || !(above > 0))
            return false;
        gap[k] = min(below, above);
    }
    if (p == 0 && old[0] != 0)
        return false;
    std::vector<R> u = old;
    const std::vector<bool> settled =
        aberth_polish(u, 30, sqrt(real_epsilon<R>()),
                      [&](const R& x) { return newton_correction(P, Qr, p, x); });
    for (int k = 0; k < d; ++k)
        if (!settled[k] || !(fabs(u[k] - old[k]) < gap[k] / 4) || u[k] < 0 || !(u[k] < 1))
            return false;
    for (int k = 1; k <= d; ++k)
        freqs[k] = sqrt(u[k - 1]);
    return true;
}

// The largest move of an extreme frequency of a band; a band without extremes
// moves by nothing, and never holds the convergence back.
// A search from scratch finds the extremes `freqs` of P/Qr again, each within a
// quarter of its distance to a neighbour, nothing doubtful among them and no
// other extreme below w = 1.
template <class R>
bool same_extremes(TComputation<R>& c, const TPolyOf<R>& P, const TPolyOf<R>& Q, int p, int m,
                   const TExtremesOf<R>& freqs)
{
    using std::fabs;
    if (m <= 1)
        return true;
    TExtremesOf<R> found = freqs;
    const TExtremeSearch<R> search = locate_extremes(c, P, Q, p, m, found);
    if (search.found != TExtremesFound::valid)
        return false;
    const int d = m - 1;
    // One extreme more in [0, 1) and the function is not the one asked for.
    if (search.count >= m && search.roots.root_im[m] == 0 && search.roots.root_re[m] < 1)
        return false;
    for (int k = 1; k <= d; ++k) {
        const R below = k > 1 ? R(freqs[k] - freqs[k - 1]) : R(freqs[k] > 0 ? freqs[k] : R(1));
        const R above = k < d ? R(freqs[k + 1] - freqs[k]) : R(1 - freqs[k]);
        using std::min;
        if (!(fabs(found[k] - freqs[k]) <= min(below, above) / 4) || !(found[k] < 1))
            return false;
    }
    return true;
}

template <class R>
R largest_move(const TExtremesOf<R>& before, const TExtremesOf<R>& after, int count)
{
    using std::fabs;
    R largest(0);
    for (int k = 1; k <= count; ++k)
        if (fabs(after[k] - before[k]) > largest)
            largest = fabs(after[k] - before[k]);
    return largest;
}

// The powers w^0 .. w^n by repeated multiplication.
template <class R>
std::vector<R> powers_of(const R& w, int n)
{
    std::vector<R> power(static_cast<std::size_t>(n) + 1);
    power[0] = 1;
    for (int e = 1; e <= n; ++e)
        power[e] = power[e - 1] * w;
    return power;
}

// Rows of one band in the system of both polynomials: at each extreme w of
// P/Qr, alfa·P(w) − vals[k]·Qr(w) = 0, where P has its free coefficients in the
// columns first_p.., at the powers p, p+2, ..., n, and Qr = w^n·Q(1/w) those of Q
// in the columns first_q.., at the powers n − q, n − q − 2, ..., 0; then P(1) = 1.
template <class R>
void band_rows(TSystemOf<R>& A, int first_row, const TExtremesOf<R>& vals,
               const TExtremesOf<R>& freqs, int n, int p, int first_p, int q, int first_q,
               const R& alfa)
{
    const int mp = (n - p) / 2 + 1;
    const int mq = (n - q) / 2 + 1;
    for (int k = 1; k <= mp - 1; ++k) {
        std::vector<R>& row = A[first_row + k - 1];
        const std::vector<R> power = powers_of(freqs[k], n);
        const R weight = vals[k] / alfa;
        for (int j = 1; j <= mp; ++j)
            row[first_p + j - 1] = power[p + 2 * (j - 1)];
        for (int i = 1; i <= mq; ++i)
            row[first_q + i - 1] = -weight * power[n - q - 2 * (i - 1)];
    }
    std::vector<R>& last = A[first_row + mp - 1];
    for (int j = 1; j <= mp; ++j)
        last[first_p + j - 1] = 1;
    last.back() = 1;
}

// The polynomial of degree n with the free coefficients a[first..] at the powers p, p+2, ..., n.
template <class R>
TPolyOf<R> from_free_coefficients(const TSystemOf<R>& A, int first, int n, int p)
{
    TPolyOf<R> P;
    const int m = (n - p) / 2 + 1;
    for (int j = 1; j <= m; ++j)
        P.coef[p + 2 * (j - 1)] = A[first + j - 1].back();
    P.degree = n;
    P.cte = 1;
    return P;
}

// X and Y solved together at the extremes in the filter; false, with nothing
// changed, when the system is singular. The system is ill-conditioned where
// the filter is selective (its solution carries the cancellation of the power
// basis), so the solution is refined with residuals computed as if in twice the
// working precision: without that, the extremes of Cauer 13 wander by 1e-8 from
// cycle to cycle instead of settling to 4e-11.
template <class R>
bool solve_both(TComputation<R>& c, TFilterOf<R>& f)
{
    const int mx = (f.n - f.px) / 2 + 1;
    const int my = (f.n - f.py) / 2 + 1;
    const int m = mx + my;
    TSystemOf<R> given = make_system<R>(m);
    band_rows(given, 1, f.fx, f.wx, f.n, f.px, 1, f.py, mx + 1, f.alfa);
    band_rows(given, mx + 1, f.fy, f.wy, f.n, f.py, mx + 1, f.px, 1, f.alfa);
    TSystemOf<R> A = given;
    if (!eliminate(A, m, c.tol.tolp))
        return false;
    std::vector<R> x(static_cast<std::size_t>(m) + 2, R(0));
    for (int i = 1; i <= m; ++i)
        x[i] = A[i][m + 1];
    x[m + 1] = -1;  // so that a row's dot product with x is its residual
    for (int pass = 1; pass <= refinement_passes; ++pass) {
        TSystemOf<R> correction = given;
        for (int i = 1; i <= m; ++i)
            correction[i][m + 1] = -dot2(given[i], x, 1, static_cast<std::size_t>(m) + 1);
        if (!eliminate(correction, m, c.tol.tolp))
            break;
        for (int i = 1; i <= m; ++i)
            x[i] += correction[i][m + 1];
    }
    for (int i = 1; i <= m; ++i)
        A[i][m + 1] = x[i];
    f.X = from_free_coefficients(A, 1, f.n, f.px);
    f.Y = from_free_coefficients(A, mx + 1, f.n, f.py);
    return true;
}

// The smallest distance between neighbouring extremes of a band, 0 and 1
// (for p = 0 the first extreme is the origin itself) counting as neighbours.
template <class R>
R smallest_gap(const TExtremesOf<R>& freqs, int count, int p)
{
    using std::min;
    R gap = count > 0 ? R(1 - freqs[count]) : R(1);
    if (count > 0 && p > 0)
        gap = min(gap, freqs[1]);
    for (int k = 2; k <= count; ++k)
        gap = min(gap, R(freqs[k] - freqs[k - 1]));
    return gap;
}

// One cycle of single steps, X against the last Y and then Y against the new X,
// each from a search of its extremes from scratch: slow near the optimum, but
// sure from any start. Returns the largest move of an extreme frequency.
template <class R>
R single_steps(TComputation<R>& c, TFilterOf<R>& f)
{
    using std::max;
    const TExtremesOf<R> wx_before = f.wx;
    const TExtremesOf<R> wy_before = f.wy;
    optimise_step(c, f.X, f.Y, f.fx, f.wx, f.n, f.px, f.alfa);
    if (c.interrupted)
        return R(0);
    optimise_step(c, f.Y, f.X, f.fy, f.wy, f.n, f.py, f.alfa);
    if (c.interrupted)
        return R(0);
    return max(largest_move(wx_before, f.wx, (f.n - f.px) / 2),
               largest_move(wy_before, f.wy, (f.n - f.py) / 2));
}

// The extremes of both functions followed from the current X and Y: false,
// with nothing changed, when either cannot be followed.
template <class R>
bool track_both(TComputation<R>& c, TFilterOf<R>& f, TExtremesOf<R>& wx, TExtremesOf<R>& wy)
{
    const int mx = (f.n - f.px) / 2 + 1;
    const int my = (f.n - f.py) / 2 + 1;
    wx = f.wx;
    wy = f.wy;
    return (mx <= 1 || track_extremes(f.X, reflected(f.Y, c.tol.toln), f.px, mx, wx)) &&
           (my <= 1 || track_extremes(f.Y, reflected(f.X, c.tol.toln), f.py, my, wy));
}

// An exchange stalls when, near the optimum (its moves well below the spacing
// of the extremes, so that the extremes no longer travel), its largest move
// fails to shrink by a tenth over several consecutive cycles above tolo: the
// rounding of the polynomials, not their distance from the optimum, moves the
// extremes then. Far from the optimum the extremes of a selective filter travel
// for many cycles at a steady pace, which is progress, not a stall.
template <class R>
class TStallWatch {
public:
    bool stalled(const R& move, const R& tolo, const R& gap)
    {
        if (move > tolo && move < gap / 100 && have_last_ && move > R(9) / 10 * last_)
            ++slow_;
        else
            slow_ = 0;
        last_ = move;
        have_last_ = true;
        return slow_ >= stall_cycles;
    }

private:
    R last_ = R(0);
    bool have_last_ = false;
    int slow_ = 0;
};

}  // namespace

template <class R>
void optimise_step(TComputation<R>& c, TPolyOf<R>& P, const TPolyOf<R>& Q,
                   const TExtremesOf<R>& vals, TExtremesOf<R>& freqs, int n, int p, const R& alfa)
{
    using std::fabs;
    const int m = (n - p) / 2 + 1;
    const TExtremesOf<R> old = freqs;
    search_extremes(c, P, Q, p, m, freqs);
    if (c.interrupted)
        return;
    if (m > 1 && largest_move(old, freqs, m - 1) > c.tol.tolo)
        c.converged = false;
    const TPolyOf<R> Qr = reflected(Q, c.tol.toln);
    TSystemOf<R> A = make_system<R>(m);
    for (int k = 1; k <= m - 1; ++k) {
        const std::vector<R> power = powers_of(freqs[k], n);
        for (int j = 1; j <= m; ++j)
            A[k][j] = power[p + 2 * (j - 1)];
        A[k][m + 1] = vals[k] * horner(Qr, freqs[k]) / alfa;
    }
    for (int j = 1; j <= m + 1; ++j)
        A[m][j] = 1;  // P(1) = 1
    solve_system(c, A, m);
    if (c.interrupted)
        return;
    TPolyOf<R> solved;
    for (int j = 1; j <= m; ++j)
        solved.coef[p + 2 * (j - 1)] = A[j][m + 1];
    solved.degree = n;
    solved.cte = 1;
    P = solved;
}

namespace {

// The exchange of one filter. Single steps (each polynomial against the other's
// last value, with its extremes searched from scratch) converge from any start,
// but only linearly, at a rate that nears 1 as the filter grows selective. Once
// the extremes can be followed from one cycle to the next, X and Y are solved
// together at them: the nodes' errors then enter the polynomials to the second
// order only, as in Remez's exchange, and the cycles converge quadratically. A
// joint solution whose extremes cannot be followed is undone, and single steps
// go on from the polynomials before it.
template <class R>
class TExchange {
public:
    TExchange(TComputation<R>& c, TFilterOf<R>& f) : c_(c), f_(f) {}

    void run();

private:
    bool may_go_on();
    R cycle();
    bool joint_cycle(R& move);
    bool confirmed();
    void undo_joint_solution();

    TComputation<R>& c_;
    TFilterOf<R>& f_;
    bool joint_ = false;   // the next cycle tries the joint step
    bool failed_ = false;  // the last joint step was undone
    R last_single_move_ = R(0);
    bool undoable_ = false;
    TPolyOf<R> X_before_, Y_before_;
    TExtremesOf<R> wx_before_{}, wy_before_{};
};

template <class R>
void TExchange<R>::run()
{
    int counter = 0;
    TStallWatch<R> watch;
    for (;;) {
        ++counter;
        if (counter > cycles_before_question) {
            if (!may_go_on())
                return;
            counter = 0;
        }
        if (c_.ui.keep_alive()) {
            c_.interrupted = true;
            return;
        }
        c_.converged = true;
        ++c_.exchange_cycles;
        const R move = cycle();
        if (c_.interrupted)
            return;
        if (c_.converged && (!undoable_ || confirmed()))
            return;
        using std::min;
        const R gap = min(smallest_gap(f_.wx, (f_.n - f_.px) / 2, f_.px),
                          smallest_gap(f_.wy, (f_.n - f_.py) / 2, f_.py));
        if (watch.stalled(move, c_.tol.tolo, gap) && c_.widen("otimização estagnada"))
            return;
    }
}

// After many cycles: more digits, or the person decides.
template <class R>
bool TExchange<R>::may_go_on()
{
    if (c_.widen("otimização sem convergência"))
        return false;
    c_.ui.log_line("Problemas de convergência na otimização");
    c_.interrupted = c_.ui.ask_yes_no("Interromper?");
    if (c_.interrupted)
        return false;
    // The answer changes the parameter itself: it holds for the following filters too.
    c_.ui.ask_real("Tolerância para otimização", c_.params.tolo);
    c_.refresh_tolerances();
    return true;
}

template <class R>
R TExchange<R>::cycle()
{
    R move(0);
    if (joint_) {
        if (joint_cycle(move)) {
            failed_ = false;
            return move;
        }
        undo_joint_solution();
        failed_ = true;
    }
    undoable_ = false;
    move = single_steps(c_, f_);
    // The joint step is tried again once the single steps settle into their
    // steady approach: it would only fail again while the extremes travel.
    joint_ = c_.exchange_cycles > 1 && (!failed_ || move < last_single_move_);
    last_single_move_ = move;
    return move;
}

template <class R>
bool TExchange<R>::joint_cycle(R& move)
{
    using std::max;
    TExtremesOf<R> wx, wy;
    if (!track_both(c_, f_, wx, wy)) {
        // Too far to follow: the joint solution stands if a search finds it valid.
        wx = f_.wx;
        wy = f_.wy;
        const int mx = (f_.n - f_.px) / 2 + 1;
        const int my = (f_.n - f_.py) / 2 + 1;
        if (mx > 1 && locate_extremes(c_, f_.X, f_.Y, f_.px, mx, wx).found != TExtremesFound::valid)
            return c_.interrupted;
        if (my > 1 && locate_extremes(c_, f_.Y, f_.X, f_.py, my, wy).found != TExtremesFound::valid)
            return c_.interrupted;
    }
    const int extremes = (f_.n - f_.px) / 2 + (f_.n - f_.py) / 2;
    move = max(largest_move(f_.wx, wx, (f_.n - f_.px) / 2), largest_move(f_.wy, wy, (f_.n - f_.py) / 2));
    if (extremes > 0 && move > c_.tol.tolo)
        c_.converged = false;
    X_before_ = f_.X;
    Y_before_ = f_.Y;
    wx_before_ = f_.wx;
    wy_before_ = f_.wy;
    undoable_ = true;
    f_.wx = wx;
    f_.wy = wy;
    if (!solve_both(c_, f_)) {
        undo_joint_solution();
        return false;
    }
    return true;
}

// The extremes the joint cycles followed must be those a search from scratch
// finds in the last solution, all real and in [0, 1): a joint solution can
// satisfy its equations at points that are not the function's extremes (with a
// target of the wrong sign, for one). Otherwise single steps go on, and with
// them the warnings of their searches.
template <class R>
bool TExchange<R>::confirmed()
{
    const int mx = (f_.n - f_.px) / 2 + 1;
    const int my = (f_.n - f_.py) / 2 + 1;
    const bool same = same_extremes(c_, f_.X, f_.Y, f_.px, mx, f_.wx) &&
                      same_extremes(c_, f_.Y, f_.X, f_.py, my, f_.wy);
    if (c_.interrupted || same)
        return true;
    c_.converged = false;
    joint_ = false;
    failed_ = true;
    undoable_ = false;
    return false;
}

template <class R>
void TExchange<R>::undo_joint_solution()
{
    joint_ = false;
    if (!undoable_)
        return;
    f_.X = X_before_;
    f_.Y = Y_before_;
    f_.wx = wx_before_;
    f_.wy = wy_before_;
    undoable_ = false;
}

}  // namespace

template <class R>
void optimise_filter(TComputation<R>& c, TFilterOf<R>& filter)
{
    c.exchange_cycles = 0;
    c.extreme_searches = 0;
    c.extreme_search_steps = 0;
    // The exchange on the zeros; on the coefficients when the targets do not suit
    // the zeros, or the zeros leave their form.
    if (optimise_on_zeros(c, filter))
        return;
    TExchange<R>(c, filter).run();
}

#define ONDREL_INSTANTIATE_OPTIMISE(R)                                                          \
    template TSystemOf<R> make_system<R>(int);                                                  \
    template void optimise_filter(TComputation<R>&, TFilterOf<R>&);                             \
    template void optimise_step(TComputation<R>&, TPolyOf<R>&, const TPolyOf<R>&,               \
                                const TExtremesOf<R>&, TExtremesOf<R>&, int, int, const R&);    \
    template TRootsOf<R> extreme_roots(TComputation<R>&, const TPolyOf<R>&);                    \
    template void solve_system(TComputation<R>&, TSystemOf<R>&, int);                          \
    template bool eliminate(TSystemOf<R>&, int, const R&);

ONDREL_INSTANTIATE_OPTIMISE(extended)
ONDREL_INSTANTIATE_OPTIMISE(wide)
