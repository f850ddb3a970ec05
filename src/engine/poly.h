#pragma once
// The four-level polynomial stack and the operations on polynomials, for any
// real type R (instantiated for extended and wide). The value of a polynomial is
// cte · Σ coef[i]·x^i; coef[i] is the coefficient of degree i.

#include <array>

#include "numeric/extended.h"
#include "numeric/poly.h"

// acc_x is the top level (the working register), acc_t the bottom.
template <class R>
struct TPolyStack {
    TPolyOf<R> acc_x, acc_y, acc_z, acc_t;
};

// Real and imaginary parts of the roots last computed, entries 1..degree.
template <class R>
struct TRootsOf {
    std::array<R, max_poly_degree + 1> root_re{};
    std::array<R, max_poly_degree + 1> root_im{};
};

// Stack operations, in the manner of a calculator stack.
template <class R>
void poly_push(TPolyStack<R>& s);
template <class R>
void poly_drop(TPolyStack<R>& s);
// acc_x := x·acc_x. Throws std::length_error beyond max_poly_degree.
template <class R>
void poly_mul_x(TPolyStack<R>& s);
template <class R>
void poly_scale(TPolyStack<R>& s, const R& k);
// acc_x := acc_x.cte·acc_x + acc_y.cte·acc_y (cte 1), then drop.
template <class R>
void poly_add_pop(TPolyStack<R>& s);
// acc_x := acc_y.cte·acc_y − acc_x.cte·acc_x (cte 1), then drop.
template <class R>
void poly_sub_pop(TPolyStack<R>& s);
// acc_x := acc_x·acc_y, constants multiplied, then drop. Throws beyond max_poly_degree.
template <class R>
void poly_mul_pop(TPolyStack<R>& s);
// acc_x := d/dx acc_x; a constant becomes the zero polynomial of degree 0.
template <class R>
void poly_derive(TPolyStack<R>& s);
// acc_x := T_k(x), cte 1; the lower levels are overwritten.
template <class R>
void chebyshev(TPolyStack<R>& s, int k);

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

// The polynomial converted to another real type, coefficient by coefficient.
template <class To, class From>
TPolyOf<To> poly_cast(const TPolyOf<From>& p)
{
    TPolyOf<To> q;
    q.degree = p.degree;
    q.cte = To(p.cte);
    for (int i = 0; i <= max_poly_degree; ++i)
        q.coef[i] = To(p.coef[i]);
    return q;
}
