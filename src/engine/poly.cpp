#include "engine/poly.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Every operation that raises a degree checks the storage first: a write past
// the coefficients would corrupt the filter table silently.
void check_degree(int degree)
{
    if (degree > max_poly_degree)
        throw std::length_error("polynomial degree " + std::to_string(degree) +
                                " exceeds the storage of " + std::to_string(max_poly_degree));
}

}  // namespace

void poly_push(TPolyStack& s)
{
    s.acc_t = s.acc_z;
    s.acc_z = s.acc_y;
    s.acc_y = s.acc_x;
}

void poly_drop(TPolyStack& s)
{
    s.acc_y = s.acc_z;
    s.acc_z = s.acc_t;
}

void poly_mul_x(TPolyStack& s)
{
    TPoly& p = s.acc_x;
    check_degree(p.degree + 1);
    for (int i = p.degree; i >= 0; --i)
        p.coef[i + 1] = p.coef[i];
    p.coef[0] = 0;
    ++p.degree;
}

void poly_scale(TPolyStack& s, extended k)
{
    s.acc_x.cte *= k;
}

void poly_add_pop(TPolyStack& s)
{
    TPoly& x = s.acc_x;
    const TPoly& y = s.acc_y;
    const int degree = std::max(x.degree, y.degree);
    for (int i = 0; i <= degree; ++i) {
        const extended xi = i <= x.degree ? x.coef[i] : 0;
        const extended yi = i <= y.degree ? y.coef[i] : 0;
        x.coef[i] = x.cte * xi + y.cte * yi;
    }
    x.degree = degree;
    x.cte = 1;
    poly_drop(s);
}

void poly_sub_pop(TPolyStack& s)
{
    s.acc_x.cte = -s.acc_x.cte;
    poly_add_pop(s);
}

void poly_mul_pop(TPolyStack& s)
{
    const TPoly& x = s.acc_x;
    const TPoly& y = s.acc_y;
    TPoly product;
    product.degree = x.degree + y.degree;
    check_degree(product.degree);
    product.cte = x.cte * y.cte;
    for (int i = 0; i <= x.degree; ++i)
        for (int j = 0; j <= y.degree; ++j)
            product.coef[i + j] += x.coef[i] * y.coef[j];
    s.acc_x = product;
    poly_drop(s);
}

void poly_derive(TPolyStack& s)
{
    TPoly& p = s.acc_x;
    if (p.degree <= 0) {
        p.degree = 0;
        p.coef[0] = 0;
        return;
    }
    for (int i = 1; i <= p.degree; ++i)
        p.coef[i - 1] = static_cast<extended>(i) * p.coef[i];
    --p.degree;
}

void chebyshev(TPolyStack& s, int k)
{
    s.acc_x = TPoly{};
    s.acc_x.coef[0] = 1;
    if (k <= 0)
        return;
    poly_push(s);
    poly_mul_x(s);  // T_1 = x over T_0 = 1
    for (int j = 1; j < k; ++j) {
        poly_push(s);  // acc_y = T_j, acc_z = T_{j−1}
        poly_scale(s, 2);
        poly_mul_x(s);  // 2x·T_j, the 2 kept in cte
        poly_push(s);
        s.acc_x = s.acc_t;  // T_{j−1}
        poly_sub_pop(s);    // 2x·T_j − T_{j−1}
    }
}

void poly_reverse(TPoly& p)
{
    if (p.degree < 0)
        return;
    for (int i = 0; i <= p.degree / 2; ++i)
        std::swap(p.coef[i], p.coef[p.degree - i]);
}

void poly_clean(TPoly& p, extended toln)
{
    extended big = 0;
    for (int i = 0; i <= p.degree; ++i)
        big = std::max(big, std::fabs(p.coef[i]));
    for (int i = 0; i <= p.degree; ++i)
        if (std::fabs(p.coef[i]) < toln * big)
            p.coef[i] = 0;
    while (p.degree >= 0 && p.coef[p.degree] == 0)
        --p.degree;
}

void poly_monic(TPoly& p, extended toln)
{
    poly_clean(p, toln);
    if (p.degree < 0 || p.coef[p.degree] == 1)
        return;
    const extended c = p.coef[p.degree];
    p.cte *= c;
    for (int i = 0; i <= p.degree; ++i)
        p.coef[i] /= c;
    p.coef[p.degree] = 1;
}

TPoly initial_char_poly(int n, int p)
{
    TPolyStack s;
    int b = n - p;
    if (n % 2 != 0)
        b = n - p + 1;
    chebyshev(s, b);
    for (int i = 0; i < n - b; ++i)
        poly_mul_x(s);
    return s.acc_x;
}

void sort_roots(TRoots& r, int count, bool by_real)
{
    count = std::min(count, max_poly_degree);
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 1; i < count; ++i) {
            const bool out_of_order = by_real ? r.root_re[i] > r.root_re[i + 1]
                                              : r.root_im[i] < r.root_im[i + 1];
            if (out_of_order) {
                std::swap(r.root_re[i], r.root_re[i + 1]);
                std::swap(r.root_im[i], r.root_im[i + 1]);
                swapped = true;
            }
        }
    }
}

extended poly_value(const TPoly& p, extended x)
{
    extended v = 0;
    for (int i = p.degree; i >= 0; --i)
        v = v * x + p.coef[i];
    return v;
}

void poly_derivatives(const TPoly& p, extended x, extended& f, extended& f1, extended& f2)
{
    f = p.degree >= 0 ? p.coef[p.degree] : 0;
    f1 = 0;
    f2 = 0;
    for (int i = p.degree - 1; i >= 0; --i) {
        f2 = f2 * x + f1;
        f1 = f1 * x + f;
        f = f * x + p.coef[i];
    }
    f2 = 2 * f2;
}
