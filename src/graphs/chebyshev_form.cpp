#include "graphs/chebyshev_form.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Samples in blocks, so that one coefficient serves several frequencies at once
// and the recurrences of the lanes overlap.
constexpr int block = 8;
using TLanes = double[block];

// Σ num.a[k]·T_k(x[j]) and Σ den.a[k]·T_k(x[j]) for every lane, side by side.
void clenshaw_lanes(const TChebyshevSeries& num, const TChebyshevSeries& den, const TLanes& x, TLanes& num_value,
                    TLanes& den_value)
{
    TLanes n1 = {}, n2 = {}, d1 = {}, d2 = {};
    const std::size_t size = std::max(num.a.size(), den.a.size());
    for (std::size_t k = size; k-- > 1;) {
        const double a = k < num.a.size() ? num.a[k] : 0;
        const double c = k < den.a.size() ? den.a[k] : 0;
        for (int j = 0; j < block; ++j) {
            const double n0 = a + 2 * x[j] * n1[j] - n2[j];
            const double d0 = c + 2 * x[j] * d1[j] - d2[j];
            n2[j] = n1[j];
            n1[j] = n0;
            d2[j] = d1[j];
            d1[j] = d0;
        }
    }
    const double a0 = num.a.empty() ? 0 : num.a[0];
    const double c0 = den.a.empty() ? 0 : den.a[0];
    for (int j = 0; j < block; ++j) {
        num_value[j] = a0 + x[j] * n1[j] - n2[j];
        den_value[j] = c0 + x[j] * d1[j] - d2[j];
    }
}

// x^power for every lane, by squaring: a handful of products for any power.
void power_lanes(const TLanes& x, int power, TLanes& value)
{
    TLanes base;
    for (int j = 0; j < block; ++j) {
        base[j] = power < 0 ? 1 / x[j] : x[j];
        value[j] = 1;
    }
    for (int e = std::abs(power); e > 0; e /= 2) {
        if (e % 2 == 1)
            for (int j = 0; j < block; ++j)
                value[j] *= base[j];
        for (int j = 0; j < block; ++j)
            base[j] *= base[j];
    }
}

// The rounding error of a series evaluated in double, as a fraction of its bound
// (about 45 units of the last place).
constexpr double series_rounding = 1E-14;

// scale·num(x)/den(x) for every lane, and its relative uncertainty: the rounding
// of each series against its value; infinite where the power alone under- or
// overflows.
void ratio_lanes(double scale, const TFactoredSeries& num, const TFactoredSeries& den, const TLanes& x,
                 TLanes& ratio, TLanes& uncertainty)
{
    TLanes num_value, den_value, power;
    clenshaw_lanes(num.series, den.series, x, num_value, den_value);
    power_lanes(x, num.power - den.power, power);
    for (int j = 0; j < block; ++j) {
        ratio[j] = scale * power[j] * num_value[j] / den_value[j];
        const bool power_lost = x[j] != 0 && (power[j] == 0 || !std::isfinite(power[j]));
        const double rounding = series_rounding * (num.series.bound / std::fabs(num_value[j]) +
                                                   den.series.bound / std::fabs(den_value[j]));
        uncertainty[j] = power_lost ? INFINITY : rounding;
    }
}

// K, or sign(K)·(1 + log10|K|) beyond ±1.
double compressed(double K)
{
    return std::fabs(K) <= 1 ? K : std::copysign(1 + std::log10(std::fabs(K)), K);
}

}  // namespace

TChebyshevSeries chebyshev_series(const std::vector<extended>& c)
{
    // a[0..degree] := x·a + c[k], from the highest coefficient down, in place:
    // new a[j] = a[j−1]/2 + a[j+1]/2, except new a[1] = a[0] + a[2]/2 and
    // new a[0] = c[k] + a[1]/2.
    std::array<extended, max_poly_degree + 3> a{};
    int degree = -1;
    for (std::size_t k = c.size(); k-- > 0;) {
        ++degree;
        extended before = a[0];  // the old a[j − 1]
        a[0] = c[k] + a[1] / 2;
        for (int j = 1; j <= degree; ++j) {
            const extended old = a[j];
            a[j] = (j == 1 ? before : before / 2) + a[j + 1] / 2;
            before = old;
        }
    }
    TChebyshevSeries s;
    for (int j = 0; j <= degree; ++j) {
        s.a.push_back(static_cast<double>(a[j]));
        s.bound += std::fabs(s.a.back());
    }
    return s;
}

