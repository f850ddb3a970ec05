#pragma once
// The four-level polynomial stack and the operations on polynomials.

#include <array>
#include <cstdint>

#include "numeric/extended.h"
#include "numeric/poly.h"

// acc_x is the top level (the working register), acc_t the bottom.
struct TPolyStack {
    TPoly acc_x, acc_y, acc_z, acc_t;
};

// Real and imaginary parts of the roots last computed, entries 1..degree.
struct TRoots {
    std::array<extended, max_poly_degree + 1> root_re{};
    std::array<extended, max_poly_degree + 1> root_im{};
};

// Stack operations, in the manner of a calculator stack.
void poly_push(TPolyStack& s);
void poly_drop(TPolyStack& s);
void poly_mul_x(TPolyStack& s);
void poly_scale(TPolyStack& s, extended k);
void poly_add_pop(TPolyStack& s);
void poly_sub_pop(TPolyStack& s);
void poly_mul_pop(TPolyStack& s);
void poly_derive(TPolyStack& s);
void chebyshev(TPolyStack& s, int k);

// In-place operations on any polynomial.
void poly_reverse(TPoly& p);
void poly_clean(TPoly& p, extended toln);
void poly_monic(TPoly& p, extended toln);

// x^(n−b)·T_b(x) with b = n − p (n even) or n − p + 1 (n odd): degree n, p zeros at 0.
TPoly initial_char_poly(int n, int p);

// Bubble sort of roots 1..count: ascending real part, or descending imaginary part.
// Equal keys keep their order.
void sort_roots(TRoots& r, int count, bool by_real);

// Σ coef[i]·x^i by Horner's rule, without cte.
extended poly_value(const TPoly& p, extended x);

// The value, first and second derivatives of Σ coef[i]·x^i (without cte) by Horner's rule.
void poly_derivatives(const TPoly& p, extended x, extended& f, extended& f1, extended& f2);
