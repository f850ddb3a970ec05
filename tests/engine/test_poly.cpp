/*
 * Checks the polynomial helpers on small exact cases: Chebyshev and initial characteristic
 * polynomials, cleaning, reversal, making monic, the arithmetic, the storage limit and the sorting
 * of roots. Results are compared through coefs_of, so a wrong degree shows as a wrong length, and
 * cte is checked on its own.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/poly.h"
#include "numeric/horner.h"
#include "support/make_poly.h"

namespace {

// The coefficients from 0 to degree, lowest power first; a degree of −1 gives an empty vector.
std::vector<extended> coefs_of(const TPoly& p)
{
    return {p.coef.begin(), p.coef.begin() + p.degree + 1};
}

}  // namespace

TEST(Poly, ChebyshevPolynomials)
{
    // Indexed by k; the empty entries 4 and 5 are never read. T6 = 32x⁶ − 48x⁴ + 18x² − 1.
    const std::vector<std::vector<extended>> expected = {
        {1}, {0, 1}, {-1, 0, 2}, {0, -3, 0, 4}, {}, {}, {-1, 0, 18, 0, -48, 0, 32}};
    for (int k : {0, 1, 2, 3, 6}) {
        const TPoly t = chebyshev_polynomial<extended>(k);
        EXPECT_EQ(coefs_of(t), expected[k]) << "T" << k;
        EXPECT_EQ(t.cte, 1);
    }
}

TEST(Poly, InitialCharacteristicPolynomials)
{
    struct Case {
        int n, p;
        std::vector<extended> coefs;
    };
    // Only the powers p, p+2, ..., n appear; (5, 3) gives 4x⁵ − 3x³, which is 1 at x = 1.
    const Case cases[] = {
        {5, 1, {0, 5, 0, -20, 0, 16}},
        {5, 3, {0, 0, 0, -3, 0, 4}},
        {4, 2, {0, 0, -1, 0, 2}},
        {4, 4, {0, 0, 0, 0, 1}},
        {3, 3, {0, 0, 0, 1}},
        {1, 1, {0, 1}},
    };
    for (const auto& c : cases) {
        const TPoly p = initial_char_poly(c.n, c.p);
        EXPECT_EQ(coefs_of(p), c.coefs) << "n=" << c.n << " p=" << c.p;
        EXPECT_EQ(p.cte, 1);
    }
    // Order 40 with no zero at the origin: T_40 fits and its value at 1 is 1.
    const TPoly t40 = initial_char_poly(40, 0);
    EXPECT_EQ(t40.degree, 40);
    EXPECT_EQ(horner(t40, extended(1)), 1);
}

TEST(Poly, CleanMonicReverse)
{
    TPoly zero = make_poly({0, 0, 0});
    poly_clean(zero, extended(1e-13L));
    EXPECT_EQ(zero.degree, -1);
    poly_reverse(zero);  // degree −1 is left alone
    EXPECT_EQ(zero.degree, -1);

    // A top coefficient below the tolerance is dropped: 1 + 1e-14·x falls to degree 0.
    TPoly tiny = make_poly({1, 1e-14L});
    poly_clean(tiny, extended(1e-13L));
    EXPECT_EQ(tiny.degree, 0);

    // A zero constant term becomes a zero leading coefficient, which cleaning then drops.
    TPoly r = make_poly({0, 2, 3});
    poly_reverse(r);
    EXPECT_EQ(coefs_of(r), (std::vector<extended>{3, 2, 0}));
    poly_clean(r, extended(1e-13L));
    EXPECT_EQ(r.degree, 1);

    // The second argument is cte: 3·(2 + 4x) becomes 12·(0.5 + x).
    TPoly m = make_poly({2, 4}, 3);
    poly_monic(m, extended(1e-13L));
    EXPECT_EQ(coefs_of(m), (std::vector<extended>{0.5L, 1}));
    EXPECT_EQ(m.cte, 12);
}

TEST(Poly, Arithmetic)
{
    const TPoly sum = poly_sum(make_poly({1, 1}, -1), make_poly({0, 0, 1}, 2));
    EXPECT_EQ(coefs_of(sum), (std::vector<extended>{-1, -1, 2}));
    EXPECT_EQ(sum.cte, 1);

    // The constants folded into the coefficients.
    EXPECT_EQ(coefs_of(poly_difference(make_poly({5, 1}, 1), make_poly({2}, 3))), (std::vector<extended>{-1, 1}));

    // The constants multiply, 3·2 = 6, and (x − 1)(x + 1) = x² − 1.
    const TPoly product = poly_product(make_poly({-1, 1}, 3), make_poly({1, 1}, 2));
    EXPECT_EQ(coefs_of(product), (std::vector<extended>{-1, 0, 1}));
    EXPECT_EQ(product.cte, 6);

    EXPECT_EQ(coefs_of(poly_times_x(make_poly({2, 3}))), (std::vector<extended>{0, 2, 3}));

    const TPoly constant = poly_derivative(make_poly({5}));
    EXPECT_EQ(constant.degree, 0);
    EXPECT_EQ(constant.coef[0], 0);
    const TPoly derivative = poly_derivative(make_poly({1, 2, 3}, 4));
    EXPECT_EQ(coefs_of(derivative), (std::vector<extended>{2, 6}));
    EXPECT_EQ(derivative.cte, 4);
}

TEST(Poly, StorageHoldsTheDerivativeNumeratorOfOrder40)
{
    const TPoly t40 = initial_char_poly(40, 0);
    const TPoly product = poly_product(poly_derivative(t40), t40);
    EXPECT_EQ(product.degree, 79);
    // Doubling the degree-79 product to 158, or raising it to 81, must throw rather than overrun.
    EXPECT_THROW(poly_product(product, product), std::length_error);  // never a write past the storage
    EXPECT_THROW(poly_times_x(poly_times_x(product)), std::length_error);
}

TEST(Poly, SortRootsKeepsEqualKeysInOrder)
{
    TRootsOf<extended> r;
    const extended re[] = {-1, 0, -2, 0};
    const extended im[] = {0, 1, 0, -1};
    for (int i = 0; i < 4; ++i) {
        r.root_re[i + 1] = re[i];
        r.root_im[i + 1] = im[i];
    }
    // With false the roots go by imaginary part, largest first; the equal keys −1 and −2 keep
    // their order.
    sort_roots(r, 4, false);
    const extended want_re[] = {0, -1, -2, 0};
    const extended want_im[] = {1, 0, 0, -1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.root_re[i + 1], want_re[i]) << i;
        EXPECT_EQ(r.root_im[i + 1], want_im[i]) << i;
    }
    sort_roots(r, 4, true);
    EXPECT_EQ(r.root_re[1], -2);
    EXPECT_EQ(r.root_re[2], -1);
    EXPECT_EQ(r.root_im[3], 1);  // the two zero real parts keep their order
    EXPECT_EQ(r.root_im[4], -1);
}
