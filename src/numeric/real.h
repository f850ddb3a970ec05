#pragma once
// What the numerical core asks of a real type R (in the manner of Eigen's
// NumTraits): its rounding level, π, the golden angle, and the conversion of
// a result to the stored type. extended is described here; the wide type in
// numeric/wide.h.

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#include "numeric/extended.h"

// An extended number as the sum of two halves of 32 bits (Dekker's splitting;
// the x87 has no fused multiply-add), kept so that a number that enters several
// products is split once.
struct TSplit {
    extended value, high, low;
};

inline TSplit dekker_split(extended a)
{
    const extended splitter = 4294967297.0L;  // 2^32 + 1
    const extended c = splitter * a;
    const extended high = c - (c - a);
    return {a, high, a - high};
}

// a·b − p exactly, for p = fl(a·b).
inline extended product_error(const TSplit& a, const TSplit& b, extended p)
{
    return ((a.high * b.high - p) + a.high * b.low + a.low * b.high) + a.low * b.low;
}

template <class R>
struct TRealTraits;

template <>
struct TRealTraits<extended> {
    static extended epsilon() { return std::numeric_limits<extended>::epsilon(); }
    static extended pi() { return std::numbers::pi_v<extended>; }
    // a·b − p exactly, for p = fl(a·b).
    static extended product_error(extended a, extended b, extended p)
    {
        return ::product_error(dekker_split(a), dekker_split(b), p);
    }
};

// The unit roundoff of R at the working precision in force.
template <class R>
R real_epsilon()
{
    return TRealTraits<R>::epsilon();
}

template <class R>
R real_pi()
{
    return TRealTraits<R>::pi();
}

// 2π(1 − 1/φ) = π(3 − √5): starts at successive multiples of it never share a
// symmetry of the roots they look for.
template <class R>
R golden_angle()
{
    using std::sqrt;
    return real_pi<R>() * (3 - sqrt(R(5)));
}

// A computed value rounded to the type every result is stored in.
template <class R>
extended to_extended(const R& x)
{
    return static_cast<extended>(x);
}

// A value at another width: rounded to the nearer type, exact into the wider.
// One conversion for numbers, arrays of them and (numeric/poly.h) polynomials.
template <class To, class From>
To width_cast(const From& x)
{
    return static_cast<To>(x);
}
template <class To, class From, std::size_t N>
std::array<To, N> width_cast(const std::array<From, N>& a)
{
    std::array<To, N> b{};
    for (std::size_t i = 0; i < N; ++i)
        b[i] = static_cast<To>(a[i]);
    return b;
}
