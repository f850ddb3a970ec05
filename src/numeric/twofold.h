#pragma once
// Extended twice: a value as the unevaluated sum hi + lo of two extended numbers,
// |lo| ≤ ulp(hi)/2, some 38 digits. Double-word arithmetic (Dekker, Numer. Math.
// 18, 1971; the algorithms of Joldes, Muller and Popescu, ACM TOMS 44, 2017) built
// on the error-free transformations of numeric/compensated.h: no allocation, a
// few times the cost of extended, where MPFR at 40 digits costs thirty. For the
// stages that need more than extended's digits on every filter, not a wider
// width's. Only the operations the syntheses use are given.

#include <cmath>
#include <limits>
#include <type_traits>

#include "numeric/compensated.h"
#include "numeric/complex.h"
#include "numeric/extended.h"
#include "numeric/real.h"

struct twofold {
    extended hi = 0;
    extended lo = 0;

    twofold() = default;
    // Integers and extended are exact in hi.
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
    twofold(T x) : hi(static_cast<extended>(x))
    {
    }
    twofold(extended high, extended low) : hi(high), lo(low) {}

    explicit operator extended() const { return hi + lo; }
};

namespace twofold_detail {

// s + e = a + b exactly, when |a| ≥ |b| or a = 0 (Dekker's Fast2Sum).
inline twofold fast_two_sum(extended a, extended b)
{
    const extended s = a + b;
    return {s, b - (s - a)};
}

// x·y ± u·v at twofold, the two products' high parts exact (TwoProduct of the
// split halves) and their sum exact (TwoSum), the cross terms with the low
// parts added once: one rounding where two twofold products and their
// twofold sum take three, as accurate (the terms left out, lo·lo, are below
// the rounding of the cross terms).
inline twofold sum_of_products(const TSplit& xh, extended xl, const TSplit& yh, extended yl,
                               const TSplit& uh, extended ul, const TSplit& vh, extended vl, bool minus)
{
    const extended p1 = xh.value * yh.value;
    const extended e1 = product_error(xh, yh, p1);
    extended p2 = uh.value * vh.value;
    extended e2 = product_error(uh, vh, p2);
    extended cross2 = uh.value * vl + ul * vh.value;
    if (minus) {
        p2 = -p2;
        e2 = -e2;
        cross2 = -cross2;
    }
    extended s, t;
    two_sum(p1, p2, s, t);
    const extended low = t + ((e1 + e2) + ((xh.value * yl + xl * yh.value) + cross2));
    // Not Fast2Sum: where the products cancel, `low` may outgrow `s`.
    extended high, rest;
    two_sum(s, low, high, rest);
    return {high, rest};
}

}  // namespace twofold_detail

inline twofold operator-(const twofold& a)
{
    return {-a.hi, -a.lo};
}

// AccurateDWPlusDW (Joldes, Muller and Popescu, algorithm 6).
inline twofold operator+(const twofold& x, const twofold& y)
{
    using twofold_detail::fast_two_sum;
    extended sh, sl, th, tl;
    two_sum(x.hi, y.hi, sh, sl);
    two_sum(x.lo, y.lo, th, tl);
    const twofold c = fast_two_sum(sh, sl + th);
    return fast_two_sum(c.hi, c.lo + tl);
}

inline twofold operator-(const twofold& x, const twofold& y)
{
    return x + (-y);
}

// DWTimesDW3 (algorithm 12).
inline twofold operator*(const twofold& x, const twofold& y)
{
    extended ch, cl1;
    two_product(x.hi, y.hi, ch, cl1);
    const extended tl0 = x.lo * y.lo;
    const extended tl1 = x.hi * y.lo + tl0;
    const extended cl2 = x.lo * y.hi + tl1;
    return twofold_detail::fast_two_sum(ch, cl1 + cl2);
}

// Long division: each partial quotient takes the remainder's leading part.
inline twofold operator/(const twofold& x, const twofold& y)
{
    const extended q1 = x.hi / y.hi;
    const twofold r1 = x - y * twofold(q1);
    const extended q2 = r1.hi / y.hi;
    const twofold r2 = r1 - y * twofold(q2);
    const extended q3 = r2.hi / y.hi;
    return twofold_detail::fast_two_sum(q1, q2) + twofold(q3);
}

