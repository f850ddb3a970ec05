// The curves drawn from poles and zeros in double precision, set against the
// polynomials P(s) and E(s) of the table evaluated with 50 decimal digits.

#include <gtest/gtest.h>

#include <boost/multiprecision/mpfr.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine_support.h"
#include "engine/pipeline.h"
#include "graphs/factored_response.h"
#include "graphs/plot_filters.h"
#include "graphs/response.h"
#include "support/scripted_ui.h"
#include "synthesis/filter_cases.h"

namespace {

using wide = boost::multiprecision::number<boost::multiprecision::mpfr_float_backend<50>,
                                           boost::multiprecision::et_off>;

struct TWideComplex {
    wide re, im;
};

// cte-free Σ coef[k]·(jw)^k by Horner's rule.
TWideComplex wide_value_at_jw(const TPoly& p, const wide& w)
{
    TWideComplex v{0, 0};
    for (int k = p.degree; k >= 0; --k) {
        const wide re = wide(p.coef[k]) - w * v.im;
        v.im = w * v.re;
        v.re = re;
    }
    return v;
}

wide squared_modulus(const TWideComplex& v)
{
    return v.re * v.re + v.im * v.im;
}

const wide wide_pi = boost::math::constants::pi<wide>();

// The three curves at w with 50 digits.
struct TWideResponse {
    wide dB, degrees, delay;
};

// From the polynomials: H = P.cte·P(jw)/(E.cte·E(jw)); the phase without the
// constants; the delay Re(E′(jw)/E(jw)).
TWideResponse wide_polynomial_response(const TFilter& f, double w_double)
{
    const wide w = w_double;
    const TWideComplex p = wide_value_at_jw(f.P, w);
    const TWideComplex e = wide_value_at_jw(f.E, w);
    const TWideComplex de = wide_value_at_jw(derivative(f.E), w);
    const wide pc = f.P.cte, ec = f.E.cte;
    TWideResponse r;
    r.dB = 10 * log10(squared_modulus(p) * pc * pc / (squared_modulus(e) * ec * ec));
    // arg(P/E) = arg(P·conj(E)).
    r.degrees = atan2(p.im * e.re - p.re * e.im, p.re * e.re + p.im * e.im) * 180 / wide_pi;
    r.delay = (de.re * e.re + de.im * e.im) / squared_modulus(e);
    return r;
}

// From the stored roots, each on its own (no pairs): H = G·Π(jw − z)/Π(jw − p)
// with G from the leading coefficients, and the delay Σ −σ/(σ² + (w − ω)²).
TWideResponse wide_factored_response(const TFilter& f, double w_double)
{
    const wide w = w_double;
    const int n = f.E.degree, m = f.P.degree;
    TWideComplex h{wide(f.P.coef[m]) / wide(f.E.coef[n]), 0};
    wide modulus2 = 1, delay = 0;
    const auto multiply = [&](const wide& re, const wide& im, bool divide) {
        // (jw − r) = −σ + j(w − ω); dividing multiplies by its conjugate over its modulus².
        const wide fr = -re, fi = divide ? -(w - im) : w - im;
        const wide pr = h.re * fr - h.im * fi;
        h.im = h.re * fi + h.im * fr;
        h.re = pr;
        const wide f2 = fr * fr + fi * fi;
        modulus2 = divide ? modulus2 / f2 : modulus2 * f2;
    };
    for (int k = 1; k <= m; ++k)
        multiply(f.zero_re[k], f.zero_im[k], false);
    for (int k = 1; k <= n; ++k) {
        multiply(f.pole_re[k], f.pole_im[k], true);
        const wide sigma = f.pole_re[k], below = w - wide(f.pole_im[k]);
        delay -= sigma / (sigma * sigma + below * below);
    }
    const wide gain = wide(f.P.cte) * f.P.coef[m] / (wide(f.E.cte) * f.E.coef[n]);
    return {10 * log10(modulus2 * gain * gain), atan2(h.im, h.re) * 180 / wide_pi, delay};
}

// The frequencies of a plot's columns, and samples crowded around the passband
// edge and next to every transmission zero, at the given relative distances,
// where the digits are hardest to keep.
constexpr std::initializer_list<double> near_zeros{1E-3, 1E-5, 1E-7, 1E-9};
std::vector<double> test_frequencies(const TFilter& f, std::initializer_list<double> offsets)
{
    std::vector<double> w;
    for (int k = 0; k < 400; ++k)
        w.push_back(0.01 * std::pow(10.0, 4.0 * k / 399));
    for (int k = 0; k < 200; ++k)
        w.push_back(0.9 + 0.6 * k / 199);
    for (int k = 1; k <= std::min(f.P.degree, max_order); ++k) {
        const double zero = static_cast<double>(std::fabs(f.zero_im[k]));
        for (const double offset : offsets)
            for (const double side : {-1.0, 1.0})
                w.push_back(zero * (1 + side * offset));
    }
    return w;
}

// Largest differences from a wide evaluation where the attenuation is below
// 200 dB: magnitude (dB), phase (degrees), group delay (relative).
struct TErrors {
    double dB = 0, degrees = 0, delay = 0;
    int samples = 0;
};

using TReference = TWideResponse (*)(const TFilter&, double);

TErrors factored_errors(const TFilter& f, TReference reference, const std::vector<double>& w)
{
    const std::optional<TFactoredFilter> factored = factored_filter(f);
    EXPECT_TRUE(factored);
    if (!factored)
        return {};
    const int count = static_cast<int>(w.size());
    std::vector<double> dB(w.size()), degrees(w.size()), delay(w.size());
    magnitude_samples(*factored, w.data(), dB.data(), count);
    phase_samples(*factored, w.data(), degrees.data(), count);
    group_delay_samples(*factored, w.data(), delay.data(), count);
    TErrors errors;
    for (int k = 0; k < count; ++k) {
        const TWideResponse r = reference(f, w[k]);
        if (r.dB < -200)
            continue;
        ++errors.samples;
        errors.dB = std::max(errors.dB, std::fabs(dB[k] - r.dB.convert_to<double>()));
        double turn = std::fabs(degrees[k] - r.degrees.convert_to<double>());
        turn = std::min(turn, std::fabs(turn - 360));  // −180 and 180 are one phase
        errors.degrees = std::max(errors.degrees, turn);
        errors.delay = std::max(errors.delay, std::fabs(delay[k] / r.delay.convert_to<double>() - 1));
    }
    return errors;
}

void expect_within_tolerances(const TFilter& f, TReference reference, std::initializer_list<double> offsets,
                              const std::string& name)
{
    SCOPED_TRACE(name);
    const TErrors e = factored_errors(f, reference, test_frequencies(f, offsets));
    EXPECT_GT(e.samples, 250);
    EXPECT_LT(e.dB, 1E-6);
    EXPECT_LT(e.degrees, 1E-6);
    EXPECT_LT(e.delay, 1E-6);
}

}  // namespace

