#pragma once
// Error-free transformations of any real type — Knuth's TwoSum and a
// TwoProduct — and the compensated dot product Dot2 of Ogita, Rump and Oishi
// (SIAM J. Sci. Comput. 26, 2005), which computes a sum of products as if in
// twice the working precision: residuals of ill-conditioned systems keep the
// digits that plain sums cancel away.

#include <cstddef>
#include <vector>

#include "numeric/real.h"

// s + e = a + b exactly, s = fl(a + b).
template <class R>
void two_sum(const R& a, const R& b, R& s, R& e)
{
    s = a + b;
    const R z = s - a;
    e = (a - (s - z)) + (b - z);
}

// p + e = a·b exactly, p = fl(a·b).
template <class R>
void two_product(const R& a, const R& b, R& p, R& e)
{
    p = a * b;
    e = TRealTraits<R>::product_error(a, b, p);
}

// Σ a[i]·b[i] for i = first..last, as if in twice the working precision.
template <class R>
R dot2(const std::vector<R>& a, const std::vector<R>& b, std::size_t first, std::size_t last)
{
    R sum(0), compensation(0), p, e, s, f;
    for (std::size_t i = first; i <= last; ++i) {
        two_product(a[i], b[i], p, e);
        two_sum(sum, p, s, f);
        sum = s;
        compensation += f + e;
    }
    return sum + compensation;
}

