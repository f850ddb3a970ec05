#pragma once
// A polynomial of any real type R: a degree, a multiplicative constant and the
// coefficients in ascending powers. coef[i] is the coefficient of degree i; the
// value is cte · Σ coef[i]·x^i. Entries above degree have no meaning.

#include <array>
#include <cstdint>
#include <utility>

#include "numeric/extended.h"
#include "numeric/real.h"

// The highest degree any polynomial may reach, intermediate products included:
// the optimisation's derivative numerator reaches degree 2n − 1 = 79 at order 40.
inline constexpr int max_poly_degree = 80;

template <class R>
struct TPolyOf {
    std::int32_t degree = 0;
    R cte = R(1);
    std::array<R, max_poly_degree + 1> coef{};
};

// a and b exchanged as far as their degrees reach: the entries above a degree
// have no meaning, and the whole arrays cost many times the used part.
template <class R>
void poly_swap(TPolyOf<R>& a, TPolyOf<R>& b)
{
    using std::swap;
    const int top = a.degree > b.degree ? a.degree : b.degree;
    for (int i = 0; i <= top && i <= max_poly_degree; ++i)
        swap(a.coef[i], b.coef[i]);
    swap(a.degree, b.degree);
    swap(a.cte, b.cte);
}

// 0 when the coefficients of the odd powers are all exactly 0 (a zero polynomial
// included), 1 when those of the even powers are, −1 otherwise.
template <class R>
int poly_parity(const TPolyOf<R>& p)
{
    bool even = true, odd = true;
    for (int i = 0; i <= p.degree; ++i)
        if (p.coef[i] != 0)
            (i % 2 == 0 ? odd : even) = false;
    return even ? 0 : odd ? 1 : -1;
}

// The polynomials a filter stores.
using TPoly = TPolyOf<extended>;

// The polynomial at another width, coefficient by coefficient.
template <class To, class From>
TPolyOf<To> width_cast(const TPolyOf<From>& p)
{
    TPolyOf<To> q;
    q.degree = p.degree;
    q.cte = static_cast<To>(p.cte);
    // Up to the degree: the entries above it have no meaning (they stay 0).
    for (int i = 0; i <= p.degree && i <= max_poly_degree; ++i)
        q.coef[i] = static_cast<To>(p.coef[i]);
    return q;
}
