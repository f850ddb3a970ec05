/*
 * Builds reference filters. Each builder picks F and P, takes the poles in closed form or as the
 * left half-plane roots of E(s)E(−s), and hands them to with_poles, which forms E and stores the
 * roots. polynomial_roots finds roots, polish_pole refines poles in factored form, and jacobi_sn
 * with complete_elliptic_k place the elliptic zeros. The rest runs the two syntheses and converts
 * lattice element names.
 */
#include "synthesis/filter_cases.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "engine/computation.h"
#include "model/lattice_text.h"
#include "synthesis/ladder.h"
#include "synthesis/lattice.h"

namespace {

const extended pi = std::numbers::pi_v<extended>;

// cte·p(s) at a complex s.
TComplexX poly_at(const TPoly& p, TComplexX s)
{
    // Horner's rule from the highest coefficient; for 1 + 2s at s = j, v is 2 and then 2j + 1.
    TComplexX v = 0;
    for (int i = p.degree; i >= 0; --i)
        v = v * s + p.coef[i];
    return p.cte * v;
}

// The stored order of the pipeline: poles and zeros by descending imaginary part.
void store_roots(std::vector<TComplexX> roots, TOrderArray& re, TOrderArray& im)
{
    // Indices start at 1. The stable sort puts upper roots first, then real ones in their input
    // order, then lower ones.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const TComplexX& x, const TComplexX& y) { return x.imag() > y.imag(); });
    for (std::size_t i = 0; i < roots.size(); ++i) {
        re[i + 1] = roots[i].real();
        im[i + 1] = roots[i].imag();
    }
}

TFilter with_poles(int n, const TPoly& F, const TPoly& P, const std::vector<TComplexX>& poles,
                   const std::vector<TComplexX>& zeros)
{
    TFilter f;
    f.n = n;
    f.F = F;
    f.P = P;
    // E is built from its roots, so only its leading factor is chosen here: with F and P monic,
    // F(s)F(−s) + P(s)P(−s) leads with F.cte² + P.cte² at equal degrees and with F.cte² alone when
    // F is higher.
    const extended cte = F.degree == P.degree ? std::sqrt(F.cte * F.cte + P.cte * P.cte) : F.cte;
    f.E = poly_from_roots(poles, cte);
    store_roots(poles, f.pole_re, f.pole_im);
    store_roots(zeros, f.zero_re, f.zero_im);
    return f;
}

// p(s)·p(−s) with the constants folded in, as a polynomial in s.
std::vector<extended> mirror_product(const TPoly& p)
{
    // Coefficients of p(−s) alternate in sign, so odd powers cancel; p = 1 + s gives [1, 0, −1],
    // that is 1 − s².
    std::vector<extended> r(2 * static_cast<std::size_t>(p.degree) + 1, 0);
    for (int i = 0; i <= p.degree; ++i)
        for (int j = 0; j <= p.degree; ++j)
            r[i + j] += p.cte * p.cte * p.coef[i] * p.coef[j] * (j % 2 == 0 ? 1 : -1);
    return r;
}

}  // namespace

TPoly real_poly(std::initializer_list<extended> ascending, extended cte)
{
    TPoly p;
    p.degree = static_cast<int>(ascending.size()) - 1;
    p.cte = cte;
    int i = 0;
    for (const extended c : ascending)
        p.coef[i++] = c;
    return p;
}

TPoly poly_from_roots(const std::vector<TComplexX>& roots, extended cte)
{
    std::vector<TComplexX> c{1};
    // Multiplies by (s − r) one root at a time, updating from the top so that each c[k − 1] still
    // belongs to the previous product; roots j and −j give [−j, 1], then [1, 0, 1], that is s² +
    // 1.
    for (const TComplexX& r : roots) {
        c.push_back(0);
        for (std::size_t k = c.size() - 1; k >= 1; --k)
            c[k] = c[k - 1] - r * c[k];
        c[0] = -r * c[0];
    }
    TPoly p;
    p.degree = static_cast<int>(roots.size());
    p.cte = cte;
    for (std::size_t i = 0; i < c.size(); ++i)
        p.coef[i] = c[i].real();
    return p;
}

