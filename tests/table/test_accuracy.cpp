// The computed filters against mathematics: closed forms of the classical
// approximations, the Feldtkeller relation and the attenuation at the extremes.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "numeric/horner.h"
#include "table/compute.h"
#include "engine/engine_support.h"
#include "support/scripted_ui.h"

namespace {

constexpr extended pi = std::numbers::pi_v<extended>;

struct AccuracyTest : ::testing::Test {
    TState st;
    TScriptedUI ui;  // any question fails the test

    AccuracyTest()
    {
        st.params.salvarladder = false;
        st.params.salvarsem = false;
    }
    TFilter& computed(int n, int px, int py, extended Amax, extended Amin)
    {
        TFilter& f = set_filter(st, 1, n, px, py, Amax, Amin);
        compute_filter(st, ui, 1, f);
        EXPECT_FALSE(st.interrupted) << "n=" << n << " px=" << px << " py=" << py;
        return f;
    }
};

// The largest distance from a computed root to the nearest expected one, relative
// to the expected root's magnitude (and the other way round, so no root is missed).
extended worst_match(const TOrderArray& re, const TOrderArray& im, int count,
                     const std::vector<TRefComplex>& expected)
{
    extended worst = 0;
    auto nearest = [](TRefComplex z, const std::vector<TRefComplex>& set) {
        extended best = INFINITY;
        for (TRefComplex s : set)
            best = std::min(best, std::abs(z - s) / std::abs(s));
        return best;
    };
    std::vector<TRefComplex> computed;
    for (int i = 1; i <= count; ++i)
        computed.emplace_back(re[i], im[i]);
    for (TRefComplex z : computed)
        worst = std::max(worst, nearest(z, expected));
    for (TRefComplex s : expected) {
        extended best = INFINITY;
        for (TRefComplex z : computed)
            best = std::min(best, std::abs(z - s) / std::abs(s));
        worst = std::max(worst, best);
    }
    return worst;
}

// --- Jacobi elliptic functions (Abramowitz and Stegun, ch. 16 and 17) -------------

extended agm(extended a, extended b)
{
    while (std::fabs(a - b) > 1e-19L * a) {
        const extended m = (a + b) / 2;
        b = std::sqrt(a * b);
        a = m;
    }
    return (a + b) / 2;
}

// K of the modulus whose complement is kc.
extended K_of_complement(extended kc)
{
    return pi / (2 * agm(1, kc));
}

// Carlson's R_F by duplication; F(φ, k) = sin φ·R_F(cos²φ, 1 − k²sin²φ, 1).
extended carlson_rf(extended x, extended y, extended z)
{
    for (int i = 0; i < 60; ++i) {
        const extended l = std::sqrt(x * y) + std::sqrt(y * z) + std::sqrt(z * x);
        x = (x + l) / 4;
        y = (y + l) / 4;
        z = (z + l) / 4;
    }
    return 1 / std::sqrt((x + y + z) / 3);
}

extended incomplete_F(extended phi, extended k)
{
    const extended s = std::sin(phi);
    const extended c = std::cos(phi);
    return s * carlson_rf(c * c, 1 - k * k * s * s, 1);
}

// sn, cn, dn(u | k) by the descending Landen (AGM) scheme, A&S 16.4; kc = k′.
void jacobi(extended u, extended k, extended kc, extended& sn, extended& cn, extended& dn)
{
    extended a[40], c[40];
    a[0] = 1;
    extended b = kc;
    c[0] = k;
    int N = 0;
    while (std::fabs(c[N]) > 1e-21L && N < 38) {
        a[N + 1] = (a[N] + b) / 2;
        c[N + 1] = (a[N] - b) / 2;
        b = std::sqrt(a[N] * b);
        ++N;
    }
    extended phi = std::ldexp(a[N] * u, N);
    extended previous = phi;
    for (int i = N; i >= 1; --i) {
        previous = phi;
        phi = (phi + std::asin(c[i] / a[i] * std::sin(phi))) / 2;
    }
    sn = std::sin(phi);
    cn = std::cos(phi);
    dn = N > 0 ? cn / std::cos(previous - phi) : 1;
}

// Poles and transmission zeros of the odd-order elliptic (Cauer) lowpass with the
// passband edge at 1 rad/s, ripple Amax and minimum stopband attenuation Amin
// (Orfanidis, "Lecture notes on elliptic filter design", 2006).
void elliptic_lowpass(int N, extended Amax, extended Amin, std::vector<TRefComplex>& poles,
                      std::vector<TRefComplex>& zeros)
{
    const extended eps = std::sqrt(std::pow(10.0L, Amax / 10) - 1);
    const extended eps_s = std::sqrt(std::pow(10.0L, Amin / 10) - 1);
    const extended k1 = eps / eps_s;
    const extended k1c = std::sqrt(1 - k1 * k1);
    const extended K1 = K_of_complement(k1c);
    const extended K1c = K_of_complement(k1);
    // Degree equation by the nomes: q = q1^(1/N); k and k′ from theta functions.
    const extended q = std::exp(-pi * K1c / K1 / N);
    extended t2 = 0, t3 = 1, t4 = 1;
    for (int m = 0; m < 30; ++m) {
        t2 += std::pow(q, static_cast<extended>(m * (m + 1)));
        if (m > 0) {
            t3 += 2 * std::pow(q, static_cast<extended>(m * m));
            t4 += 2 * (m % 2 ? -1 : 1) * std::pow(q, static_cast<extended>(m * m));
        }
    }
    t2 *= 2 * std::pow(q, 0.25L);
    const extended k = t2 * t2 / (t3 * t3);
    const extended kc = t4 * t4 / (t3 * t3);
    const extended K = K_of_complement(kc);
    const extended v0 = incomplete_F(std::atan(1 / eps), k1c) / (N * K1);

    extended s1, c1, d1;
    jacobi(v0 * K, kc, k, s1, c1, d1);
    poles = {TRefComplex(-s1 / c1, 0)};  // j·sn(j·v0·K) = −sc(v0·K, k′)
    zeros.clear();
    for (int i = 1; i <= (N - 1) / 2; ++i) {
        const extended ui = static_cast<extended>(2 * i - 1) / N;
        extended s, c, d;
        jacobi((1 - ui) * K, k, kc, s, c, d);  // cd(ui·K) = sn((1 − ui)·K)
        zeros.emplace_back(0, 1 / (k * s));
        zeros.emplace_back(0, -1 / (k * s));
        // j·cd((ui − j·v0)·K) = j·sn(a + j·b), a = (1 − ui)·K, b = v0·K (A&S 16.21.2).
        const extended den = c1 * c1 + k * k * s * s * s1 * s1;
        const TRefComplex sn_ab(s * d1 / den, c * d * s1 * c1 / den);
        const TRefComplex pole = TRefComplex(0, 1) * sn_ab;
        poles.push_back(pole);
        poles.push_back(std::conj(pole));
    }
}

// 10·log10(|E(jw)|² / |P(jw)|²).
extended attenuation(const TFilter& f, extended w)
{
    const extended ratio = std::norm(value_at(f.E, {0, w})) / std::norm(value_at(f.P, {0, w}));
    return 10 * std::log10(ratio);
}

// The passband edge of the unnormalised function, alfa·X(w) = Yr(w), by bisection
// between the last passband extreme (or 0) and 1.
extended band_edge(const TFilter& f)
{
    TPoly Yr = f.Y;
    poly_reverse(Yr);
    const int m = extreme_count(f.n, f.px);
    extended lo = m > 0 ? f.wx[m] : 0, hi = 1;
    for (int i = 0; i < 100; ++i) {
        const extended mid = (lo + hi) / 2;
        (f.alfa * horner(f.X, mid) - horner(Yr, mid) < 0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

}  // namespace

TEST_F(AccuracyTest, ButterworthPoles)
{
    for (int n = 1; n <= 40; ++n) {
        const TFilter& f = computed(n, n, n, 1, 40);
        std::vector<TRefComplex> expected;
        const extended radius = std::pow(f.epsilon, -1.0L / n);
        for (int k = 1; k <= n; ++k)
            expected.push_back(std::polar(radius, pi / 2 + (2 * k - 1) * pi / (2 * n)));
        EXPECT_LT(worst_match(f.pole_re, f.pole_im, n, expected), 1e-12) << "n = " << n;
    }
}

TEST_F(AccuracyTest, ChebyshevPoles)
{
    for (extended Amax : {1.0L, 0.5L}) {
        for (int n = 1; n <= 20; ++n) {
            const TFilter& f = computed(n, n % 2, n, Amax, 40);
            const extended a = std::asinh(1 / f.epsilon) / n;
            std::vector<TRefComplex> expected;
            for (int k = 1; k <= n; ++k) {
                const extended theta = (2 * k - 1) * pi / (2 * n);
                expected.emplace_back(-std::sinh(a) * std::sin(theta), std::cosh(a) * std::cos(theta));
            }
            EXPECT_LT(worst_match(f.pole_re, f.pole_im, n, expected), 1e-12)
                << "n = " << n << ", Amax = " << static_cast<double>(Amax);
        }
    }
}

// The exchange stops when no extreme moves by more than tolo; converging linearly,
// it is then some ten times tolo from the optimum. With the default tolo and with a
// hundred times smaller one, the filters are the elliptic ones to 20·tolo.
TEST_F(AccuracyTest, OddCauerPolesAndZeros)
{
    struct Case {
        extended Amax, Amin, tolo;
    };
    for (Case c : {Case{1, 40, 1e-11L}, Case{0.1L, 60, 1e-11L}, Case{1, 40, 1e-13L}}) {
        st.params.tolo = c.tolo;
        for (int n = 3; n <= 11; n += 2) {
            const TFilter& f = computed(n, 1, 1, c.Amax, c.Amin);
            std::vector<TRefComplex> poles, zeros;
            elliptic_lowpass(n, c.Amax, c.Amin, poles, zeros);
            const std::string name = "n = " + std::to_string(n) +
                                     ", Amin = " + std::to_string(static_cast<int>(c.Amin)) +
                                     ", tolo = " + std::to_string(static_cast<double>(c.tolo));
            EXPECT_LT(worst_match(f.pole_re, f.pole_im, n, poles), 20 * c.tolo) << "poles, " << name;
            ASSERT_EQ(f.P.degree, n - 1);
            EXPECT_LT(worst_match(f.zero_re, f.zero_im, n - 1, zeros), 20 * c.tolo) << "zeros, " << name;
        }
    }
}

// Every approximation between Butterworth and Cauer, and altered extremes: the
// Feldtkeller relation on the jw axis, px zeros of F at s = 0, deg P = n − py, and the
// attenuations the extremes prescribe at the extremes.
TEST_F(AccuracyTest, PhysicsOfIntermediateApproximations)
{
    struct Case {
        int n, px, py;
        extended fx1, fy1;  // 0: the default extreme
    };
    const Case cases[] = {{7, 3, 1, 0, 0}, {7, 1, 3, 0, 0},   {7, 3, 3, 0, 0},  {8, 2, 4, 0, 0},
                          {8, 4, 2, 0, 0}, {9, 5, 3, 0, 0},   {10, 0, 4, 0, 0}, {6, 2, 2, 0, 0},
                          {7, 1, 1, -0.5L, 0}, {8, 0, 2, 0, -0.6L}, {9, 1, 3, 0.7L, -0.8L}};
    for (const Case& c : cases) {
        TFilter& f = set_filter(st, 1, c.n, c.px, c.py, 1, 40);
        if (c.fx1 != 0)
            f.fx[1] = c.fx1;
        if (c.fy1 != 0)
            f.fy[1] = c.fy1;
        const std::string name = "n=" + std::to_string(c.n) + " px=" + std::to_string(c.px) +
                                 " py=" + std::to_string(c.py);
        compute_filter(st, ui, 1, f);
        ASSERT_FALSE(st.interrupted) << name << "\n" << ui.log_text();

        for (extended w = 0.05L; w < 5; w *= 1.1L) {
            const TRefComplex s(0, w);
            const extended E2 = std::norm(value_at(f.E, s));
            const extended sum = std::norm(value_at(f.F, s)) + std::norm(value_at(f.P, s));
            EXPECT_NEAR(E2 / sum, 1, 1e-12) << name << " w = " << static_cast<double>(w);
        }
        for (int i = 0; i < c.px; ++i)
            EXPECT_EQ(f.F.coef[i], 0) << name;
        EXPECT_NE(f.F.coef[c.px], 0) << name;
        EXPECT_EQ(f.P.degree, c.n - c.py) << name;
        for (int i = 1; i <= c.n; ++i)
            EXPECT_LT(f.pole_re[i], 0) << name;

        // Extremes of the unnormalised function move with the band edge wp.
        const extended wp = band_edge(f);
        for (int k = 1; k <= extreme_count(c.n, c.px); ++k) {
            const extended A = extreme_attenuation(f.fx[k], true, f.epsilon, f.alfa);
            EXPECT_NEAR(attenuation(f, f.wx[k] / wp), A, 1e-9) << name << " passband " << k;
        }
        for (int k = 1; k <= extreme_count(c.n, c.py); ++k) {
            const extended A = extreme_attenuation(f.fy[k], false, f.epsilon, f.alfa);
            EXPECT_NEAR(attenuation(f, 1 / (f.wy[k] * wp)), A, 1e-9) << name << " stopband " << k;
        }
    }
    for (const std::string& line : ui.log)
        EXPECT_NE(line.rfind("* ", 0), 0u) << line;
}
