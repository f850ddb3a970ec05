#pragma once
// The normalised characteristic function alfa·X(w)/Yr(w) in double precision,
// from Chebyshev series on [−1, 1]: X(w)/Yr(w) for |w| ≤ 1, and beyond it
// Xr(u)/Y(u) at u = 1/w, where Xr(u) = u^n·X(1/u), since X(w)/Yr(w) =
// Xr(1/w)/Y(1/w). In the monomial basis an X of order 40 has coefficients near
// 10^15 that cancel to values near 1, which double precision cannot follow;
// its Chebyshev coefficients are of the size of its values. A Chebyshev series
// keeps digits relative to its largest value on [−1, 1], so the powers of x
// that a polynomial has as factors (the px zeros of X at the origin, the py of
// Y(u) at u = 0) are taken out first and raised on their own. The series are
// formed in extended from the stored coefficients.

#include <vector>

#include "model/filter.h"

// Σ a[k]·T_k(x), T_k the Chebyshev polynomials of the first kind. Evaluated on
// [−1, 1] its error is a few units of the last place of Σ|a[k]|, its bound there.
struct TChebyshevSeries {
    std::vector<double> a;
    double bound = 0;  // Σ|a[k]|
};

// c[0] + c[1]·x + ... + c[d]·x^d as a Chebyshev series, by Horner's rule in
// that basis: x·T_0 = T_1, x·T_k = (T_{k+1} + T_{k−1})/2.
TChebyshevSeries chebyshev_series(const std::vector<extended>& c);

// Σ a[k]·T_k(x) by Clenshaw's recurrence b_k = a_k + 2x·b_{k+1} − b_{k+2}.
double clenshaw(const TChebyshevSeries& s, double x);

// p(x) = x^power·Σ a[k]·T_k(x).
struct TFactoredSeries {
    int power = 0;
    TChebyshevSeries series;
};

// c[0] + c[1]·x + ... + c[d]·x^d with its leading zeros (c[0] = ... = 0)
// taken out as a power of x.
TFactoredSeries factored_series(const std::vector<extended>& c);

struct TCharacteristicForm {
    double scale = 1;  // alfa·X.cte/Y.cte
    TFactoredSeries inner_numerator, inner_denominator;  // X(w), Yr(w)
    TFactoredSeries outer_numerator, outer_denominator;  // Xr(u), Y(u)
};

TCharacteristicForm characteristic_form(const TFilter& filter);

// The plotted values that a sample of the characteristic function must keep to
// within value_tolerance, unless it lies beyond them so far that its row, on
// the edge, is certain.
struct TVisibleRange {
    double low = 0, high = 0;
};
inline constexpr double value_tolerance = 1E-8;

// alfa·X(w)/Yr(w) at count frequencies, compressed as the plot draws it. Next to
// a transmission zero, or where a series is far below its bound, double
// precision may keep too few digits: such a sample, when it may be visible, is
// NaN, for the caller to take from the polynomials.
void characteristic_samples(const TCharacteristicForm& form, const double* w, double* y, int count,
                            TVisibleRange visible);
