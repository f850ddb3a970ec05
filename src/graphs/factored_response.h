#pragma once
// The response curves of a filter from its poles and zeros, in double precision:
// H(s) = G·Π(s − z)/Π(s − p). A plot needs four digits, not nineteen; the
// factored form gives them at a fraction of the cost of the polynomials in
// extended, and keeps them near the band edge of a selective filter, where the
// expanded polynomials lose theirs. Each function fills y[0..count) for the
// frequencies w[0..count).

#include <optional>
#include <vector>

#include "model/filter.h"

// A root σ + jω with ω split as ω_hi + ω_lo, so that w − ω keeps its digits
// when a sample falls next to it.
struct TFactoredRoot {
    double sigma = 0;
    double omega_hi = 0;
    double omega_lo = 0;
};

// A conjugate pair of poles σ ± jω far enough from the axis (ω ≤ 1000·|σ|) that
// its factors can be taken in u = w² without losing digits:
// |jw − p|²·|jw − p̄|² = u² + c1·u + c0 with c1 = 2(σ² − ω²), c0 = |p|⁴.
struct TDampedPair {
    double sigma = 0;
    double modulus2 = 0;  // |p|² = σ² + ω²
    double c1 = 0;
    double c0 = 0;
};

// The roots of E and P grouped by the form their factors take.
struct TFactoredFilter {
    std::vector<TDampedPair> damped_pole_pairs;
    std::vector<TFactoredRoot> sharp_pole_pairs;  // σ ± jω near the axis
    std::vector<TFactoredRoot> axis_zero_pairs;   // ±jω: σ = 0
    std::vector<TFactoredRoot> other_zero_pairs;  // σ ± jω, σ ≠ 0
    std::vector<TFactoredRoot> single_poles, single_zeros;  // roots without a conjugate
    double gain_dB = 0;           // 20·log10|P.cte·P.coef[m] / (E.cte·E.coef[n])|
    bool phase_inverted = false;  // P.coef[m]/E.coef[n] < 0: the phase ignores the constants
};

// The factored form of a computed filter: its poles pole_re/pole_im[1..E.degree]
// and, when P has a degree above 0, its zeros zero_re/zero_im[1..P.degree].
// Nothing when they are not the roots of E and P (checked where the polynomials
// are exact: at s = 0), or when a root is too large for the double range
// (beyond 10^18), so that the caller draws from the polynomials instead.
std::optional<TFactoredFilter> factored_filter(const TFilter& filter);

// 10·log10(|P(jw)|²/|E(jw)|²), constants included.
void magnitude_samples(const TFactoredFilter& f, const double* w, double* y, int count);
// arg(P(jw)/E(jw)) in degrees, in [−180, 180), the constants left out.
void phase_samples(const TFactoredFilter& f, const double* w, double* y, int count);
// −d/dw arg(1/E(jw)) = Σ −σ/(σ² + (w − ω)²) over the poles, in seconds.
void group_delay_samples(const TFactoredFilter& f, const double* w, double* y, int count);

// A sample that the factored form leaves without a value (w on a zero or a
// pole, a product beyond the double range) is NaN; the caller takes that one
// from the polynomials.
