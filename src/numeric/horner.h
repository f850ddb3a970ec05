#pragma once
// Horner's rule, once for every real type and for real or complex points: the
// value of Σ coef[i]·x^i (the constant cte left out), its first two derivatives,
// and the scale of its rounding error. C is the coefficients' type, T the point's
// (R, or TComplexOf<R>).

#include <cmath>

#include "numeric/complex.h"
#include "numeric/poly.h"
#include "numeric/real.h"

// |x| as rounding bounds measure it: |x| for a real, |re| + |im| for a complex number.
template <class R>
R size_of(const R& x)
{
    using std::fabs;
    return fabs(x);
}
template <class R>
R size_of(const TComplexOf<R>& z)
{
    return taxicab(z);
}

// P(x). Precondition: degree ≥ −1 (−1 gives 0).
template <class C, class T>
T horner(const TPolyOf<C>& p, const T& x)
{
    if (p.degree < 0)
        return T(0);
    T f(p.coef[p.degree]);
    for (int i = p.degree - 1; i >= 0; --i)
        f = f * x + p.coef[i];
    return f;
}

// P(x) and P′(x).
template <class C, class T>
void horner(const TPolyOf<C>& p, const T& x, T& f, T& f1)
{
    f = p.degree >= 0 ? T(p.coef[p.degree]) : T(0);
    f1 = T(0);
    for (int i = p.degree - 1; i >= 0; --i) {
        f1 = f1 * x + f;
        f = f * x + p.coef[i];
    }
}

// P(x), P′(x) and P″(x).
template <class C, class T>
void horner(const TPolyOf<C>& p, const T& x, T& f, T& f1, T& f2)
{
    f = p.degree >= 0 ? T(p.coef[p.degree]) : T(0);
    f1 = T(0);
    f2 = T(0);
    for (int i = p.degree - 1; i >= 0; --i) {
        f2 = f2 * x + f1;
        f1 = f1 * x + f;
        f = f * x + p.coef[i];
    }
    f2 = f2 + f2;
}

// Σ coef[parity + 2k]·u^k: the even (parity 0) or odd (1) part of P as a
// polynomial in u = s², over half the coefficients (0 where that part is empty).
template <class C, class T>
T horner_in_square(const TPolyOf<C>& p, int parity, const T& u)
{
    int top = p.degree;
    if ((top - parity) % 2 != 0)
        --top;
    if (top < parity)
        return T(0);
    T f(p.coef[top]);
    for (int i = top - 2; i >= parity; i -= 2)
        f = f * u + p.coef[i];
    return f;
}

// Scratch values of horner_in_place, kept by a caller that evaluates many times.
template <class R>
struct THornerScratch {
    R t, u;
};

// P(z) and P′(z) of a real polynomial at a complex point, formed in place: no
// temporaries, which at a wide width are allocations.
template <class R>
void horner_in_place(const TPolyOf<R>& p, const TComplexOf<R>& z, TComplexOf<R>& f, TComplexOf<R>& f1,
                     THornerScratch<R>& scratch)
{
    f.re = p.degree >= 0 ? p.coef[p.degree] : R(0);
    f.im = 0;
    f1.re = 0;
    f1.im = 0;
    for (int i = p.degree - 1; i >= 0; --i) {
        multiply_in_place(f1, z, scratch.t, scratch.u);
        f1 += f;
        multiply_in_place(f, z, scratch.t, scratch.u);
        f.re += p.coef[i];
    }
}

// The same for complex coefficients, as a deflation leaves them.
template <class R>
void horner_in_place(const TPolyOf<TComplexOf<R>>& p, const TComplexOf<R>& z, TComplexOf<R>& f,
                     TComplexOf<R>& f1, THornerScratch<R>& scratch)
{
    if (p.degree >= 0) {
        f = p.coef[p.degree];
    } else {
        f.re = 0;
        f.im = 0;
    }
    f1.re = 0;
    f1.im = 0;
    for (int i = p.degree - 1; i >= 0; --i) {
        multiply_in_place(f1, z, scratch.t, scratch.u);
        f1 += f;
        multiply_in_place(f, z, scratch.t, scratch.u);
        f += p.coef[i];
    }
}

// size += |x| in place (|re| + |im| for a complex x), with `part` as scratch.
template <class R>
void add_size(R& size, const R& x, R& part)
{
    part = x;
    if (part < 0)
        part *= -1;
    size += part;
}
template <class R>
void add_size(R& size, const TComplexOf<R>& x, R& part)
{
    add_size(size, x.re, part);
    add_size(size, x.im, part);
}

// Σ|coef[i]|·r^i: Horner's rule at a point of size r rounds within a few
// 2·degree·eps of it (Higham, Accuracy and Stability, §5.1). Formed in place.
template <class C, class R>
R horner_bound(const TPolyOf<C>& p, const R& r)
{
    R size(0), part;
    for (int i = p.degree; i >= 0; --i) {
        size *= r;
        add_size(size, p.coef[i], part);
    }
    return size;
}

// |value| within a few roundings of a Horner evaluation of the given bound and
// degree: the point is a root to the precision of the coefficients, and no
// iteration on them can do better. An overflowed bound says nothing.
template <class R>
bool at_rounding_level(const R& value_size, const R& bound, int degree)
{
    using std::isfinite;
    return isfinite(bound) && value_size <= 8 * degree * real_epsilon<R>() * bound;
}
