/*
 * Builds test filters from closed-form designs and fills in X, Y, epsilon and alfa from their F
 * and P polynomials. s_to_w turns an s-polynomial of one parity into its real polynomial in w by
 * negating every other coefficient. set_characteristic_from_f_and_p applies it to F directly, and
 * to P with the result reversed into degree n. intermediate places zeros with cosine formulas and
 * passes them to from_zeros. highest_order_filters cycles through ten designs, building each once
 * and copying it for later repeats.
 */
#include "graphs/plot_filters.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "synthesis/filter_cases.h"

namespace {

const extended pi = std::numbers::pi_v<extended>;

// A polynomial in s of one parity as the real polynomial in w with p(jw) = j^parity·q(w):
// the coefficient of s^k is multiplied by j^(k − parity), which is ±1.
TPoly s_to_w(const TPoly& p)
{
    TPoly q = p;
    const int parity = p.degree % 2;
    // Only coefficients of p's parity are visited. For parity 0, k = 2 gives (2 − 0)/2 = 1, which
    // is odd, so the sign flips (j² = −1); k = 4 gives 2 and keeps its sign.
    for (int k = parity; k <= p.degree; k += 2)
        if ((k - parity) / 2 % 2 == 1)
            q.coef[k] = -q.coef[k];
    return q;
}

TFilter with_characteristic(TFilter filter, extended Amax)
{
    set_characteristic_from_f_and_p(filter, Amax);
    return filter;
}

}  // namespace

void set_characteristic_from_f_and_p(TFilter& filter, extended Amax)
{
    const int n = filter.n;
    filter.X = s_to_w(filter.F);
    // Y(w) = w^n·Yr(1/w): the coefficients of Yr reversed into degree n.
    const TPoly Yr = s_to_w(filter.P);
    // Y is reset so that no coefficient of an earlier Y survives outside the reversed range.
    filter.Y = TPoly{};
    filter.Y.degree = n;
    filter.Y.cte = Yr.cte;
    for (int k = 0; k <= Yr.degree; ++k)
        filter.Y.coef[n - k] = Yr.coef[k];
    filter.Amax = Amax;
    // With Amax = 10·log10(2), 10^(Amax/10) − 1 = 1, so epsilon and alfa are both 1, as the
    // Butterworth design expects.
    filter.epsilon = std::sqrt(std::pow(10.0L, Amax / 10) - 1);
    filter.alfa = 1 / filter.epsilon;
}

TFilter intermediate(int n, int pairs, extended ws, extended Amax)
{
    std::vector<extended> a, b;
    for (int i = 1; i <= pairs; ++i)
        a.push_back(std::cos((2 * i - 1) * pi / (4 * pairs)));
    const int rest = n - 2 * pairs;
    // Takes floor(rest/2) zeros, each at least ws because the cosine is at most 1.
    for (int k = 1; 2 * k <= rest; ++k)
        b.push_back(ws / std::cos((2 * k - 1) * pi / (2 * rest)));
    return from_zeros(n, a, b, Amax);
}

std::vector<TFilter> highest_order_filters(int count)
{
    // Butterworth's attenuation at 1 rad/s is 3 dB: |F/P| = 1 there.
    const extended butterworth_Amax = 10 * std::log10(2.0L);
    const std::vector<std::function<TFilter()>> designs{
        [&] { return with_characteristic(butterworth(40), butterworth_Amax); },
        [] { return with_characteristic(chebyshev(40, 0.1L), 0.1L); },
        [] { return with_characteristic(inverse_chebyshev(40, 1.25L, 0.5L), 0.5L); },
        [] { return with_characteristic(intermediate(40, 4, 1.3L, 0.5L), 0.5L); },
        [] { return with_characteristic(chebyshev(40, 0.5L), 0.5L); },
        [] { return with_characteristic(inverse_chebyshev(39, 1.5L, 0.5L), 0.5L); },
        [] { return with_characteristic(intermediate(40, 8, 2, 0.25L), 0.25L); },
        [] { return with_characteristic(intermediate(40, 12, 1.3L, 0.5L), 0.5L); },
        [] { return with_characteristic(inverse_chebyshev(40, 2, 0.1L), 0.1L); },
        [] { return with_characteristic(intermediate(40, 8, 1.3L, 0.1L), 0.1L); },
    };
    std::vector<TFilter> built;
    std::vector<TFilter> filters;
    for (int i = 0; i < count; ++i) {
        const std::size_t design = static_cast<std::size_t>(i) % designs.size();
        // On the first pass through the designs, i equals built.size(), so each design is built
        // once. Later rounds copy the built filter; count 25 builds ten filters, and count 0
        // returns an empty vector.
        if (design == built.size())
            built.push_back(designs[design]());
        filters.push_back(built[design]);
    }
    return filters;
}