std::vector<TComplexX> polynomial_roots(const std::vector<TComplexX>& c)
{
    // c[m] must be nonzero; a single coefficient yields no roots.
    const int m = static_cast<int>(c.size()) - 1;
    auto value_and_slope = [&](TComplexX x, TComplexX& slope) {
        TComplexX v = 0;
        slope = 0;
        for (int i = m; i >= 0; --i) {
            slope = slope * x + v;
            v = v * x + c[i];
        }
        return v;
    };
    // Starting points on a circle of the Cauchy bound's size, off any symmetry axis.
    extended radius = 0;
    // The circle's radius is the largest |c[i]/c[m]|^(1/(m − i)).
    for (int i = 0; i < m; ++i)
        radius = std::max(radius, std::pow(std::abs(c[i] / c[m]), 1.0L / (m - i)));
    std::vector<TComplexX> z(m);
    for (int k = 0; k < m; ++k)
        z[k] = std::polar(radius, 2 * pi * k / m + 0.4L);
    for (int iteration = 0; iteration < 500; ++iteration) {
        extended largest_step = 0;
        for (int k = 0; k < m; ++k) {
            TComplexX slope;
            const TComplexX v = value_and_slope(z[k], slope);
            if (v == TComplexX(0))
                continue;
            const TComplexX ratio = v / slope;
            TComplexX repulsion = 0;
            for (int j = 0; j < m; ++j)
                if (j != k)
                    repulsion += TComplexX(1) / (z[k] - z[j]);
            // Aberth's correction: the Newton ratio damped by the pull of the other
            // approximations, which keeps two of them from settling on the same root.
            const TComplexX step = ratio / (TComplexX(1) - ratio * repulsion);
            z[k] -= step;
            // Each step is measured against the root's size, or against 1 when the root is
            // smaller; iteration ends once every step falls below 1E-19 or after 500 sweeps.
            largest_step = std::max(largest_step, std::abs(step) / std::max(1.0L, std::abs(z[k])));
        }
        if (largest_step < 1E-19L)
            break;
    }
    for (auto& root : z) {  // Newton polish
        for (int i = 0; i < 3; ++i) {
            TComplexX slope;
            const TComplexX v = value_and_slope(root, slope);
            if (slope != TComplexX(0))
                root -= v / slope;
        }
    }
    return z;
}

TFilter butterworth(int n)
{
    std::vector<TComplexX> poles;
    // Angles π/2 + (2k − 1)π/2n keep every pole on the left; n = 2 gives −0.707 ± 0.707j.
    for (int k = 1; k <= n; ++k)
        poles.push_back(std::polar(1.0L, pi / 2 + (2 * k - 1) * pi / (2 * n)));
    TPoly F;
    F.degree = n;
    F.coef[n] = 1;
    return with_poles(n, F, real_poly({1}), poles, {});
}

