#pragma once
// The one complex type of the program, for any real type R. The arithmetic is
// spelled out: std::complex is defined for the built-in reals only, and its
// checked products cost more than a whole polynomial evaluation.

#include <cmath>
#include <type_traits>
#include <utility>

#include "numeric/extended.h"

template <class R>
struct TComplexOf {
    R re = R(0);
    R im = R(0);

    TComplexOf() = default;
    TComplexOf(R real_part) : re(std::move(real_part)) {}
    TComplexOf(R real_part, R imag_part) : re(std::move(real_part)), im(std::move(imag_part)) {}
};

using TComplex = TComplexOf<extended>;

template <class R>
TComplexOf<R> operator+(const TComplexOf<R>& a, const TComplexOf<R>& b)
{
    return {a.re + b.re, a.im + b.im};
}
template <class R>
TComplexOf<R> operator-(const TComplexOf<R>& a, const TComplexOf<R>& b)
{
    return {a.re - b.re, a.im - b.im};
}
template <class R>
TComplexOf<R> operator-(const TComplexOf<R>& a)
{
    return {-a.re, -a.im};
}
// (a + j·b)(c + j·d) = (a·c − b·d) + j·(a·d + b·c)
template <class R>
TComplexOf<R> operator*(const TComplexOf<R>& a, const TComplexOf<R>& b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
// A real operand takes the complex number's type: 2·z needs no cast.
template <class R>
using TRealOf = std::type_identity_t<R>;

template <class R>
TComplexOf<R> operator+(const TComplexOf<R>& a, const TRealOf<R>& k)
{
    return {a.re + k, a.im};
}
template <class R>
TComplexOf<R> operator-(const TComplexOf<R>& a, const TRealOf<R>& k)
{
    return {a.re - k, a.im};
}
template <class R>
TComplexOf<R> operator*(const TRealOf<R>& k, const TComplexOf<R>& a)
{
    return {k * a.re, k * a.im};
}
template <class R>
TComplexOf<R> operator*(const TComplexOf<R>& a, const TRealOf<R>& k)
{
    return {k * a.re, k * a.im};
}
template <class R>
TComplexOf<R> operator/(const TComplexOf<R>& a, const TRealOf<R>& k)
{
    return {a.re / k, a.im / k};
}
// Smith's algorithm: |b|² is never formed, so large divisors do not overflow.
template <class R>
TComplexOf<R> operator/(const TComplexOf<R>& a, const TComplexOf<R>& b)
{
    using std::fabs;
    if (fabs(b.re) >= fabs(b.im)) {
        const R r = b.im / b.re;
        const R d = b.re + b.im * r;
        return {(a.re + a.im * r) / d, (a.im - a.re * r) / d};
    }
    const R r = b.re / b.im;
    const R d = b.re * r + b.im;
    return {(a.re * r + a.im) / d, (a.im * r - a.re) / d};
}
template <class R>
TComplexOf<R>& operator+=(TComplexOf<R>& a, const TComplexOf<R>& b)
{
    a.re += b.re;
    a.im += b.im;
    return a;
}
template <class R>
TComplexOf<R>& operator-=(TComplexOf<R>& a, const TComplexOf<R>& b)
{
    a.re -= b.re;
    a.im -= b.im;
    return a;
}
// a := a·b, the same product formed in place with two scratch reals: at a wide
// width every temporary of the operators above is an allocation, and in the
// inner loops those cost more than the arithmetic.
template <class R>
void multiply_in_place(TComplexOf<R>& a, const TComplexOf<R>& b, R& t, R& u)
{
    t = a.re;
    t *= b.im;  // a.re·b.im
    a.re *= b.re;
    u = a.im;
    u *= b.im;
    a.re -= u;  // a.re·b.re − a.im·b.im
    a.im *= b.re;
    a.im += t;  // a.im·b.re + a.re·b.im
}
// sum := sum + 1/b in place, by Smith's algorithm as in the division above.
template <class R>
void add_reciprocal(TComplexOf<R>& sum, const TComplexOf<R>& b, R& t, R& u)
{
    using std::fabs;
    if (fabs(b.re) >= fabs(b.im)) {
        t = b.im;
        t /= b.re;  // r
        u = b.im;
        u *= t;
        u += b.re;  // d = b.re + b.im·r; 1/b = (1 − j·r)/d
        t /= u;
        sum.im -= t;
        t = 1;
        t /= u;
        sum.re += t;
    } else {
        t = b.re;
        t /= b.im;  // r
        u = b.re;
        u *= t;
        u += b.im;  // d = b.re·r + b.im; 1/b = (r − j)/d
        t /= u;
        sum.re += t;
        t = 1;
        t /= u;
        sum.im -= t;
    }
}
template <class R>
bool operator==(const TComplexOf<R>& a, const TComplexOf<R>& b)
{
    return a.re == b.re && a.im == b.im;
}

template <class R>
TComplexOf<R> conj(const TComplexOf<R>& a)
{
    return {a.re, -a.im};
}
// |a|, without overflow for large parts.
template <class R>
R magnitude(const TComplexOf<R>& a)
{
    using std::hypot;
    return hypot(a.re, a.im);
}
// |a|²
template <class R>
R squared_magnitude(const TComplexOf<R>& a)
{
    return a.re * a.re + a.im * a.im;
}
// |re| + |im|: the cheap size that step and convergence tests compare.
template <class R>
R taxicab(const TComplexOf<R>& a)
{
    using std::fabs;
    return fabs(a.re) + fabs(a.im);
}
// The argument in (−π, π].
template <class R>
R argument(const TComplexOf<R>& a)
{
    using std::atan2;
    return atan2(a.im, a.re);
}
// The principal square root, without cancellation in either part.
template <class R>
TComplexOf<R> complex_sqrt(const TComplexOf<R>& u)
{
    using std::fabs;
    using std::sqrt;
    const R r = magnitude(u);
    if (r == 0)
        return {};
    const R t = sqrt((r + fabs(u.re)) / 2);
    if (u.re >= 0)
        return {t, u.im / (2 * t)};
    return {fabs(u.im) / (2 * t), u.im >= 0 ? t : R(-t)};
}
template <class R>
bool is_finite(const TComplexOf<R>& a)
{
    using std::isfinite;
    return isfinite(a.re) && isfinite(a.im);
}
