#include "graphs/factored_response.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cfloat>
#include <cstdint>
#include <numbers>

namespace {

using TRoot = TComplex;

// Samples are taken in blocks, so that the factors of one root are applied to
// several frequencies at once in vector registers. A block of 64 keeps its
// products in the first-level cache, and its loops vectorise: the compiler
// unrolls a loop of 8 whole and then leaves it scalar.
constexpr int block = 64;
using TLanes = double[block];

// Roots and frequencies up to this keep every product of four factors within the
// double range.
constexpr extended root_limit = 1E18L;
constexpr double frequency_limit = 1E18;

// A conjugate pair is two roots that agree to this fraction of their size.
constexpr extended pair_tolerance = 1E-9L;

// The roots must give E(0) and P(0) to this fraction.
constexpr extended consistency_tolerance = 1E-6L;

// Poles with ω/|σ| up to this keep 10 digits in the form in u = w² (its
// relative error is about 2^-53·(ω/σ)²); sharper ones take the careful form.
constexpr extended damped_limit = 1000;

// Products are brought back near 1 after every this many factors.
constexpr int factors_per_rescale = 4;

// A product of many positive factors kept as m·2^e, m in [1, 2): e is a whole
// number held in a double, which the vector units handle as easily as m. Within
// the limits on roots and frequencies no factor overflows and only an exact
// zero underflows; `smallest` keeps the smallest factor to tell that case.
struct TScaledProduct {
    TLanes m;
    TLanes e;
    TLanes smallest;

    TScaledProduct()
    {
        std::fill_n(m, block, 1.0);
        std::fill_n(e, block, 0.0);
        std::fill_n(smallest, block, 1.0);
    }
    void multiply(int j, double factor)
    {
        m[j] *= factor;
        smallest[j] = std::min(smallest[j], factor);
    }
    // Branch-free, so that the lanes stay in one vector.
    void take_exponents()
    {
        for (int j = 0; j < block; ++j) {
            const auto bits = std::bit_cast<std::uint64_t>(m[j]);
            const std::uint64_t biased = (bits >> 52) & 0x7FF;
            // biased as a double: placed in the mantissa of 2^52, then 2^52 taken off.
            const double exponent = std::bit_cast<double>(biased | 0x4330000000000000ULL) - 0x1p52;
            m[j] = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFULL) | 0x3FF0000000000000ULL);
            e[j] += exponent - 1023;
        }
    }
};

// A complex product of which only the argument is wanted, scaled by powers of two
// to a modulus near 1.
struct TArgumentProduct {
    TLanes re;
    TLanes im;

    explicit TArgumentProduct(double start)
    {
        std::fill_n(re, block, start);
        std::fill_n(im, block, 0.0);
    }
    void multiply(int j, double fr, double fi)
    {
        const double product_re = re[j] * fr - im[j] * fi;
        im[j] = re[j] * fi + im[j] * fr;
        re[j] = product_re;
    }
    // Branch-free. A zero product stays zero; one beyond the double range (not
    // within the limits) turns to zero or NaN, and its sample is left undefined.
    void rescale()
    {
        for (int j = 0; j < block; ++j) {
            const double larger = std::max(std::fabs(re[j]), std::fabs(im[j]));
            const std::uint64_t biased = (std::bit_cast<std::uint64_t>(larger) >> 52) & 0x7FF;
            // 2^(1023 − (biased − 1023)), the inverse of larger's power of two.
            const double inverse = std::bit_cast<double>((2046 - biased) << 52);
            re[j] *= inverse;
            im[j] *= inverse;
        }
    }
};

// Calls after every factor, and rescales after every few.
template <class Rescale>
struct TRescaleCount {
    Rescale rescale;
    int factors = 0;
    void after_factor()
    {
        if (++factors % factors_per_rescale == 0)
            rescale();
    }
};
template <class Rescale>
TRescaleCount(Rescale) -> TRescaleCount<Rescale>;

// w − ω with ω = hi + lo: exact when w is near ω, where the digits matter.
inline double minus_omega(double w, const TFactoredRoot& r)
{
    return (w - r.omega_hi) - r.omega_lo;
}

inline double plus_omega(double w, const TFactoredRoot& r)
{
    return (w + r.omega_hi) + r.omega_lo;
}

// One block of frequencies, padded with zeros, and their squares.
struct TBlock {
    int size = 0;
    TLanes w = {};
    TLanes u = {};

