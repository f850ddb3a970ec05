#pragma once
// A polynomial of any real type R: a degree, a multiplicative constant and the
// coefficients in ascending powers. coef[i] is the coefficient of degree i; the
// value is cte · Σ coef[i]·x^i. Entries above degree have no meaning.

#include <array>
#include <cstdint>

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

// The polynomials a filter stores.
using TPoly = TPolyOf<extended>;

// The polynomial at another width, coefficient by coefficient.
template <class To, class From>
TPolyOf<To> width_cast(const TPolyOf<From>& p)
{
    TPolyOf<To> q;
    q.degree = p.degree;
    q.cte = static_cast<To>(p.cte);
    q.coef = width_cast<To>(p.coef);
    return q;
}