inline twofold& operator+=(twofold& a, const twofold& b)
{
    return a = a + b;
}
inline twofold& operator-=(twofold& a, const twofold& b)
{
    return a = a - b;
}
inline twofold& operator*=(twofold& a, const twofold& b)
{
    return a = a * b;
}
inline twofold& operator/=(twofold& a, const twofold& b)
{
    return a = a / b;
}

inline bool operator==(const twofold& a, const twofold& b)
{
    return a.hi == b.hi && a.lo == b.lo;
}
inline bool operator!=(const twofold& a, const twofold& b)
{
    return !(a == b);
}
inline bool operator<(const twofold& a, const twofold& b)
{
    return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo);
}
inline bool operator>(const twofold& a, const twofold& b)
{
    return b < a;
}
inline bool operator<=(const twofold& a, const twofold& b)
{
    return !(b < a);
}
inline bool operator>=(const twofold& a, const twofold& b)
{
    return !(a < b);
}

inline twofold fabs(const twofold& a)
{
    return a.hi < 0 ? -a : a;
}

inline bool isfinite(const twofold& a)
{
    return std::isfinite(a.hi) && std::isfinite(a.lo);
}

// One Newton step on 1/√a from extended's root doubles its digits (Karp and
// Markstein's form, as in Bailey's QD library).
inline twofold sqrt(const twofold& a)
{
    if (!(a.hi > 0))
        return twofold(std::sqrt(a.hi));
    const extended x = 1 / std::sqrt(a.hi);
    const extended ax = a.hi * x;
    const twofold square = twofold(ax) * twofold(ax);
    const extended correction = (a - square).hi * (x / 2);
    return twofold(ax) + twofold(correction);
}

// √(a² + b²) scaled by the larger part, so that neither square overflows.
inline twofold hypot(const twofold& a, const twofold& b)
{
    const twofold x = fabs(a);
    const twofold y = fabs(b);
    const twofold big = x < y ? y : x;
    const twofold small = x < y ? x : y;
    if (big.hi == 0 || !isfinite(big))
        return big;
    const twofold r = small / big;
    return big * sqrt(twofold(1) + r * r);
}

// (a + j·b)(c + j·d) at twofold, each part a sum of two products with each
// high part split once for both: half the work of four twofold products and
// two twofold sums, which the syntheses' Horner steps spend most of their time in.
inline TComplexOf<twofold> operator*(const TComplexOf<twofold>& x, const TComplexOf<twofold>& y)
{
    using twofold_detail::sum_of_products;
    const TSplit a = dekker_split(x.re.hi), b = dekker_split(x.im.hi);
    const TSplit c = dekker_split(y.re.hi), d = dekker_split(y.im.hi);
    return {sum_of_products(a, x.re.lo, c, y.re.lo, b, x.im.lo, d, y.im.lo, true),
            sum_of_products(a, x.re.lo, d, y.im.lo, b, x.im.lo, c, y.re.lo, false)};
}

// x/y at twofold as x·ȳ/|y|², with x·ȳ and |y|² each a sum of two products as
// above, one reciprocal and two products: Smith's algorithm takes three twofold
// quotients. Extended's exponent range holds |y|² for any value the syntheses meet.
inline TComplexOf<twofold> operator/(const TComplexOf<twofold>& x, const TComplexOf<twofold>& y)
{
    using twofold_detail::sum_of_products;
    const TSplit a = dekker_split(x.re.hi), b = dekker_split(x.im.hi);
    const TSplit c = dekker_split(y.re.hi), d = dekker_split(y.im.hi);
    const twofold re = sum_of_products(a, x.re.lo, c, y.re.lo, b, x.im.lo, d, y.im.lo, false);  // a·c + b·d
    const twofold im = sum_of_products(b, x.im.lo, c, y.re.lo, a, x.re.lo, d, y.im.lo, true);   // b·c − a·d
    const twofold size = sum_of_products(c, y.re.lo, c, y.re.lo, d, y.im.lo, d, y.im.lo, false);
    const twofold inverse = twofold(1) / size;
    return {re * inverse, im * inverse};
}

template <>
struct TRealTraits<twofold> {
    // 2^−127: the two halves hold 128 bits.
    static twofold epsilon() { return twofold(std::ldexp(extended(1), -127)); }
    static twofold product_error(const twofold& a, const twofold& b, const twofold& p)
    {
        return a * b - p;
    }
};