    TBlock(const double* from, int count) : size(std::min(block, count))
    {
        for (int j = 0; j < size; ++j)
            w[j] = from[j];
        for (int j = 0; j < block; ++j)
            u[j] = w[j] * w[j];
    }
};

// |jw − p|²·|jw − p̄|² of a pair σ ± jω in the careful form (σ² + (w − ω)²)(σ² + (w + ω)²).
inline double pair_squared_moduli(const TFactoredRoot& r, double w)
{
    const double sigma2 = r.sigma * r.sigma;
    const double below = minus_omega(w, r);
    const double above = plus_omega(w, r);
    return (sigma2 + below * below) * (sigma2 + above * above);
}

// The same for a damped pair, in u = w².
inline double damped_squared_moduli(const TDampedPair& r, double u)
{
    return (u + r.c1) * u + r.c0;
}

// |jw − r|² of a single root: σ² + (w − ω)².
inline double single_squared_modulus(const TFactoredRoot& r, double w)
{
    const double below = minus_omega(w, r);
    return r.sigma * r.sigma + below * below;
}

// Π |P(jw)|²/P's gain and Π |E(jw)|²/E's gain as scaled products.
void squared_moduli(const TFactoredFilter& f, const TBlock& b, TScaledProduct& zeros, TScaledProduct& poles)
{
    TRescaleCount z{[&] { zeros.take_exponents(); }};
    for (const TFactoredRoot& r : f.axis_zero_pairs) {
        // ±jω: (w − ω)²(w + ω)².
        for (int j = 0; j < block; ++j) {
            const double difference = minus_omega(b.w[j], r) * plus_omega(b.w[j], r);
            zeros.multiply(j, difference * difference);
        }
        z.after_factor();
    }
    for (const TFactoredRoot& r : f.other_zero_pairs) {
        for (int j = 0; j < block; ++j)
            zeros.multiply(j, pair_squared_moduli(r, b.w[j]));
        z.after_factor();
    }
    for (const TFactoredRoot& r : f.single_zeros) {
        for (int j = 0; j < block; ++j)
            zeros.multiply(j, single_squared_modulus(r, b.w[j]));
        z.after_factor();
    }
    zeros.take_exponents();

    TRescaleCount p{[&] { poles.take_exponents(); }};
    for (const TDampedPair& r : f.damped_pole_pairs) {
        for (int j = 0; j < block; ++j)
            poles.multiply(j, damped_squared_moduli(r, b.u[j]));
        p.after_factor();
    }
    for (const TFactoredRoot& r : f.sharp_pole_pairs) {
        for (int j = 0; j < block; ++j)
            poles.multiply(j, pair_squared_moduli(r, b.w[j]));
        p.after_factor();
    }
    for (const TFactoredRoot& r : f.single_poles) {
        for (int j = 0; j < block; ++j)
            poles.multiply(j, single_squared_modulus(r, b.w[j]));
        p.after_factor();
    }
    poles.take_exponents();
}

// Π (jw − z)·Π conj(jw − p), whose argument is that of P(jw)/E(jw). A pair σ ± jω
// gives (jw − σ)² + ω² = (σ² + ω² − w²) − j·2σw, a single root −σ + j(w − ω).
void argument_factors(const TFactoredFilter& f, const TBlock& b, TArgumentProduct& h)
{
    TRescaleCount count{[&] { h.rescale(); }};
    for (const TFactoredRoot& r : f.axis_zero_pairs) {
        // ω² − w², real: only its sign turns the phase.
        for (int j = 0; j < block; ++j) {
            const double factor = -(minus_omega(b.w[j], r) * plus_omega(b.w[j], r));
            h.re[j] *= factor;
            h.im[j] *= factor;
        }
        count.after_factor();
    }
    for (const TFactoredRoot& r : f.other_zero_pairs) {
        const double sigma2 = r.sigma * r.sigma;
        for (int j = 0; j < block; ++j)
            h.multiply(j, sigma2 - minus_omega(b.w[j], r) * plus_omega(b.w[j], r), -2 * r.sigma * b.w[j]);
        count.after_factor();
    }
    for (const TFactoredRoot& r : f.single_zeros) {
        for (int j = 0; j < block; ++j)
            h.multiply(j, -r.sigma, minus_omega(b.w[j], r));
        count.after_factor();
    }
    for (const TDampedPair& r : f.damped_pole_pairs) {
        for (int j = 0; j < block; ++j)
            h.multiply(j, r.modulus2 - b.u[j], 2 * r.sigma * b.w[j]);
        count.after_factor();
    }
    for (const TFactoredRoot& r : f.sharp_pole_pairs) {
        const double sigma2 = r.sigma * r.sigma;
        for (int j = 0; j < block; ++j)
            h.multiply(j, sigma2 - minus_omega(b.w[j], r) * plus_omega(b.w[j], r), 2 * r.sigma * b.w[j]);
        count.after_factor();
    }
    for (const TFactoredRoot& r : f.single_poles) {
        for (int j = 0; j < block; ++j)
            h.multiply(j, -r.sigma, -minus_omega(b.w[j], r));
        count.after_factor();
    }
}

