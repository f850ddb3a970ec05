#pragma once
// The complete elliptic integral of the first kind by the arithmetic-geometric
// mean (Abramowitz & Stegun 17.6): K(k) = π / (2·AGM(1, k′)), k′ = √(1 − k²).
// It is given the complementary modulus, so that K close to k = 1 (where k′ is
// tiny and 1 − k² would cancel) keeps every digit. Generic in the real type R.

#include <cmath>
#include <limits>

#include "numeric/real.h"

// AGM(a, b) for a, b ≥ 0; the means agree to R's rounding level after at most
// some 10 steps (the convergence is quadratic), so 64 is a bound never met.
template <class R>
R arithmetic_geometric_mean(R a, R b)
{
    using std::fabs;
    using std::sqrt;
    for (int step = 0; step < 64 && fabs(a - b) > real_epsilon<R>() * a; ++step) {
        const R mean = (a + b) / 2;
        b = sqrt(a * b);
        a = mean;
    }
    return a;
}

// K of the modulus whose complement is kc (0 ≤ kc ≤ 1): π / (2·AGM(1, kc));
// +∞ for kc = 0 (k = 1).
template <class R>
R elliptic_k_from_complement(const R& kc)
{
    if (kc <= 0)
        return R(std::numeric_limits<extended>::infinity());
    return real_pi<R>() / (2 * arithmetic_geometric_mean(R(1), kc));
}

// K(k) for 0 ≤ k < 1.
template <class R>
R elliptic_k(const R& k)
{
    using std::sqrt;
    return elliptic_k_from_complement(R(sqrt((1 - k) * (1 + k))));
}

// The modulus k and its complement k′ of the nome q (0 ≤ q < 1), from the theta
// functions (A&S 16.38.5–7, 16.38.9): k = θ2²/θ3², k′ = θ4²/θ3², both without
// cancellation near k = 1. The series' terms q^(m²) and q^(m(m+1)) are formed
// by products, each from the last; they fall below the rounding within some ten
// terms for q ≤ 0.6, and 200 bound them.
template <class R>
void modulus_from_nome(const R& q, R& k, R& kc)
{
    using std::sqrt;
    R theta2(1), theta3(1), theta4(1);  // θ2 without its factor 2q^¼
    R square(1), oblong(1);             // q^(m²) and q^(m(m+1))
    R odd = q, even = q * q;            // q^(2m−1) and q^(2m)
    for (int m = 1; m < 200; ++m) {
        square *= odd;
        oblong *= even;
        theta2 += oblong;
        theta3 += 2 * square;
        theta4 += m % 2 != 0 ? R(-2 * square) : R(2 * square);
        if (square < real_epsilon<R>() && oblong < real_epsilon<R>())
            break;
        odd *= q * q;
        even *= q * q;
    }
    theta2 *= 2 * sqrt(sqrt(q));
    k = (theta2 / theta3) * (theta2 / theta3);
    kc = (theta4 / theta3) * (theta4 / theta3);
}

// The nome q = exp(−π·K(k′)/K(k)) of the modulus k (0 < k < 1).
template <class R>
R nome(const R& k)
{
    using std::exp;
    using std::sqrt;
    const R kc = sqrt((1 - k) * (1 + k));
    return exp(-real_pi<R>() * elliptic_k_from_complement(k) / elliptic_k_from_complement(kc));
}

// Jacobi's sn(t·K, k) for 0 ≤ t ≤ 1, k the modulus of the nome q, from the theta
// functions (A&S 16.36.3, 16.27): sn = θ3·θ1(z)/(θ2·θ4(z)), z = π·t/2, where
// θ1(z)/θ2 = Σ(−1)^m q^(m(m+1))·sin((2m+1)z) / Σ q^(m(m+1)) (their factor 2q^¼
// cancels) and θ4(z) = 1 + 2Σ(−1)^m q^(m²)·cos(2mz). The sines and cosines of
// the multiples of z by rotation: one sine and cosine in all.
template <class R>
R jacobi_sn_of_fraction(const R& t, const R& q)
{
    using std::cos;
    using std::sin;
    const R z = real_pi<R>() * t / 2;
    const R c1 = cos(z), s1 = sin(z);
    const R c2 = c1 * c1 - s1 * s1, s2 = 2 * s1 * c1;  // cos 2z, sin 2z
    R theta1 = s1, theta2(1), theta3(1), theta4(1);    // θ1(z), θ2 without 2q^¼
    R sin_odd = s1, cos_odd = c1;                      // sin, cos (2m+1)z
    R sin_even(0), cos_even(1);                        // sin, cos 2mz
    R square(1), oblong(1);
    R odd = q, even = q * q;
    for (int m = 1; m < 200; ++m) {
        square *= odd;
        oblong *= even;
        const R next_sin = sin_odd * c2 + cos_odd * s2;
        cos_odd = cos_odd * c2 - sin_odd * s2;
        sin_odd = next_sin;
        const R next_sin_even = sin_even * c2 + cos_even * s2;
        cos_even = cos_even * c2 - sin_even * s2;
        sin_even = next_sin_even;
        const R sign = m % 2 != 0 ? R(-1) : R(1);
        theta1 += sign * oblong * sin_odd;
        theta2 += oblong;
        theta3 += 2 * square;
        theta4 += 2 * sign * square * cos_even;
        if (square < real_epsilon<R>() && oblong < real_epsilon<R>())
            break;
        odd *= q * q;
        even *= q * q;
    }
    return theta3 * theta1 / (theta2 * theta4);
}
