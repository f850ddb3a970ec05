#include "engine/poly.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "numeric/wide.h"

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

template <class R>
void poly_push(TPolyStack<R>& s)
{
    s.acc_t = s.acc_z;
    s.acc_z = s.acc_y;
    s.acc_y = s.acc_x;
}

template <class R>
void poly_drop(TPolyStack<R>& s)
{
    s.acc_y = s.acc_z;
    s.acc_z = s.acc_t;
}

template <class R>
void poly_mul_x(TPolyStack<R>& s)
{
    TPolyOf<R>& p = s.acc_x;
    check_degree(p.degree + 1);
    for (int i = p.degree; i >= 0; --i)
        p.coef[i + 1] = p.coef[i];
    p.coef[0] = 0;
    ++p.degree;
}

template <class R>
void poly_scale(TPolyStack<R>& s, const R& k)
{
    s.acc_x.cte *= k;
}

template <class R>
void poly_add_pop(TPolyStack<R>& s)
{
    TPolyOf<R>& x = s.acc_x;
    const TPolyOf<R>& y = s.acc_y;
    const int degree = std::max(x.degree, y.degree);
    for (int i = 0; i <= degree; ++i) {
        const R xi = i <= x.degree ? x.coef[i] : R(0);
        const R yi = i <= y.degree ? y.coef[i] : R(0);
        x.coef[i] = x.cte * xi + y.cte * yi;
    }
    x.degree = degree;
    x.cte = 1;
    poly_drop(s);
}

template <class R>
void poly_sub_pop(TPolyStack<R>& s)
{
    s.acc_x.cte = -s.acc_x.cte;
    poly_add_pop(s);
}

template <class R>
void poly_mul_pop(TPolyStack<R>& s)
{
    const TPolyOf<R>& x = s.acc_x;
    const TPolyOf<R>& y = s.acc_y;
    TPolyOf<R> product;
    product.degree = x.degree + y.degree;
    check_degree(product.degree);
    product.cte = x.cte * y.cte;
    for (int i = 0; i <= x.degree; ++i)
        for (int j = 0; j <= y.degree; ++j)
            product.coef[i + j] += x.coef[i] * y.coef[j];
    s.acc_x = std::move(product);
    poly_drop(s);
}

template <class R>
void poly_derive(TPolyStack<R>& s)
{
    TPolyOf<R>& p = s.acc_x;
    if (p.degree <= 0) {
        p.degree = 0;
        p.coef[0] = 0;
        return;
    }
    for (int i = 1; i <= p.degree; ++i)
        p.coef[i - 1] = R(i) * p.coef[i];
    --p.degree;
}

template <class R>
void chebyshev(TPolyStack<R>& s, int k)
{
    s.acc_x = TPolyOf<R>{};
    s.acc_x.coef[0] = 1;
    if (k <= 0)
        return;
    poly_push(s);
    poly_mul_x(s);  // T_1 = x over T_0 = 1
    for (int j = 1; j < k; ++j) {
        poly_push(s);  // acc_y = T_j, acc_z = T_{j−1}
        poly_scale(s, R(2));
        poly_mul_x(s);  // 2x·T_j, the 2 kept in cte
        poly_push(s);
        s.acc_x = s.acc_t;  // T_{j−1}
        poly_sub_pop(s);    // 2x·T_j − T_{j−1}
    }
}

template <class R>
void poly_reverse(TPolyOf<R>& p)
{
    if (p.degree < 0)
        return;
    for (int i = 0; i <= p.degree / 2; ++i)
        std::swap(p.coef[i], p.coef[p.degree - i]);
}

template <class R>
void poly_clean(TPolyOf<R>& p, const R& toln)
{
    using std::fabs;
    R big(0);
    for (int i = 0; i <= p.degree; ++i)
        if (fabs(p.coef[i]) > big)
            big = fabs(p.coef[i]);
    const R floor = toln * big;
    for (int i = 0; i <= p.degree; ++i)
        if (fabs(p.coef[i]) < floor)
            p.coef[i] = 0;
    while (p.degree >= 0 && p.coef[p.degree] == 0)
        --p.degree;
}

template <class R>
void poly_monic(TPolyOf<R>& p, const R& toln)
{
    poly_clean(p, toln);
    if (p.degree < 0 || p.coef[p.degree] == 1)
        return;
    const R c = p.coef[p.degree];
    p.cte *= c;
    for (int i = 0; i <= p.degree; ++i)
        p.coef[i] /= c;
    p.coef[p.degree] = 1;
}

template <class R>
TPolyOf<R> initial_char_poly_of(int n, int p)
{
    TPolyStack<R> s;
    int b = n - p;
    if (n % 2 != 0)
        b = n - p + 1;
    chebyshev(s, b);
    for (int i = 0; i < n - b; ++i)
        poly_mul_x(s);
    return s.acc_x;
}

template <class R>
void sort_roots(TRootsOf<R>& r, int count, bool by_real)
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

#define ONDREL_INSTANTIATE_POLY(R)                                   \
    template void poly_push(TPolyStack<R>&);                         \
    template void poly_drop(TPolyStack<R>&);                         \
    template void poly_mul_x(TPolyStack<R>&);                        \
    template void poly_scale(TPolyStack<R>&, const R&);              \
    template void poly_add_pop(TPolyStack<R>&);                      \
    template void poly_sub_pop(TPolyStack<R>&);                      \
    template void poly_mul_pop(TPolyStack<R>&);                      \
    template void poly_derive(TPolyStack<R>&);                       \
    template void chebyshev(TPolyStack<R>&, int);                    \
    template void poly_reverse(TPolyOf<R>&);                         \
    template void poly_clean(TPolyOf<R>&, const R&);                 \
    template void poly_monic(TPolyOf<R>&, const R&);                 \
    template TPolyOf<R> initial_char_poly_of<R>(int, int);           \
    template void sort_roots(TRootsOf<R>&, int, bool);

ONDREL_INSTANTIATE_POLY(extended)
ONDREL_INSTANTIATE_POLY(wide)
