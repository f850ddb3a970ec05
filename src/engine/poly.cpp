/*
 * Implements arithmetic on TPolyOf values, each read as cte times the sum of coef[i]·x^i up to
 * degree, instantiated for extended and wide, with cleaning and monic form also for twofold. Sums
 * and differences fold each operand's cte into its coefficients. Products and shifts by x check
 * the resulting degree against max_poly_degree before writing any coefficient. poly_monic calls
 * poly_clean first, so it only ever divides by a nonzero leading coefficient. chebyshev_polynomial
 * feeds initial_char_poly_of, and sort_roots orders root arrays indexed from 1.
 */
#include "engine/poly.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "numeric/twofold.h"
#include "numeric/wide.h"

namespace {

// Every operation that raises a degree checks the storage first: a write past
// the coefficients would corrupt the filter table silently.
void check_degree(int degree)
{
    // A degree equal to max_poly_degree passes; only a larger one throws.
    if (degree > max_poly_degree)
        throw std::length_error("polynomial degree " + std::to_string(degree) +
                                " exceeds the storage of " + std::to_string(max_poly_degree));
}

}  // namespace

template <class R>
TPolyOf<R> poly_sum(const TPolyOf<R>& a, const TPolyOf<R>& b)
{
    TPolyOf<R> sum;
    sum.degree = std::max(a.degree, b.degree);
    for (int i = 0; i <= sum.degree; ++i) {
        // Terms beyond an operand's degree count as zero, so operands of different degrees add;
        // the result keeps its default cte because both constants are folded in here.
        const R ai = i <= a.degree ? a.coef[i] : R(0);
        const R bi = i <= b.degree ? b.coef[i] : R(0);
        sum.coef[i] = a.cte * ai + b.cte * bi;
    }
    return sum;
}

template <class R>
TPolyOf<R> poly_difference(const TPolyOf<R>& a, const TPolyOf<R>& b)
{
    // Negating only the constant makes poly_sum subtract, since b's terms fold in as
    // −b.cte·b.coef[i].
    TPolyOf<R> minus_b = b;
    minus_b.cte = -b.cte;
    return poly_sum(a, minus_b);
}

template <class R>
TPolyOf<R> poly_product(const TPolyOf<R>& a, const TPolyOf<R>& b)
{
    TPolyOf<R> product;
    product.degree = a.degree + b.degree;
    // Checked before the loop, which writes up to index a.degree + b.degree.
    check_degree(product.degree);
    product.cte = a.cte * b.cte;
    // Each pair i, j adds into coef[i + j] of the fresh result, so those coefficients must start
    // at zero; (1 + x)(1 + x) puts 1 + 1 = 2 in coef[1].
    for (int i = 0; i <= a.degree; ++i)
        for (int j = 0; j <= b.degree; ++j)
            product.coef[i + j] += a.coef[i] * b.coef[j];
    return product;
}

template <class R>
TPolyOf<R> poly_times_x(const TPolyOf<R>& p)
{
    check_degree(p.degree + 1);
    TPolyOf<R> q;
    q.degree = p.degree + 1;
    q.cte = p.cte;
    for (int i = p.degree; i >= 0; --i)
        q.coef[i + 1] = p.coef[i];
    return q;
}

template <class R>
TPolyOf<R> poly_derivative(const TPolyOf<R>& p)
{
    TPolyOf<R> d;
    d.cte = p.cte;
    // A constant or empty polynomial returns d as constructed, carrying only p's cte.
    if (p.degree <= 0)
        return d;
    d.degree = p.degree - 1;
    for (int i = 1; i <= p.degree; ++i)
        d.coef[i - 1] = R(i) * p.coef[i];
    return d;
}

template <class R>
TPolyOf<R> chebyshev_polynomial(int k)
{
    TPolyOf<R> before;  // T_{j−1}
    before.coef[0] = 1;
    if (k <= 0)
        return before;
    TPolyOf<R> t;  // T_j
    t.degree = 1;
    t.coef[1] = 1;
    // T_{j+1} formed in place of T_{j−1}, coefficient by coefficient (exact
    // integers), and the two exchanged: no polynomial made and dropped per step.
    for (int j = 1; j < k; ++j) {
        // Coefficient i of T_{j+1} is 2·T_j[i−1] minus T_{j−1}[i], the latter only up to degree
        // j−1. For j = 1, before = 1 and t = x, this yields 2, 0 and −1 at i = 2, 1 and 0, so T_2
        // = 2x² − 1.
        for (int i = j + 1; i >= 0; --i) {
            R next = i >= 1 ? R(2 * t.coef[i - 1]) : R(0);
            if (i <= j - 1)
                next -= before.coef[i];
            before.coef[i] = next;
        }
        before.degree = j + 1;
        poly_swap(before, t);
    }
    return t;
}

