/*
 * Builds reference values and error measures for accuracy tests of the filter table. computed runs
 * one filter through compute_filter in a fresh state with a scripted UI. Closed forms give the
 * expected Butterworth, Chebyshev and Cauer poles, zeros, ladder elements and lattice arms, with
 * the Cauer modulus found through nomes and theta functions and the Cauer ladder extracted in
 * coefficient form under a chosen width. The comparison functions each reduce stored data to one
 * worst-case number: relative distances of roots, elements and arm values, dB gaps at extremes, or
 * relative gaps from P/E at probe frequencies, with 1 marking a count mismatch or a failed
 * approximation.
 */
#include "table/accuracy_support.h"

#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/jacobi_elliptic.hpp>

#include <algorithm>
#include <cmath>

#include "engine/engine_support.h"
#include "model/state.h"
#include "specs/extremes.h"
#include "support/scripted_ui.h"
#include "synthesis/realised_response.h"
#include "table/compute.h"
#include "engine/poly.h"

namespace accuracy {

namespace {

W pi()
{
    return boost::math::constants::pi<W>();
}

// Π(s − r_i) over the 1-based root arrays; a count of 0 leaves 1.
Z product_over(const Z& s, const TOrderArray& re, const TOrderArray& im, int count)
{
    Z product(1);
    for (int i = 1; i <= count; ++i)
        product = product * (s - Z(W(re[i]), W(im[i])));
    return product;
}

// Converts a power ratio to dB: 0.5 gives about −3.01.
W decibels(const W& power_ratio)
{
    return 10 * log10(power_ratio);
}

// Frequencies across the bands, clear of the transmission zeros by 1 %: a
// relative error means nothing where the response vanishes.
std::vector<W> probes(const TFilter& f)
{
    std::vector<W> ws;
    for (const char* text : {"0", "0.3", "0.6", "0.9", "0.99", "1", "1.01", "1.1", "1.5", "2", "4", "10"}) {
        const W w(text);
        bool near_zero = false;
        for (int t = 1; t <= f.P.degree; ++t) {
            const Z z(W(f.zero_re[t]), W(f.zero_im[t]));
            // A probe is dropped when it lies within 1 % of |z| from any zero z: with a zero at
            // j1.01 the probe 1 is 0.01 away, under 0.0101, and goes; a P.degree of 0 or less
            // keeps every probe.
            near_zero = near_zero || magnitude(Z(Z(W(0), w) - z)) < magnitude(z) / 100;
        }
        if (!near_zero)
            ws.push_back(w);
    }
    return ws;
}

}  // namespace

// Makes filter 1 the whole table, computes it alone and returns a copy of it, with every line the
// scripted UI logged placed in log.
TFilter computed(const TCase& c, const TParams& params, std::vector<std::string>& log)
{
    TState st;
    st.params = params;
    TScriptedUI ui;
    TFilter& f = set_filter(st, 1, c.n, c.px, c.py, c.Amax, c.Amin);
    st.table.nfil = 1;
    compute_filter(st, ui, 1, f);
    log = ui.log;
    return f;
}

// Compares stored roots with expected ones both ways, each found root to its nearest expected one
// and each expected root to its nearest found one, so a root found twice cannot cover one never
// found; distances are relative to the expected root's magnitude and the worst is returned.
W worst_match(const TOrderArray& re, const TOrderArray& im, int count, const std::vector<Z>& expected)
{
    std::vector<Z> found;
    for (int i = 1; i <= count; ++i)
        found.emplace_back(W(re[i]), W(im[i]));
    auto nearest = [](const Z& z, const std::vector<Z>& set) {
        W best = -1;
        for (const Z& s : set) {
            const W d = magnitude(Z(z - s)) / magnitude(s);
            if (best < 0 || d < best)
                best = d;
        }
        return best;
    };
    W worst = 0;
    for (const Z& z : found)
        worst = std::max(worst, nearest(z, expected));
    for (const Z& s : expected) {
        W best = -1;
        for (const Z& z : found) {
            const W d = magnitude(Z(z - s)) / magnitude(s);
            if (best < 0 || d < best)
                best = d;
        }
        worst = std::max(worst, best);
    }
    // A different number of roots gives 1, whatever the distances were.
    if (found.size() != expected.size())
        worst = 1;
    return worst;
}

// Poles on a circle of radius ε^(−1/n) at angles π/2 + (2k − 1)π/2n, all in the left half plane;
// Amax = 10·log10 2 gives ε = 1, and for n = 2 the poles are (−1 ± j)/√2.
std::vector<Z> butterworth_poles(int n, extended Amax)
{
    const W epsilon = sqrt(pow(W(10), W(Amax) / 10) - 1);
    const W radius = pow(epsilon, W(-1) / n);
    std::vector<Z> poles;
    for (int k = 1; k <= n; ++k) {
        const W theta = pi() / 2 + (2 * k - 1) * pi() / (2 * n);
        poles.emplace_back(radius * cos(theta), radius * sin(theta));
    }
    return poles;
}

// Poles on the ellipse with semi-axes sinh a and cosh a, a = asinh(1/ε)/n, at angles (2k − 1)π/2n;
// every real part is negative since sin θ > 0 for each k.
std::vector<Z> chebyshev_poles(int n, extended Amax)
{
    const W epsilon = sqrt(pow(W(10), W(Amax) / 10) - 1);
    const W a = asinh(1 / epsilon) / n;
    std::vector<Z> poles;
    for (int k = 1; k <= n; ++k) {
        const W theta = (2 * k - 1) * pi() / (2 * n);
        poles.emplace_back(-sinh(a) * sin(theta), cosh(a) * cos(theta));
    }
    return poles;
}

namespace {

// The modulus k = ωp/ωs of the elliptic filter of order n whose discrimination
// is k1, and k′: the degree equation by the nomes, q = q1^(1/n), and k and k′
// from theta functions.
void cauer_modulus(int n, const W& k1, W& k, W& kc)
{
    using boost::math::ellint_1;
    const W k1c = sqrt(1 - k1 * k1);
    // q is the nome of k1, exp(−π·K(k1′)/K(k1)), raised to the power 1/n.
    const W q = exp(-pi() * ellint_1(k1c) / ellint_1(k1) / n);
    W t2 = 0, t3 = 1, t4 = 1;
    const W tiny = real_epsilon<W>() / 1000;
    // Sums θ2 = 2q^(1/4)·Σ q^(m(m+1)), θ3 = 1 + 2Σ q^(m²) and θ4 = 1 + 2Σ (−1)^m q^(m²) together;
    // the m = 0 term of the last two is already in their starting 1.
    for (int m = 0;; ++m) {
        const W a = pow(q, W(m) * (m + 1));
        const W b = m > 0 ? pow(q, W(m) * m) : W(0);
        t2 += a;
        t3 += 2 * b;
        t4 += (m % 2 ? -2 : 2) * b;
        // Stops once both new terms fall below a thousandth of the machine epsilon, but never
        // before m = 3.
        if (m > 2 && a < tiny && b < tiny)
            break;
    }
    t2 *= 2 * pow(q, W(1) / 4);
    // k = θ2²/θ3² and k′ = θ4²/θ3², both from the same sums.
    k = t2 * t2 / (t3 * t3);
    kc = t4 * t4 / (t3 * t3);
}

}  // namespace

// Returns 1/k − 1, the stopband edge over the passband edge less one: k = 0.99 gives about 0.0101,
// a stopband within 1 % of the passband.
W cauer_transition(int n, extended Amax, extended Amin)
{
    const W eps = sqrt(pow(W(10), W(Amax) / 10) - 1);
    const W eps_s = sqrt(pow(W(10), W(Amin) / 10) - 1);
    W k, kc;
    cauer_modulus(n, eps / eps_s, k, kc);
    return 1 / k - 1;
}

// Lays out an odd order: one real pole, then for each of the (n − 1)/2 transmission-zero pairs
// ±j/(k·cd(u_i·K)) one conjugate pole pair; n = 5 gives 5 poles and 4 zeros. When reflections is
// given it receives cd(u_i·K) for each pair.
void cauer_poles_and_zeros(int n, extended Amax, extended Amin, std::vector<Z>& poles,
                           std::vector<Z>& zeros, std::vector<W>* reflections)
{
    using boost::math::ellint_1;
    using boost::math::jacobi_elliptic;
    const W eps = sqrt(pow(W(10), W(Amax) / 10) - 1);
    const W eps_s = sqrt(pow(W(10), W(Amin) / 10) - 1);
    const W k1 = eps / eps_s;
    const W k1c = sqrt(1 - k1 * k1);
    const W K1 = ellint_1(k1);
    const W K1c = ellint_1(k1c);
    W k, kc;
    cauer_modulus(n, k1, k, kc);
    const W K = ellint_1(k);
    // v0 = F(atan(1/ε), k1′)/(n·K1), the incomplete integral scaled by the order, sets how far the
    // poles sit off the axis.
    const W v0 = ellint_1(k1c, atan(1 / eps)) / (n * K1);

    W c1, d1;
    // sn, cn and dn of v0·K with modulus k′, shared by the real pole and every pair below.
    const W s1 = jacobi_elliptic(kc, v0 * K, &c1, &d1);
    poles = {Z(-s1 / c1, W(0))};  // j·sn(j·v0·K) = −sc(v0·K, k′)
    zeros.clear();
    for (int i = 1; i <= (n - 1) / 2; ++i) {
        const W ui = W(2 * i - 1) / n;
        W c, d;
        // u_i = (2i − 1)/n: for n = 5 these are 0.2 and 0.6.
        const W s = jacobi_elliptic(k, (1 - ui) * K, &c, &d);  // cd(ui·K) = sn((1 − ui)·K)
        zeros.emplace_back(W(0), 1 / (k * s));
        zeros.emplace_back(W(0), -1 / (k * s));
        if (reflections)
            reflections->push_back(s);
        // j·cd((ui − j·v0)·K) = j·sn(a + j·b), a = (1 − ui)·K, b = v0·K (A&S 16.21.2).
        const W den = c1 * c1 + k * k * s * s * s1 * s1;
        const Z sn_ab(s * d1 / den, c * d * s1 * c1 / den);
        const Z pole = Z(W(0), W(1)) * sn_ab;
        poles.push_back(pole);
        poles.push_back(conj(pole));
    }
}

// g_k = 2·sin((2k − 1)π/2n)·ε^(1/n); with ε = 1 and n = 3 that is 1, 2, 1.
std::vector<W> butterworth_elements(int n, extended Amax)
{
    const W epsilon = sqrt(pow(W(10), W(Amax) / 10) - 1);
    std::vector<W> g;
    for (int k = 1; k <= n; ++k)
        g.push_back(2 * sin((2 * k - 1) * pi() / (2 * n)) * pow(epsilon, W(1) / n));
    return g;
}

// Prototype elements by recurrence: β = ln coth(Amax/17.37), γ = sinh(β/2n), g1 = 2a1/γ and g_k =
// 4a_{k−1}a_k/(b_{k−1}g_{k−1}).
std::vector<W> chebyshev_elements(int n, extended Amax)
{
    const W beta = log(1 / tanh(W(Amax) * log(W(10)) / 40));
    const W gamma = sinh(beta / (2 * n));
    const auto a = [&](int k) { return sin((2 * k - 1) * pi() / (2 * n)); };
    const auto b = [&](int k) { return gamma * gamma + pow(sin(k * pi() / n), 2); };
    std::vector<W> g{2 * a(1) / gamma};
    for (int k = 2; k <= n; ++k)
        g.push_back(4 * a(k - 1) * a(k) / (b(k - 1) * g.back()));
    return g;
}

// Odd positions are shunt capacitors checked against g/Rg and even ones series inductors checked
// against g·Rg; the unused element at each position must be zero, and its size counts as absolute
// error. g needs at least f.n entries.
W ladder_element_error(const TFilter& f, const std::vector<W>& g)
{
    // With Rg in place of 1 every inductor is Rg times g and every capacitor g/Rg.
    const W z(f.Rg);
    W worst = 0;
    for (int k = 1; k <= f.n; ++k) {
        const bool shunt = k % 2 != 0;
        const W expected = shunt ? W(g[k - 1] / z) : W(g[k - 1] * z);
        const W value(shunt ? f.lad_c[k] : f.lad_l[k]);
        const W other(shunt ? f.lad_l[k] : f.lad_c[k]);
        worst = std::max({worst, W(fabs(value / expected - 1)), W(fabs(other))});
    }
    return worst;
}

namespace {

// Polynomials as coefficient vectors, ascending powers.
using TCoefs = std::vector<W>;

// Multiplies by s² + c1·s + c0: {1} with c1 = 2, c0 = 5 becomes {5, 2, 1}.
TCoefs times_factor(const TCoefs& p, const W& c1, const W& c0)  // p·(s² + c1·s + c0)
{
    TCoefs q(p.size() + 2, W(0));
    for (std::size_t i = 0; i < p.size(); ++i) {
        q[i] += c0 * p[i];
        q[i + 1] += c1 * p[i];
        q[i + 2] += p[i];
    }
    return q;
}

// Horner's rule from the highest power down; an empty p gives 0.
Z value_at(const TCoefs& p, const Z& s)
{
    Z v(W(0));
    for (std::size_t i = p.size(); i-- > 0;)
        v = v * s + p[i];
    return v;
}

// Drops leading zero coefficients but keeps one, so the zero polynomial stays {0}; only exact
// zeros go, and a tiny rounded leading term stays.
void trim(TCoefs& p)
{
    while (p.size() > 1 && p.back() == 0)
        p.pop_back();
}

// p = (s² + w2)·q, the remainder dropped (it is the rounding of the width).
TCoefs divided_by_square(const TCoefs& p, const W& w2)
{
    // Synthetic division from the top: (s² + 4)(s + 1) = {4, 4, 1, 1} with w2 = 4 yields {1, 1},
    // leaving r[0] and r[1] as the dropped remainder.
    TCoefs q(p.size() - 2, W(0));
    TCoefs r = p;
    for (std::size_t i = r.size() - 1; i >= 2; --i) {
        q[i - 2] = r[i];
        r[i - 2] -= w2 * r[i];
        r[i] = 0;
    }
    return q;
}

}  // namespace

// Extracts the Cauer ladder from the load end. E comes from the poles, P is scaled to |H(0)| = 1
// and F comes from the reflection values. Each zero then takes a partial removal of a shunt
// capacitor followed by a full series tank, and the last capacitor comes at the end. remainder is
// what is left of N relative to its largest coefficient; 0 means the extraction closed exactly.
std::vector<TSection> cauer_elements(int n, extended Amax, extended Amin, int digits, W& remainder)
{
    // The whole extraction runs while this width scope for digits is alive.
    const TWidthScope width(digits);
    std::vector<Z> poles, zeros;
    std::vector<W> reflections;
    cauer_poles_and_zeros(n, Amax, Amin, poles, zeros, &reflections);
    TCoefs E{W(1)};
    for (const Z& p : poles) {
        // An upper pole brings its conjugate pair's quadratic, a real pole a linear factor; lower
        // poles add nothing.
        if (p.im > 0)
            E = times_factor(E, -2 * p.re, p.re * p.re + p.im * p.im);
        else if (p.im == 0) {
            TCoefs q(E.size() + 1, W(0));
            for (std::size_t i = 0; i < E.size(); ++i) {
                q[i] -= p.re * E[i];
                q[i + 1] += E[i];
            }
            E = q;
        }
    }
    std::vector<W> omegas;  // transmission zeros, descending
    for (const Z& z : zeros)
        if (z.im > 0)
            omegas.push_back(z.im);
    // Reverse iterators make the sort descending, so omegas[0] is the highest zero.
    std::sort(omegas.rbegin(), omegas.rend());
    // P = c·Π(s² + Ω²) with P(0) = E(0): F(0) = 0 for odd n.
    TCoefs P{W(1)};
    for (const W& o : omegas)
        P = times_factor(P, W(0), o * o);
    // Scaling by E(0)/P(0) makes P(0) = E(0).
    const W c = E[0] / P[0];
    for (W& x : P)
        x *= c;
    // F = s·Π(s² + w_i²), the reflection zeros of the closed form, monic as E is.
    TCoefs F{W(0), W(1)};
    for (const W& w : reflections)
        F = times_factor(F, W(0), w * w);
    const int m = (n - 1) / 2;
    // 1/z22 = (Eo + Fo)/(Ee + Fe) of the lossless two-port (Darlington), seen
    // from the load: a pole at infinity.
    TCoefs N(E.size(), W(0)), D(E.size(), W(0));
    // Odd powers of E + F go to N and even ones to D, so N/D is odd part over even part with deg N
    // = deg D + 1.
    for (std::size_t i = 0; i < E.size(); ++i) {
        const W v = E[i] + (i < F.size() ? F[i] : W(0));
        (i % 2 != 0 ? N : D)[i] = v;
    }
    trim(N);
    trim(D);
    std::vector<TSection> sections(static_cast<std::size_t>(n) + 1, TSection{W(0), W(0)});
    // Creation order from the load: slots 1, 2, … hold the highest, the third, …, the second.
    std::vector<W> order(static_cast<std::size_t>(m));
    for (int i = 1; i <= m; ++i) {
        // For m = 4 the slots take zeros 1, 3, 4, 2 in that order: the highest first and the
        // second highest last.
        const int slot = i % 2 != 0 ? i / 2 + 1 : m - i / 2 + 1;
        order[static_cast<std::size_t>(slot - 1)] = omegas[static_cast<std::size_t>(i - 1)];
    }
    // Positions fill from n downward, two per zero, so for n = 2m + 1 the loop ends at 2 and
    // position 1 is left for the final capacitor.
    int section = n;
    for (const W& omega : order) {
        const Z s0(W(0), omega);
        // Shunt C = k, Y − k·s vanishing at jΩ.
        const W k = (value_at(N, s0) / value_at(D, s0) / s0).re;
        sections[static_cast<std::size_t>(section--)] = {k, W(0)};
        // N − k·s·D: multiplying by s shifts D up one power.
        for (std::size_t i = 0; i + 1 < N.size(); ++i)
            N[i + 1] -= k * D[i];
        trim(N);
        // Z = D/N, N = (s² + Ω²)·Q: the parallel tank A·s/(s² + Ω²), A = D(jΩ)/(jΩ·Q(jΩ)).
        const TCoefs Q = divided_by_square(N, omega * omega);
        const W A = (value_at(D, s0) / (s0 * value_at(Q, s0))).re;
        // The tank's inductor A/Ω² goes in main and its capacitor 1/A in tank, which resonate at
        // Ω.
        sections[static_cast<std::size_t>(section--)] = {A / (omega * omega), 1 / A};
        // Z − A·s/(s² + Ω²) = (D − A·s·Q)/((s² + Ω²)·Q).
        TCoefs rest = D;
        // A·s·Q reaches degree deg Q + 1, so rest is widened to hold it.
        rest.resize(std::max(rest.size(), Q.size() + 1), W(0));
        for (std::size_t i = 0; i < Q.size(); ++i)
            rest[i + 1] -= A * Q[i];
        trim(rest);
        N = Q;
        // The remaining impedance is rest/((s² + Ω²)·Q); dividing out the square leaves a quotient
        // over Q, so the next admittance is Q over that quotient.
        D = divided_by_square(rest, omega * omega);
    }
    // The last shunt capacitor whole: z22 of the lossless two-port is used up.
    const W C = N.back() / D.back();
    sections[1] = {C, W(0)};
    // size is the largest |coefficient| of N before the capacitor is taken, the scale for
    // remainder.
    W size(0);
    for (const W& x : N)
        size = std::max(size, W(fabs(x)));
    for (std::size_t i = 0; i + 1 < N.size(); ++i)
        N[i + 1] -= C * (i < D.size() ? D[i] : W(0));
    remainder = 0;
    for (const W& x : N)
        remainder = std::max(remainder, W(fabs(x) / size));
    // Drops the unused index 0, so element k − 1 is ladder position k.
    sections.erase(sections.begin());
    return sections;
}

// Works like ladder_element_error but against extracted sections: a zero expected tank must come
// out zero, and a nonzero one is compared relatively.
W ladder_section_error(const TFilter& f, const std::vector<TSection>& expected)
{
    W worst = 0;
    for (int k = 1; k <= f.n; ++k) {
        const TSection& e = expected[static_cast<std::size_t>(k - 1)];
        const bool shunt = k % 2 != 0;
        const W main(shunt ? f.lad_c[k] : f.lad_l[k]);
        const W tank(shunt ? f.lad_l[k] : f.lad_c[k]);
        worst = std::max(worst, W(fabs(main / e.main - 1)));
        worst = std::max(worst, e.tank == 0 ? W(fabs(tank)) : W(fabs(tank / e.tank - 1)));
    }
    return worst;
}

namespace {

using TComplexCoefs = std::vector<Z>;

// Monic polynomial with the given roots, in ascending powers; no roots gives {1}.
TComplexCoefs product_over(const std::vector<Z>& roots)
{
    TComplexCoefs p{Z(W(1))};
    for (const Z& r : roots) {
        TComplexCoefs q(p.size() + 1, Z(W(0)));
        for (std::size_t i = 0; i < p.size(); ++i) {
            q[i] = q[i] - r * p[i];
            q[i + 1] = q[i + 1] + p[i];
        }
        p = q;
    }
    return p;
}

// N/D about infinity, deg N = deg D + 1: per pass the pole v·s and the constant.
std::vector<Z> expansion(TComplexCoefs N, TComplexCoefs D)
{
    // Each pass takes v = N_top/D_top and subtracts v·s·D, then takes the constant of what remains
    // over D, subtracts it and swaps: a continued fraction about infinity whose values alternate
    // pole and constant until D is used up.
    std::vector<Z> values;
    while (!D.empty()) {
        const std::size_t d = D.size() - 1;
        const Z pole = N[d + 1] / D[d];
        for (std::size_t i = 0; i <= d; ++i)
            N[i + 1] = N[i + 1] - pole * D[i];
        N.pop_back();
        const Z constant = N[d] / D[d];
        for (std::size_t i = 0; i <= d; ++i)
            N[i] = N[i] - constant * D[i];
        N.pop_back();
        values.push_back(pole);
        values.push_back(constant);
        std::swap(N, D);
    }
    return values;
}

// The arms of the lattice whose E is monic over `poles` and P = c·Π(s − z) over
// `zeros`, with P(0)/E(0) = h0.
TLatticeArms lattice_arms(int n, std::vector<Z> poles, const std::vector<Z>& zeros, const W& h0)
{
    // For monic E, E(0) = Π(−p), and Π(−z) is formed the same way, so c = h0·E(0)/Π(−z) gives
    // P(0)/E(0) = h0; only real parts are kept.
    Z e0(W(1)), p0(W(1));
    for (const Z& p : poles)
        e0 = e0 * (-p);
    for (const Z& z : zeros)
        p0 = p0 * (-z);
    const W c = h0 * e0.re / p0.re;
    // Sorts by atan(Im/Re): for left-half poles −1 + j2 (−1.107) comes before −1 (0), which comes
    // before −1 − j2 (1.107); the stable sort keeps equal keys in input order.
    std::stable_sort(poles.begin(), poles.end(),
                     [](const Z& x, const Z& y) { return atan(x.im / x.re) < atan(y.im / y.re); });
    // Residue of c·Π(s − z)/Π(s − p) at each pole, so that P/E = Σ r_k/(s − p_k).
    std::vector<Z> residues;
    for (std::size_t k = 0; k < poles.size(); ++k) {
        Z value(c);
        for (const Z& z : zeros)
            value = value * (poles[k] - z);
        Z product(W(1));
        for (std::size_t j = 0; j < poles.size(); ++j)
            if (j != k)
                product = product * (poles[k] - poles[j]);
        residues.push_back(value / product);
    }
    TLatticeArms arms;
    for (int arm = 0; arm < 2; ++arm) {
        std::vector<Z> group, group_residues;
        for (int i = 1; i <= n; ++i)
            if ((((i % 2) ^ ((n / 2) % 2)) == 1) == (arm == 0)) {
                group.push_back(poles[static_cast<std::size_t>(i - 1)]);
                group_residues.push_back(residues[static_cast<std::size_t>(i - 1)]);
            }
        TComplexCoefs D = product_over(group);
        // Negating arm b's denominator negates every value its expansion yields.
        if (arm == 1)
            for (Z& x : D)
                x = -x;
        // For an even order the arms carry a factor −j: j·(1/(1+Za) − 1/(1+Zb)) = P/E.
        if (n % 2 == 0)
            for (Z& x : D)
                x = Z(W(0), W(1)) * x;
        // N = Σ r_k·Π_{j≠k}(s − p_j), the arm's residue sum over its own denominator; expansion(D,
        // N) then expands the reciprocal, whose numerator is one degree higher.
        TComplexCoefs N(group.size(), Z(W(0)));
        for (std::size_t k = 0; k < group.size(); ++k) {
            std::vector<Z> others;
            for (std::size_t j = 0; j < group.size(); ++j)
                if (j != k)
                    others.push_back(group[j]);
            const TComplexCoefs term = product_over(others);
            for (std::size_t i = 0; i < term.size(); ++i)
                N[i] = N[i] + group_residues[k] * term[i];
        }
        (arm == 0 ? arms.a : arms.b) = expansion(D, N);
    }
    return arms;
}

}  // namespace

// Cauer arms at the given width, normalised to |H(0)| = 1.
TLatticeArms cauer_lattice_arms(int n, extended Amax, extended Amin, int digits)
{
    const TWidthScope width(digits);
    std::vector<Z> poles, zeros;
    cauer_poles_and_zeros(n, Amax, Amin, poles, zeros);
    // F(0) = 0 for odd n: |H(0)| = 1.
    return lattice_arms(n, poles, zeros, W(1));
}

TLatticeArms chebyshev_lattice_arms(int n, extended Amax, int digits)
{
    const TWidthScope width(digits);
    // At the origin |H|² = 1/(1 + ε²) for even n, 1 for odd.
    const W epsilon2 = pow(W(10), W(Amax) / 10) - 1;
    // For Amax = 1 dB, ε² ≈ 0.2589, giving h0 ≈ 0.891 for an even order.
    const W h0 = n % 2 == 0 ? W(1 / sqrt(1 + epsilon2)) : W(1);
    return lattice_arms(n, chebyshev_poles(n, Amax), {}, h0);
}

// A count mismatch gives 1. Each odd entry is a pole value, and each following constant is judged
// against the larger of its own magnitude and its pole's, so a constant near zero is not measured
// relative to itself.
W lattice_arm_error(const TLatticeNet& stored, const std::vector<Z>& expected)
{
    if (stored.count != static_cast<int>(expected.size()))
        return W(1);
    W worst = 0, pole_size = 0;
    for (int i = 1; i <= stored.count; ++i) {
        const Z& e = expected[static_cast<std::size_t>(i - 1)];
        const Z v(W(stored.elements[i].value.re), W(stored.elements[i].value.im));
        if (i % 2 != 0)
            pole_size = magnitude(e);
        const W scale = std::max(magnitude(e), pole_size);
        worst = std::max(worst, W(magnitude(Z(v - e)) / scale));
    }
    return worst;
}

// H(jω) = P/E from the stored roots and constants; a P.degree below 0 counts as no zeros.
Z transfer(const TFilter& f, const W& w)
{
    const Z s(W(0), w);
    const Z P = W(f.P.cte) * product_over(s, f.zero_re, f.zero_im, std::max(f.P.degree, 0));
    const Z E = W(f.E.cte) * product_over(s, f.pole_re, f.pole_im, f.n);
    return P / E;
}

// −10·log10|H|²: |H|² = 0.5 gives about 3.01 dB.
W attenuation(const TFilter& f, const W& w)
{
    return -decibels(squared_magnitude(transfer(f, w)));
}

// Absolute dB gap between the attenuation at each passband extreme wx[k], and at each stopband
// extreme 1/wy[k], and the value extreme_attenuation wants there.
W extreme_error_db(const TFilter& f)
{
    W worst = 0;
    for (int k = 1; k <= extreme_count(f.n, f.px); ++k) {
        const W wanted(extreme_attenuation(f.fx[k], true, f.epsilon, f.alfa));
        worst = std::max(worst, W(fabs(attenuation(f, W(f.wx[k])) - wanted)));
    }
    for (int k = 1; k <= extreme_count(f.n, f.py); ++k) {
        if (f.wy[k] == 0)
            continue;  // the extreme at infinity
        const W wanted(extreme_attenuation(f.fy[k], false, f.epsilon, f.alfa));
        worst = std::max(worst, W(fabs(attenuation(f, 1 / W(f.wy[k])) - wanted)));
    }
    return worst;
}

// 2001 samples from 0 to the last passband extreme report how far attenuation rises above Amax;
// 2001 more from the stopband edge outward report how far it falls below Amin. The result is never
// below 0.
W ripple_excess_db(const TFilter& f)
{
    W worst = 0;
    const int mx = extreme_count(f.n, f.px);
    const int my = extreme_count(f.n, f.py);
    const int samples = 2000;
    if (mx > 0) {
        const W top = W(f.wx[mx]);
        for (int i = 0; i <= samples; ++i)
            worst = std::max(worst, W(attenuation(f, top * i / samples) - W(f.Amax)));
    }
    if (my > 0) {
        const W bottom = 1 / W(f.wy[my]);
        for (int i = 0; i <= samples; ++i) {
            // i = 0 is the edge itself and i = 2000 reaches 2001 times it, so infinity is never
            // sampled.
            const W w = bottom / (1 - W(i) / (samples + 1));  // from the edge toward infinity
            worst = std::max(worst, W(W(f.Amin) - attenuation(f, w)));
        }
    }
    return worst;
}

// Runs the approximation again from the initial characteristic polynomials and extreme
// frequencies, at the filter's digits but at least 40, and checks Feldtkeller's |E|² = |F|² + |P|²
// at the probes relative to |E|²; gives 1 if the approximation fails.
W feldtkeller_error(const TFilter& f, const TParams& params)
{
    TParams quiet = params;
    TScriptedUI ui;
    const TWidthScope width(std::max(static_cast<int>(f.digits), 40));
    TComputation<W> c(quiet, ui, false, true);
    TFilter start = f;
    start.X = initial_char_poly(f.n, f.px);
    start.Y = initial_char_poly(f.n, f.py);
    init_extreme_freqs(f.n, f.px, start.wx);
    init_extreme_freqs(f.n, f.py, start.wy);
    TFilterOf<W> work = working_filter<W>(start);
    if (!approximate(c, work))
        return W(1);
    W worst = 0;
    for (const W& w : probes(f)) {
        const Z s(W(0), w);
        const W e2 = squared_magnitude(poly_at(work.E, s));
        const W sum = squared_magnitude(poly_at(work.F, s)) + squared_magnitude(poly_at(work.P, s));
        worst = std::max(worst, W(fabs(e2 - sum) / e2));
    }
    return worst;
}

W ladder_error(const TFilter& f)
{
    TLadderBranchesOf<W> branches;
    for (const TLadderBranch& b : stored_ladder(f))
        branches.push_back({b.series, W(b.main), W(b.tank), W(b.main_loss), W(b.tank_loss)});
    W worst = 0;
    for (const W& w : probes(f)) {
        const W wanted = squared_magnitude(transfer(f, w));
        // Probes where |H|² is below 1e−300 are skipped, since a relative error there would divide
        // by almost zero.
        if (wanted < W(1E-300L))
            continue;
        const W gain = ladder_gain(W(f.Rg), W(f.Rl), branches, w);
        worst = std::max(worst, W(fabs(gain - wanted) / wanted));
    }
    return worst;
}

W lattice_error(const TFilter& f, bool expandirz)
{
    W worst = 0;
    for (const W& w : probes(f)) {
        const W wanted = magnitude(transfer(f, w));
        const W realised = magnitude(lattice_transfer(f.n, f.lat_a, f.lat_b, expandirz, w));
        // The floor of 1e−10 under wanted makes deep stopband probes count absolutely rather than
        // relatively.
        worst = std::max(worst, W(fabs(realised - wanted) / std::max(wanted, W(1E-10L))));
    }
    return worst;
}

}  // namespace accuracy
