#pragma once
// Complex numbers of extended reals with the arithmetic spelled out: the checked
// products of std::complex cost more than a whole polynomial evaluation.

#include <cmath>

#include "engine/poly.h"
#include "numeric/extended.h"

struct TZ {
    extended re = 0;
    extended im = 0;
};

inline TZ operator+(TZ a, TZ b)
{
    return {a.re + b.re, a.im + b.im};
}
inline TZ operator-(TZ a, TZ b)
{
    return {a.re - b.re, a.im - b.im};
}
inline TZ operator*(TZ a, TZ b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline TZ operator*(extended k, TZ a)
{
    return {k * a.re, k * a.im};
}
// Smith's algorithm: |b|² is never formed, so large divisors do not overflow.
inline TZ operator/(TZ a, TZ b)
{
    if (std::fabs(b.re) >= std::fabs(b.im)) {
        const extended r = b.im / b.re;
        const extended d = b.re + b.im * r;
        return {(a.re + a.im * r) / d, (a.im - a.re * r) / d};
    }
    const extended r = b.re / b.im;
    const extended d = b.re * r + b.im;
    return {(a.re * r + a.im) / d, (a.im * r - a.re) / d};
}
inline extended magnitude(TZ a)
{
    return std::hypot(a.re, a.im);
}
// The principal square root, without cancellation in either part.
inline TZ complex_sqrt(TZ u)
{
    const extended r = magnitude(u);
    if (r == 0)
        return {};
    const extended t = std::sqrt((r + std::fabs(u.re)) / 2);
    if (u.re >= 0)
        return {t, u.im / (2 * t)};
    return {std::fabs(u.im) / (2 * t), u.im >= 0 ? t : -t};
}

// P(z) and P′(z) by Horner's rule (without cte).
inline void horner(const TPoly& P, TZ z, TZ& f, TZ& f1)
{
    f = {P.coef[P.degree], 0};
    f1 = {};
    for (int i = P.degree - 1; i >= 0; --i) {
        f1 = f1 * z + f;
        f = f * z + TZ{P.coef[i], 0};
    }
}

// P(z), P′(z) and P″(z) by Horner's rule (without cte).
inline void horner(const TPoly& P, TZ z, TZ& f, TZ& f1, TZ& f2)
{
    f = {P.coef[P.degree], 0};
    f1 = {};
    f2 = {};
    for (int i = P.degree - 1; i >= 0; --i) {
        f2 = f2 * z + f1;
        f1 = f1 * z + f;
        f = f * z + TZ{P.coef[i], 0};
    }
    f2 = 2 * f2;
}