template <class R>
void poly_reverse(TPolyOf<R>& p)
{
    if (p.degree < 0)
        return;
    // Index i pairs with degree − i. Degree 3 swaps (0,3) and (1,2); at an even degree the middle
    // index swaps with itself.
    for (int i = 0; i <= p.degree / 2; ++i)
        std::swap(p.coef[i], p.coef[p.degree - i]);
}

template <class R>
void poly_clean(TPolyOf<R>& p, const R& toln)
{
    using std::fabs;
    R big(0);
    for (int i = 0; i <= p.degree; ++i)
        if (fabs(p.coef[i]) > big)
            big = fabs(p.coef[i]);
    // The threshold is relative: with toln 1e-12 and a largest coefficient of 4, anything under
    // 4e-12 becomes 0.
    const R floor = toln * big;
    for (int i = 0; i <= p.degree; ++i)
        if (fabs(p.coef[i]) < floor)
            p.coef[i] = 0;
    while (p.degree >= 0 && p.coef[p.degree] == 0)
        --p.degree;
}

template <class R>
void poly_monic(TPolyOf<R>& p, const R& toln)
{
    poly_clean(p, toln);
    if (p.degree < 0 || p.coef[p.degree] == 1)
        return;
    // The leading coefficient is copied before the loop changes it. Multiplying cte by it keeps
    // the value, so 2x² + 4 becomes cte·2 times x² + 2.
    const R c = p.coef[p.degree];
    p.cte *= c;
    if constexpr (std::is_same_v<R, twofold>) {
        // At twofold a quotient costs three products: one reciprocal, then
        // products, each within a few units of twofold's last place.
        const R inverse = R(1) / c;
        for (int i = 0; i < p.degree; ++i)
            if (p.coef[i] != 0)  // half of them in a polynomial of one parity
                p.coef[i] *= inverse;
    } else {
        for (int i = 0; i <= p.degree; ++i)
            if (p.coef[i] != 0)
                p.coef[i] /= c;
    }
    // Set exactly, since c/c or c·(1/c) may round away from 1, and the twofold loop skips this
    // index.
    p.coef[p.degree] = 1;
}

template <class R>
TPolyOf<R> initial_char_poly_of(int n, int p)
{
    int b = n - p;
    // Odd n takes one more Chebyshev degree and one fewer factor of x: n = 5, p = 2 gives x·T_4,
    // while n = 4, p = 2 gives x²·T_2.
    if (n % 2 != 0)
        b = n - p + 1;
    TPolyOf<R> x_power_t = chebyshev_polynomial<R>(b);
    for (int i = 0; i < n - b; ++i)
        x_power_t = poly_times_x(x_power_t);
    return x_power_t;
}

template <class R>
void sort_roots(TRootsOf<R>& r, int count, bool by_real)
{
    // The cap keeps index i + 1 within arrays of max_poly_degree + 1 entries.
    count = std::min(count, max_poly_degree);
    // Passes repeat until one makes no swap.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 1; i < count; ++i) {
            const bool out_of_order = by_real ? r.root_re[i] > r.root_re[i + 1]
                                              : r.root_im[i] < r.root_im[i + 1];
            if (out_of_order) {
                std::swap(r.root_re[i], r.root_re[i + 1]);
                std::swap(r.root_im[i], r.root_im[i + 1]);
                swapped = true;
            }
        }
    }
}

// Explicit instantiations let other translation units link to these definitions for each listed
// type.
#define ONDREL_INSTANTIATE_POLY(R)                                            \
    template TPolyOf<R> poly_sum(const TPolyOf<R>&, const TPolyOf<R>&);        \
    template TPolyOf<R> poly_difference(const TPolyOf<R>&, const TPolyOf<R>&); \
    template TPolyOf<R> poly_product(const TPolyOf<R>&, const TPolyOf<R>&);    \
    template TPolyOf<R> poly_times_x(const TPolyOf<R>&);                       \
    template TPolyOf<R> poly_derivative(const TPolyOf<R>&);                    \
    template TPolyOf<R> chebyshev_polynomial<R>(int);                          \
    template void poly_reverse(TPolyOf<R>&);                                  \
    template void poly_clean(TPolyOf<R>&, const R&);                          \
    template void poly_monic(TPolyOf<R>&, const R&);                          \
    template TPolyOf<R> initial_char_poly_of<R>(int, int);                    \
    template void sort_roots(TRootsOf<R>&, int, bool);

ONDREL_INSTANTIATE_POLY(extended)
ONDREL_INSTANTIATE_POLY(wide)
// The syntheses at a width between extended and MPFR.
template void poly_clean(TPolyOf<twofold>&, const twofold&);
// twofold gets only cleaning and monic form here.
template void poly_monic(TPolyOf<twofold>&, const twofold&);