TFilter chebyshev(int n, extended Amax)
{
    // Amax = 1 dB gives ε = √(10^0.1 − 1) ≈ 0.509.
    const extended epsilon = std::sqrt(std::pow(10.0L, Amax / 10) - 1);
    // T_n(w) by the recurrence, then w = s/j with the sign that makes it monic-positive.
    std::vector<extended> t0{1}, t1{0, 1};
    for (int k = 2; k <= n; ++k) {
        std::vector<extended> t2(k + 1, 0);
        for (int i = 0; i <= k - 1; ++i)
            t2[i + 1] += 2 * t1[i];
        for (std::size_t i = 0; i < t0.size(); ++i)
            t2[i] -= t0[i];
        t0 = t1;
        t1 = t2;
    }
    const std::vector<extended>& tn = n == 0 ? t0 : t1;
    TPoly F;
    F.degree = n;
    for (int i = 0; i <= n; ++i) {
        // Substituting w = −js multiplies w^i by (−j)^i, which cycles 1, −j, −1, j with i mod 4.
        // T_n holds only powers of n's parity, so for odd n the common j is dropped.
        const int r = i % 4;
        F.coef[i] = (r == 1 || r == 2 ? -tn[i] : tn[i]) / std::pow(2.0L, n - 1);
    }
    // Dividing by 2^(n−1) leaves a leading coefficient of ±1; this flip makes it +1.
    if (F.coef[n] < 0)
        for (int i = 0; i <= n; ++i)
            F.coef[i] = -F.coef[i];
    const extended a = std::asinh(1 / epsilon) / n;
    std::vector<TComplexX> poles;
    for (int k = 1; k <= n; ++k) {
        const extended theta = (2 * k - 1) * pi / (2 * n);
        poles.emplace_back(-std::sinh(a) * std::sin(theta), std::cosh(a) * std::cos(theta));
    }
    // P = 1/(ε·2^(n−1)) makes F/P equal ε·T_n.
    return with_poles(n, F, real_poly({1}, 1 / (epsilon * std::pow(2.0L, n - 1))), poles, {});
}

namespace {

// Newton's method on G(s) = (−1)^r·F(s)² + P(s)², with F = s^r·Π(s² + a²) and
// P = c·Π(s² + b²) evaluated in factored form: near a pole of a selective
// filter the two squares nearly cancel, and the factored form keeps the digits
// that the expanded coefficients of E(s)E(−s) lose.
TComplexX polish_pole(TComplexX s, int r, const std::vector<extended>& a,
                      const std::vector<extended>& b, extended c)
{
    for (int iteration = 0; iteration < 8; ++iteration) {
        // dF and dP accumulate F′/F and P′/P, so dG equals G′; with r = 0, F starts at 1 and its
        // log-derivative at 0.
        TComplexX F = std::pow(s, r), dF = r == 0 ? TComplexX(0) : TComplexX(r) / s;
        for (const extended w : a) {
            F *= s * s + w * w;
            dF += TComplexX(2) * s / (s * s + w * w);
        }
        TComplexX P = c, dP = 0;
        for (const extended w : b) {
            P *= s * s + w * w;
            dP += TComplexX(2) * s / (s * s + w * w);
        }
        // F(−s) = (−1)^r·F(s) and P(−s) = P(s), so G equals E(s)E(−s).
        const extended sign = r % 2 == 0 ? 1 : -1;
        const TComplexX G = sign * F * F + P * P;
        const TComplexX dG = extended(2) * (sign * F * F * dF + P * P * dP);
        if (dG == TComplexX(0))
            break;
        s -= G / dG;
    }
    return s;
}

// r counts the attenuation zeros at the origin; a and b hold the ω of the ±jω attenuation and
// transmission zeros.
struct TFactored {
    int r = 0;
    std::vector<extended> a, b;
};

TFilter filter_from_polys(int n, const TPoly& F, const TPoly& P, const TFactored* factored)
{
    // E(s)E(−s) in u = s²: its n roots give the poles ±√u; E takes the left ones.
    const std::vector<extended> ff = mirror_product(F);
    const std::vector<extended> pp = mirror_product(P);
    std::vector<TComplexX> u(n + 1, 0);
    // Both mirror products are even, so the coefficient of s^i becomes that of u^(i/2).
    for (int i = 0; i <= 2 * n; i += 2) {
        const extended v = (i < static_cast<int>(ff.size()) ? ff[i] : 0) +
                           (i < static_cast<int>(pp.size()) ? pp[i] : 0);
        u[i / 2] = v;
    }
    // Each upper pole with its exact conjugate, so that E comes out real.
    std::vector<TComplexX> poles;
    for (const TComplexX& root : polynomial_roots(u)) {
        // Of the two square roots, the one on the left is kept.
        TComplexX s = std::sqrt(root);
        if (s.real() > 0)
            s = -s;
        if (factored != nullptr)
            s = polish_pole(s, factored->r, factored->a, factored->b, P.cte);
        // Below 1E-12 of its size, the imaginary part counts as zero. Roots of u come in conjugate
        // pairs, so each lower pole is dropped and re-added as its partner's exact conjugate.
        if (std::fabs(s.imag()) < 1E-12L * std::abs(s))
            poles.emplace_back(s.real(), 0);
        else if (s.imag() > 0)
            poles.insert(poles.end(), {s, std::conj(s)});
    }
    if (static_cast<int>(poles.size()) != n)
        throw std::runtime_error("the poles of the test filter do not pair up");
    std::vector<TComplexX> zeros;
    if (P.degree > 0)
        zeros = polynomial_roots({P.coef.begin(), P.coef.begin() + P.degree + 1});
    for (auto& z : zeros)
        z = {0, z.imag()};  // the test filters have their zeros on the axis
    return with_poles(n, F, P, poles, zeros);
}

}  // namespace