// A root's parts, split for the factored form.
TFactoredRoot factored_root(extended sigma, extended omega)
{
    const auto hi = static_cast<double>(omega);
    return {static_cast<double>(sigma), hi, static_cast<double>(omega - hi)};
}

bool usable(const TRoot& r)
{
    return is_finite(r) && std::fabs(r.re) <= root_limit && std::fabs(r.im) <= root_limit;
}

// c·Π(−r): the value at s = 0 of the polynomial with leading coefficient c and roots r.
extended value_at_zero(extended c, const std::vector<TRoot>& roots)
{
    TRoot v = c;
    for (const TRoot& r : roots)
        v = v * -r;
    return v.re;
}

bool agrees(extended a, extended b)
{
    return std::fabs(a - b) <= consistency_tolerance * std::fabs(a);
}

// Conjugate pairs and the roots left alone. A pair is stored as the mean of its
// two roots, which a real polynomial has exactly conjugate.
void split_roots(const std::vector<TRoot>& roots, std::vector<TFactoredRoot>& pairs,
                 std::vector<TFactoredRoot>& singles)
{
    std::vector<bool> taken(roots.size(), false);
    for (std::size_t i = 0; i < roots.size(); ++i) {
        if (taken[i])
            continue;
        taken[i] = true;
        const TRoot& r = roots[i];
        std::size_t partner = roots.size();
        if (r.im != 0) {
            const extended size = pair_tolerance * magnitude(r);
            for (std::size_t k = i + 1; k < roots.size() && partner == roots.size(); ++k) {
                const TRoot& c = roots[k];
                if (!taken[k] && std::fabs(c.re - r.re) <= size && std::fabs(c.im + r.im) <= size)
                    partner = k;
            }
        }
        if (partner == roots.size()) {
            singles.push_back(factored_root(r.re, r.im));
            continue;
        }
        taken[partner] = true;
        const TRoot& c = roots[partner];
        pairs.push_back(factored_root((r.re + c.re) / 2, std::fabs(r.im - c.im) / 2));
    }
}

std::vector<TRoot> stored_roots(const TOrderArray& re, const TOrderArray& im, int count)
{
    std::vector<TRoot> roots;
    for (int k = 1; k <= count; ++k)
        roots.emplace_back(re[k], im[k]);
    return roots;
}

}  // namespace

std::optional<TFactoredFilter> factored_filter(const TFilter& filter)
{
    const TPoly& E = filter.E;
    const TPoly& P = filter.P;
    if (E.degree < 0 || E.degree > max_order || P.degree < 0 || P.degree > max_order)
        return std::nullopt;
    const int n = E.degree;
    const int m = P.degree;
    // A P of degree 0 has no zeros; its zero arrays hold whatever was there before.
    const std::vector<TRoot> poles = stored_roots(filter.pole_re, filter.pole_im, n);
    const std::vector<TRoot> zeros = stored_roots(filter.zero_re, filter.zero_im, m);
    if (!std::all_of(poles.begin(), poles.end(), usable) || !std::all_of(zeros.begin(), zeros.end(), usable))
        return std::nullopt;
    const extended gain = P.cte * P.coef[m] / (E.cte * E.coef[n]);
    if (!std::isfinite(gain) || gain == 0 || E.coef[0] == 0 || P.coef[0] == 0)
        return std::nullopt;
    if (!agrees(E.coef[0], value_at_zero(E.coef[n], poles)) || !agrees(P.coef[0], value_at_zero(P.coef[m], zeros)))
        return std::nullopt;

    TFactoredFilter f;
    std::vector<TFactoredRoot> pole_pairs, zero_pairs;
    split_roots(poles, pole_pairs, f.single_poles);
    split_roots(zeros, zero_pairs, f.single_zeros);
    for (const TFactoredRoot& r : pole_pairs) {
        const extended sigma = r.sigma;
        const extended omega = extended(r.omega_hi) + r.omega_lo;
        if (sigma != 0 && omega <= damped_limit * std::fabs(sigma)) {
            const extended modulus2 = sigma * sigma + omega * omega;
            f.damped_pole_pairs.push_back({r.sigma, static_cast<double>(modulus2),
                                           static_cast<double>(2 * (sigma * sigma - omega * omega)),
                                           static_cast<double>(modulus2 * modulus2)});
        } else {
            f.sharp_pole_pairs.push_back(r);
        }
    }
    for (const TFactoredRoot& r : zero_pairs)
        (r.sigma == 0 ? f.axis_zero_pairs : f.other_zero_pairs).push_back(r);
    f.gain_dB = static_cast<double>(20 * std::log10(std::fabs(gain)));
    f.phase_inverted = P.coef[m] / E.coef[n] < 0;
    return f;
}

