#pragma once
// Polynomials written out in tests.

#include <initializer_list>

#include "engine/poly.h"

// coefs[i] is the coefficient of x^i.
inline TPoly make_poly(std::initializer_list<extended> coefs, extended cte = 1)
{
    TPoly p;
    p.degree = static_cast<int>(coefs.size()) - 1;
    p.cte = cte;
    int i = 0;
    for (extended c : coefs)
        p.coef[i++] = c;
    return p;
}
