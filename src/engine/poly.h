#pragma once
// Operations on polynomials as values, for any real type R (instantiated for
// extended and wide). The value of a polynomial is cte · Σ coef[i]·x^i; coef[i]
// is the coefficient of degree i.

#include <array>

#include "numeric/extended.h"
#include "numeric/poly.h"

// The roots of a polynomial as a stage returns them: real and imaginary parts,
// entries 1..degree (0 unused).
template <class R>
struct TRootsOf {
    std::array<R, max_poly_degree + 1> root_re{};
    std::array<R, max_poly_degree + 1> root_im{};
};

// a.cte·a(x) + b.cte·b(x), with cte 1.
template <class R>
TPolyOf<R> poly_sum(const TPolyOf<R>& a, const TPolyOf<R>& b);
// a.cte·a(x) − b.cte·b(x), with cte 1.
template <class R>
TPolyOf<R> poly_difference(const TPolyOf<R>& a, const TPolyOf<R>& b);
// a(x)·b(x), the constants multiplied. Throws std::length_error beyond max_poly_degree.
template <class R>
TPolyOf<R> poly_product(const TPolyOf<R>& a, const TPolyOf<R>& b);
// x·p(x). Throws std::length_error beyond max_poly_degree.
template <class R>
TPolyOf<R> poly_times_x(const TPolyOf<R>& p);
// d/dx p, the same cte; a constant gives the zero polynomial of degree 0.
template <class R>
TPolyOf<R> poly_derivative(const TPolyOf<R>& p);
// The Chebyshev polynomial T_k(x), cte 1: T_0 = 1, T_1 = x, T_{j+1} = 2x·T_j − T_{j−1}.
template <class R>
TPolyOf<R> chebyshev_polynomial(int k);

// In-place operations on any polynomial.
// x^degree·P(1/x); degree and cte unchanged.
template <class R>
void poly_reverse(TPolyOf<R>& p);
// Coefficients below toln·max|coef| become 0, then zero leading ones are dropped
// (an all-zero polynomial ends with degree −1).
template <class R>
void poly_clean(TPolyOf<R>& p, const R& toln);
// Cleaned, then the leading coefficient moved into cte.
template <class R>
void poly_monic(TPolyOf<R>& p, const R& toln);

// x^(n−b)·T_b(x) with b = n − p (n even) or n − p + 1 (n odd): degree n, p zeros
// at 0, exact small integers.
template <class R>
TPolyOf<R> initial_char_poly_of(int n, int p);
// The same, as a filter stores it.
inline TPoly initial_char_poly(int n, int p)
{
    return initial_char_poly_of<extended>(n, p);
}

// Bubble sort of roots 1..count: ascending real part, or descending imaginary
// part. Equal keys keep their order.
template <class R>
void sort_roots(TRootsOf<R>& r, int count, bool by_real);