void magnitude_samples(const TFactoredFilter& f, const double* w, double* y, int count)
{
    const double dB_per_octave = 10 * std::log10(2.0);
    for (int start = 0; start < count; start += block) {
        const TBlock b(w + start, count - start);
        TScaledProduct zeros, poles;
        squared_moduli(f, b, zeros, poles);
        for (int j = 0; j < b.size; ++j) {
            const double dB = f.gain_dB + 10 * std::log10(zeros.m[j] / poles.m[j]) +
                              dB_per_octave * (zeros.e[j] - poles.e[j]);
            // On a zero or a pole, and far beyond any plot, the polynomials say what to draw.
            const bool defined = zeros.smallest[j] > 0 && poles.smallest[j] > 0 && std::fabs(b.w[j]) <= frequency_limit;
            y[start + j] = defined ? dB : NAN;
        }
    }
}

void phase_samples(const TFactoredFilter& f, const double* w, double* y, int count)
{
    const double degrees = 180 / std::numbers::pi;
    for (int start = 0; start < count; start += block) {
        const TBlock b(w + start, count - start);
        // arg(N/D) = arg(N·conj(D)): no division.
        TArgumentProduct h(f.phase_inverted ? -1 : 1);
        argument_factors(f, b, h);
        for (int j = 0; j < b.size; ++j) {
            double phase = std::atan2(h.im[j], h.re[j]) * degrees;
            if (phase >= 180)
                phase = -180;  // a negative real number is −180
            const bool defined = (h.re[j] != 0 || h.im[j] != 0) && std::isfinite(h.re[j] + h.im[j]) &&
                                 std::fabs(b.w[j]) <= frequency_limit;
            y[start + j] = defined ? phase : NAN;
        }
    }
}

void group_delay_samples(const TFactoredFilter& f, const double* w, double* y, int count)
{
    for (int start = 0; start < count; start += block) {
        const TBlock b(w + start, count - start);
        TLanes delay = {};
        // A pair: −σ/|jw − p|² − σ/|jw − p̄|² = −2σ(|p|² + w²)/(|jw − p|²·|jw − p̄|²),
        // one division.
        for (const TDampedPair& r : f.damped_pole_pairs)
            for (int j = 0; j < block; ++j)
                delay[j] -= 2 * r.sigma * (r.modulus2 + b.u[j]) / damped_squared_moduli(r, b.u[j]);
        for (const TFactoredRoot& r : f.sharp_pole_pairs) {
            const double sigma2 = r.sigma * r.sigma;
            for (int j = 0; j < block; ++j) {
                const double below = minus_omega(b.w[j], r);
                const double above = plus_omega(b.w[j], r);
                const double a = sigma2 + below * below;
                const double c = sigma2 + above * above;
                delay[j] -= r.sigma * (a + c) / (a * c);
            }
        }
        for (const TFactoredRoot& r : f.single_poles)
            for (int j = 0; j < block; ++j)
                delay[j] -= r.sigma / single_squared_modulus(r, b.w[j]);
        for (int j = 0; j < b.size; ++j)
            y[start + j] = std::isfinite(delay[j]) && std::fabs(b.w[j]) <= frequency_limit ? delay[j] : NAN;
    }
}