TFilter from_polys(int n, const TPoly& F, const TPoly& P)
{
    return filter_from_polys(n, F, P, nullptr);
}

TFilter from_zeros(int n, const std::vector<extended>& a, const std::vector<extended>& b,
                   extended Amax)
{
    auto even_product = [](const std::vector<extended>& ws, int extra_s) {
        std::vector<TComplexX> roots;
        for (const extended w : ws) {
            roots.emplace_back(0, w);
            roots.emplace_back(0, -w);
        }
        for (int i = 0; i < extra_s; ++i)
            roots.emplace_back(0, 0);
        return poly_from_roots(roots);
    };
    // F carries its remaining attenuation zeros at the origin as the factor s^(n − 2·|a|).
    const TPoly F = even_product(a, n - 2 * static_cast<int>(a.size()));
    TPoly P = even_product(b, 0);
    extended largest = 0;
    // Samples |F/P| at 4001 points of j·[0, 1]. Scaling P by the peak over ε brings the peak
    // passband attenuation 10·log10(1 + ε²) to Amax. With no a or b, F = s^n and P = 1 peak at 1,
    // so P.cte = 1/ε.
    for (int i = 0; i <= 4000; ++i) {
        const TComplexX s(0, i / 4000.0L);
        largest = std::max(largest, std::abs(poly_at(F, s) / poly_at(P, s)));
    }
    P.cte = largest / std::sqrt(std::pow(10.0L, Amax / 10) - 1);
    const TFactored factored{n - 2 * static_cast<int>(a.size()), a, b};
    return filter_from_polys(n, F, P, &factored);
}

TFilter inverse_chebyshev(int n, extended ws, extended Amax)
{
    std::vector<extended> b;
    // ⌊n/2⌋ zero pairs; n = 3 and ws = 2 give one pair at 2/cos(π/6) ≈ 2.309.
    for (int k = 1; 2 * k <= n; ++k)
        b.push_back(ws / std::cos((2 * k - 1) * pi / (2 * n)));
    return from_zeros(n, {}, b, Amax);
}

// Jacobi's sn(u, k) by the arithmetic-geometric mean (Abramowitz and Stegun 16.4).
extended jacobi_sn(extended u, extended k)
{
    // The AGM runs from a = 1, b = √(1 − k²), c = k until c drops below 1E-19 of a. φ then starts
    // at 2^N·a_N·u and is halved back down to φ₀, whose sine is the result.
    std::vector<extended> a{1}, c{k};
    extended b = std::sqrt(1 - k * k);
    while (std::fabs(c.back()) > 1E-19L * a.back()) {
        const extended an = (a.back() + b) / 2;
        c.push_back((a.back() - b) / 2);
        b = std::sqrt(a.back() * b);
        a.push_back(an);
    }
    const std::size_t N = a.size() - 1;
    extended phi = std::ldexp(a[N] * u, static_cast<int>(N));
    for (std::size_t i = N; i >= 1; --i)
        phi = (phi + std::asin(c[i] / a[i] * std::sin(phi))) / 2;
    return std::sin(phi);
}

