#pragma once
// The wide real type: MPFR through Boost.Multiprecision, its precision chosen at
// run time. Include only where the core is instantiated for it: the header is
// heavy.
//
// A wide number takes the default precision in force when it is created, and an
// assignment copies the precision of its source. Boost 1.74 keeps one default for
// the whole process, so a computation sets it once, on the one thread that
// computes, with TWidthScope, and creates its numbers inside that scope.
// Expression templates are off: they make generic code written for extended
// ambiguous, and gain little where every operand is reused.

#include <boost/math/constants/constants.hpp>
#include <boost/multiprecision/mpfr.hpp>

#include "numeric/real.h"

using wide = boost::multiprecision::number<boost::multiprecision::mpfr_float_backend<0>,
                                           boost::multiprecision::et_off>;

template <>
struct TRealTraits<wide> {
    static wide epsilon() { return std::numeric_limits<wide>::epsilon(); }
    static wide pi() { return boost::math::constants::pi<wide>(); }
    // a·b − p exactly: MPFR's fused multiply-add rounds once.
    static wide product_error(const wide& a, const wide& b, const wide& p) { return fma(a, b, wide(-p)); }
};

// Sets the precision of the wide numbers created in its lifetime, in decimal
// digits, and restores the previous one.
class TWidthScope {
public:
    explicit TWidthScope(int digits10) : saved_(wide::default_precision())
    {
        wide::default_precision(static_cast<unsigned>(digits10));
    }
    ~TWidthScope() { wide::default_precision(saved_); }
    TWidthScope(const TWidthScope&) = delete;
    TWidthScope& operator=(const TWidthScope&) = delete;

private:
    unsigned saved_;
};