// Order 40 (and 39): the double-precision curves against the same roots with
// 50 digits. (Against their expanded polynomials they could not be checked: the
// coefficients of an E(s) of order 40, rounded to extended, move its Chebyshev
// response near the band edge by dBs.)
TEST(FactoredResponseTest, HighestOrdersAgreeWithTheWideRoots)
{
    const std::vector<TFilter> filters = highest_order_filters(10);
    for (std::size_t i = 0; i < filters.size(); ++i)
        expect_within_tolerances(filters[i], wide_factored_response, near_zeros, "design " + std::to_string(i));
}

// Filters of the program's own computation: its poles and zeros are roots found
// from E(s)E(−s) and P(s). Against its polynomials, next to a zero closer than
// 1E-5 of its frequency, the root's own accuracy (tolr) is what is measured.
TEST(FactoredResponseTest, ComputedFiltersAgreeWithTheWidePolynomials)
{
    struct Spec {
        int n, px, py;
        extended Amax, Amin;
    };
    const Spec specs[] = {{3, 1, 1, 1, 40},   {7, 1, 1, 0.1L, 60},  {12, 0, 2, 1, 40}, {9, 3, 1, 0.5L, 50},
                          {10, 0, 10, 1, 40}, {11, 11, 1, 1, 60},   {20, 20, 20, 3, 40}};
    TState st;
    TScriptedUI ui;
    st.params.salvarladder = false;
    st.params.salvarsem = false;
    int i = 0;
    for (const Spec& s : specs)
        set_filter(st, ++i, s.n, s.px, s.py, s.Amax, s.Amin);
    st.table.nfil = i;
    Calcular1Click(st, ui);
    ASSERT_TRUE(st.table.computed);
    for (int k = 1; k <= i; ++k) {
        const std::string name = "filter " + std::to_string(k);
        expect_within_tolerances(st.table.filters[k], wide_polynomial_response, {1E-3, 1E-5}, name);
        expect_within_tolerances(st.table.filters[k], wide_factored_response, near_zeros, name);
    }
}

// Roots that are not those of the polynomials (an entry being recomputed, the
// stale zero arrays of a P of degree 0) are not used: the curve comes from the
// polynomials.
TEST(FactoredResponseTest, RootsThatDoNotMatchThePolynomialsAreRefused)
{
    TFilter f = chebyshev(5, 0.5L);
    ASSERT_TRUE(factored_filter(f));
    // A P of degree 0 keeps whatever its zero arrays held: it is not read.
    f.zero_re[1] = NAN;
    f.zero_im[1] = 1E30L;
    EXPECT_TRUE(factored_filter(f));

    TFilter moved = f;
    moved.pole_re[2] *= 1.01L;
    EXPECT_FALSE(factored_filter(moved));
    TFilter huge = f;
    huge.pole_im[1] = 1E19L;
    EXPECT_FALSE(factored_filter(huge));
    TFilter inverse = inverse_chebyshev(6, 1.5L, 0.5L);
    ASSERT_TRUE(factored_filter(inverse));
    inverse.zero_im[1] *= 1.001L;
    EXPECT_FALSE(factored_filter(inverse));
}

// A sample exactly on a transmission zero has no value in the factored form
// (the plot takes it from the polynomials).
TEST(FactoredResponseTest, ASampleOnAZeroHasNoFactoredValue)
{
    TFilter f = inverse_chebyshev(4, 2, 0.5L);
    const double zero = static_cast<double>(f.zero_im[1]);
    f.zero_im[1] = zero;  // exactly on a double
    f.zero_im[4] = -zero;
    const std::optional<TFactoredFilter> factored = factored_filter(f);
    ASSERT_TRUE(factored);
    const double w[] = {0.5, zero, 3};
    double dB[3], degrees[3];
    magnitude_samples(*factored, w, dB, 3);
    phase_samples(*factored, w, degrees, 3);
    EXPECT_TRUE(std::isfinite(dB[0]) && std::isfinite(dB[2]));
    EXPECT_TRUE(std::isnan(dB[1]));
    EXPECT_TRUE(std::isnan(degrees[1]));
}