extended complete_elliptic_k(extended k)
{
    // K = π/(2·AGM(1, √(1 − k²))); k = 0 gives π/2.
    extended a = 1, b = std::sqrt(1 - k * k);
    while (std::fabs(a - b) > 1E-19L * a) {
        const extended an = (a + b) / 2;
        b = std::sqrt(a * b);
        a = an;
    }
    return pi / (2 * a);
}

TFilter cauer(int n, extended ws, extended Amax)
{
    // Odd order: attenuation zeros at sn(2iK/n, k), transmission zeros at their
    // images 1/(k·sn), k = 1/ws the selectivity.
    const extended k = 1 / ws;
    // k = 1/ws must stay below 1 for √(1 − k²) to be real.
    const extended K = complete_elliptic_k(k);
    std::vector<extended> a, b;
    // (n − 1)/2 zero pairs, leaving one attenuation zero at the origin; n = 3 gives w = sn(2K/3,
    // k) and its image 1/(k·w).
    for (int i = 1; 2 * i < n; ++i) {
        const extended w = jacobi_sn(2 * i * K / n, k);
        a.push_back(w);
        b.push_back(1 / (k * w));
    }
    return from_zeros(n, a, b, Amax);
}

bool run_ladder_synthesis(TState& st, TUserInterface& ui, TFilter& f)
{
    TComputation<extended> c(st.params, ui);
    // Only the ladder takes the zero-order choice from st.
    c.choose_zero_order = st.choose_zero_order;
    ladder_synthesis(c, working_filter<extended>(f), f);
    return c.interrupted;
}

bool run_lattice_synthesis(TState& st, TUserInterface& ui, TFilter& f)
{
    TComputation<extended> c(st.params, ui);
    lattice_synthesis(c, working_filter<extended>(f), f);
    return c.interrupted;
}

std::string describe(const TLatticeNet& net)
{
    std::ostringstream out;
    // 18 significant digits; elements are indexed from 1 to count.
    out.precision(18);
    for (int i = 1; i <= net.count; ++i)
        out << lattice_element_name(net.elements[i]) << ": " << net.elements[i].value.re << " "
            << net.elements[i].value.im << "j; ";
    return out.str();
}

TLatticeElement lattice_element(const std::string& name, TComplexValue value)
{
    TLatticeElement e;
    e.value = value;
    std::size_t at = 0;
    // A leading M marks a coupling only when at least two characters follow it; "M1" then fails
    // below because M is not an element letter.
    if (name.size() > 2 && name[0] == 'M') {
        e.role = TLatticeRole::coupling;
        ++at;
    }
    const std::string letters = "LCRG";
    const TLatticeKind kinds[] = {TLatticeKind::inductance, TLatticeKind::capacitance,
                                  TLatticeKind::resistance, TLatticeKind::conductance};
    const std::size_t kind = at < name.size() ? letters.find(name[at]) : std::string::npos;
    if (kind == std::string::npos)
        throw std::invalid_argument("not a lattice element: " + name);
    e.kind = kinds[kind];
    ++at;
    // A second M marks a central element only while the role is own, so a coupling name cannot
    // also be central.
    if (e.role == TLatticeRole::own && at < name.size() && name[at] == 'M') {
        e.role = TLatticeRole::central;
        ++at;
    }
    // At least one character must remain, all digits; "CM12" gives central capacitance 12, and
    // "ML1" gives coupling inductance 1.
    if (at == name.size() || name.find_first_not_of("0123456789", at) != std::string::npos)
        throw std::invalid_argument("not a lattice element: " + name);
    e.number = std::stoi(name.substr(at));
    return e;
}
