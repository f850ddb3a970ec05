#pragma once
// The complete elliptic integral of the first kind by the arithmetic-geometric
// mean (Abramowitz & Stegun 17.6): K(k) = π / (2·AGM(1, k′)), k′ = √(1 − k²).
// It is given the complementary modulus, so that K close to k = 1 (where k′ is
// tiny and 1 − k² would cancel) keeps every digit. Generic in the real type R.

#include <cmath>
#include <limits>
#include <vector>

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
// cancellation near k = 1. The series' terms fall as q^(m²): some ten reach
// any width for q ≤ 0.6; 200 bound them.
template <class R>
void modulus_from_nome(const R& q, R& k, R& kc)
{
    using std::fabs;
    using std::pow;
    using std::sqrt;
    R theta2(0), theta3(1), theta4(1);
    for (int m = 0; m < 200; ++m) {
        const R term2 = pow(q, R(m * (m + 1)));  // θ2 = 2q^¼·Σ q^(m(m+1))
        theta2 += term2;
        if (m >= 1) {
            const R term = pow(q, R(m * m));
            theta3 += 2 * term;
            theta4 += m % 2 != 0 ? R(-2 * term) : R(2 * term);
            if (term < real_epsilon<R>() && term2 < real_epsilon<R>())
                break;
        }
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

// Jacobi's sn(t·K(k), k) for 0 ≤ t ≤ 1, the modulus given by its complement kc,
// by the arithmetic-geometric mean and the descending Landen transformation
// (A&S 16.4.3): φ_N = 2^N·a_N·u, φ_{i−1} = (φ_i + asin(c_i/a_i·sin φ_i))/2,
// sn = sin φ_0. With u = t·K = t·π/(2·a_N), φ_N = 2^(N−1)·π·t.
template <class R>
R jacobi_sn_of_fraction(const R& t, const R& kc)
{
    using std::asin;
    using std::fabs;
    using std::ldexp;
    using std::sin;
    using std::sqrt;
    std::vector<R> a{R(1)}, c{R(sqrt((1 - kc) * (1 + kc)))};
    R b = kc;
    for (int step = 0; step < 64 && fabs(c.back()) > real_epsilon<R>() * a.back(); ++step) {
        const R mean = (a.back() + b) / 2;
        c.push_back((a.back() - b) / 2);
        b = sqrt(a.back() * b);
        a.push_back(mean);
    }
    const int N = static_cast<int>(a.size()) - 1;
    R phi = ldexp(real_pi<R>() * t, N - 1);
    for (int i = N; i >= 1; --i)
        phi = (phi + asin(c[i] / a[i] * sin(phi))) / 2;
    return sin(phi);
}
