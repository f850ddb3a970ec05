// The characteristic function drawn in double precision from Chebyshev series,
// set against X and Y evaluated with 50 decimal digits.

#include <gtest/gtest.h>

#include <boost/multiprecision/mpfr.hpp>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/engine_support.h"
#include "engine/pipeline.h"
#include "graphs/chebyshev_form.h"
#include "graphs/plot_filters.h"
#include "graphs/response.h"
#include "support/scripted_ui.h"

namespace {

using wide = boost::multiprecision::number<boost::multiprecision::mpfr_float_backend<50>,
                                           boost::multiprecision::et_off>;

// alfa·X(w)/Yr(w), compressed, with 50 digits.
double wide_characteristic(const TFilter& f, double w_double)
{
    const wide w = w_double;
    wide x = 0, yr = 0;
    for (int k = f.n; k >= 0; --k)
        x = x * w + wide(f.X.coef[k]);
    for (int k = 0; k <= f.n; ++k)
        yr = yr * w + wide(f.Y.coef[k]);
    const wide K = wide(f.alfa) * wide(f.X.cte) * x / (wide(f.Y.cte) * yr);
    const wide y = abs(K) <= 1 ? K : (K < 0 ? -1 : 1) * (1 + log10(abs(K)));
    return y.convert_to<double>();
}

// Over a logarithmic sweep 0.01..100 rad/s and a linear one across the band
// edge, against X and Y with 50 digits, on a plot of −4..4: the largest
// difference of a visible value, and the samples drawn on the wrong edge.
struct TErrors {
    double visible = 0;
    int wrong_edge = 0;
};

TErrors characteristic_errors(const TFilter& f)
{
    std::vector<double> w;
    for (int k = 0; k < 300; ++k)
        w.push_back(0.01 * std::pow(10.0, 4.0 * k / 299));
    for (int k = 0; k < 200; ++k)
        w.push_back(-1.5 + 3.0 * k / 199);
    std::vector<double> y(w.size());
    characteristic_samples(characteristic_form(f), w.data(), y.data(), static_cast<int>(w.size()), {-4, 4});
    TErrors errors;
    for (std::size_t k = 0; k < w.size(); ++k) {
        // A sample the double precision cannot keep comes from the polynomials.
        const double value = std::isnan(y[k]) ? static_cast<double>(characteristic_value(f, w[k])) : y[k];
        const double wide = wide_characteristic(f, w[k]);
        if (std::fabs(wide) <= 4)
            errors.visible = std::max(errors.visible, std::fabs(value - wide));
        else if (!(value * wide > 0 && std::fabs(value) > 4))
            ++errors.wrong_edge;
    }
    return errors;
}

void expect_as_drawn(const TFilter& f, const std::string& name)
{
    SCOPED_TRACE(name);
    const TErrors e = characteristic_errors(f);
    EXPECT_LT(e.visible, 1E-6);
    EXPECT_EQ(e.wrong_edge, 0);
}

}  // namespace

// x³ = (3T₁ + T₃)/4; T₅ = 16x⁵ − 20x³ + 5x; and Clenshaw gives cos(5·acos x) back.
TEST(ChebyshevFormTest, SeriesOfKnownPolynomials)
{
    EXPECT_EQ(chebyshev_series({0, 0, 0, 1}).a, (std::vector<double>{0, 0.75, 0, 0.25}));
    const TChebyshevSeries t5 = chebyshev_series({0, 5, 0, -20, 0, 16});
    EXPECT_EQ(t5.a, (std::vector<double>{0, 0, 0, 0, 0, 1}));
    for (const double x : {-1.0, -0.7, 0.0, 0.3, 0.99, 1.0})
        EXPECT_NEAR(clenshaw(t5, x), std::cos(5 * std::acos(x)), 2E-15) << "x = " << x;
    EXPECT_EQ(chebyshev_series({2.5L}).a, std::vector<double>{2.5});
    EXPECT_EQ(clenshaw(chebyshev_series({}), 0.5), 0);
}

// Order 40: Chebyshev filters, whose X has coefficients near 10^15 that cancel,
// and inverse Chebyshev ones, whose Y keeps its digits only next to its zeros.
TEST(ChebyshevFormTest, HighestOrdersAgreeWithWideX)
{
    const std::vector<TFilter> filters = highest_order_filters(10);
    for (std::size_t i = 0; i < filters.size(); ++i)
        expect_as_drawn(filters[i], "design " + std::to_string(i));
}

TEST(ChebyshevFormTest, ComputedFiltersAgreeWithWideX)
{
    TState st;
    TScriptedUI ui;
    st.params.salvarladder = false;
    st.params.salvarsem = false;
    const std::array<int, 3> specs[] = {{3, 1, 1}, {12, 0, 2}, {9, 3, 1}, {10, 0, 10}, {11, 11, 1}, {20, 20, 20}};
    int i = 0;
    for (const auto& [n, px, py] : specs)
        set_filter(st, ++i, n, px, py);
    st.table.nfil = i;
    Calcular1Click(st, ui);
    ASSERT_TRUE(st.table.computed);
    for (int k = 1; k <= i; ++k)
        expect_as_drawn(st.table.filters[k], "filter " + std::to_string(k));
}