TFactoredSeries factored_series(const std::vector<extended>& c)
{
    std::size_t zeros = 0;
    while (zeros + 1 < c.size() && c[zeros] == 0)
        ++zeros;
    return {static_cast<int>(zeros), chebyshev_series({c.begin() + static_cast<std::ptrdiff_t>(zeros), c.end()})};
}

double clenshaw(const TChebyshevSeries& s, double x)
{
    double b1 = 0, b2 = 0;
    for (std::size_t k = s.a.size(); k-- > 1;) {
        const double b0 = s.a[k] + 2 * x * b1 - b2;
        b2 = b1;
        b1 = b0;
    }
    return (s.a.empty() ? 0 : s.a[0]) + x * b1 - b2;
}

TCharacteristicForm characteristic_form(const TFilter& filter)
{
    const int n = std::clamp(filter.n, 0, max_poly_degree);
    // X(w) = Σ X.coef[k]·w^k, Yr(w) = Σ Y.coef[k]·w^(n−k); Xr and Y the same reversed.
    std::vector<extended> x(filter.X.coef.begin(), filter.X.coef.begin() + n + 1);
    std::vector<extended> y(filter.Y.coef.begin(), filter.Y.coef.begin() + n + 1);
    std::vector<extended> x_reversed(x.rbegin(), x.rend());
    std::vector<extended> y_reversed(y.rbegin(), y.rend());
    TCharacteristicForm form;
    form.scale = static_cast<double>(filter.alfa * filter.X.cte / filter.Y.cte);
    form.inner_numerator = factored_series(x);
    form.inner_denominator = factored_series(y_reversed);
    form.outer_numerator = factored_series(x_reversed);
    form.outer_denominator = factored_series(y);
    return form;
}

void characteristic_samples(const TCharacteristicForm& form, const double* w, double* y, int count,
                            TVisibleRange visible)
{
    for (int start = 0; start < count; start += block) {
        const int size = std::min(block, count - start);
        TLanes inner_x = {}, outer_x = {};
        bool any_inner = false, any_outer = false;
        for (int j = 0; j < size; ++j) {
            const bool inner = std::fabs(w[start + j]) <= 1;
            inner_x[j] = inner ? w[start + j] : 0;
            outer_x[j] = inner ? 0 : 1 / w[start + j];
            any_inner = any_inner || inner;
            any_outer = any_outer || !inner;
        }
        // The columns run in order of frequency: a block is nearly always all
        // inside or all outside.
        TLanes inner_K = {}, outer_K = {}, inner_uncertainty = {}, outer_uncertainty = {};
        if (any_inner)
            ratio_lanes(form.scale, form.inner_numerator, form.inner_denominator, inner_x, inner_K,
                        inner_uncertainty);
        if (any_outer)
            ratio_lanes(form.scale, form.outer_numerator, form.outer_denominator, outer_x, outer_K,
                        outer_uncertainty);
        for (int j = 0; j < size; ++j) {
            const bool inner = std::fabs(w[start + j]) <= 1;
            const double K = inner ? inner_K[j] : outer_K[j];
            const double relative = inner ? inner_uncertainty[j] : outer_uncertainty[j];
            const double value = compressed(K);
            // The uncertainty of the plotted value: of K itself up to |K| = 1, of
            // log10|K| beyond.
            const double error = std::fabs(K) <= 1 ? std::fabs(K) * relative
                                 : relative < 0.5 ? 0.4343 * relative / (1 - relative)
                                                  : INFINITY;
            const bool exact_enough = error <= value_tolerance;
            const bool out_of_sight = value - error > visible.high || value + error < visible.low;
            y[start + j] = exact_enough || out_of_sight ? value : NAN;
        }
    }
}
