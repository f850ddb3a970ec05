#include "engine/zeros_exchange.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/optimise.h"
#include "model/text_forms.h"
#include "numeric/elliptic.h"
#include "numeric/horner.h"
#include "numeric/real.h"
#include "numeric/wide.h"

namespace {

// Cycles allowed before the exchange on the coefficients takes over; the
// exchange on the zeros converges quadratically once it is near, in a few.
constexpr int cycles_allowed = 60;
// Halvings of a step that would leave the zeros out of order.
constexpr int halvings_allowed = 40;
// Bisections of a zero between two extremes: the start of the exchange needs it
// to some 1e-24 of the unit interval, not more.
constexpr int zero_bisections = 80;

// In u = w², with a = (n − px)/2 and b = (n − py)/2 free zeros:
//   K(w)  = X/Yr = (cx/cy)·w^px·Π(u − x_i) / Π(1 − y_j·u),
//   Kr(w) = Y/Xr = (cy/cx)·w^py·Π(u − y_j) / Π(1 − x_i·u),
// with cx = 1/Π(1 − x_i) and cy = 1/Π(1 − y_j), so that X(1) = Y(1) = 1. One
// band's function is the other's with the roles of x and y exchanged.
template <class R>
struct TBand {
    int p = 0;                // zeros at the origin of this band's polynomial
    std::vector<R> own;       // its other zeros, in u, ascending in (0, 1)
    const std::vector<R>* other = nullptr;  // the other polynomial's zeros
    const TExtremesOf<R>* targets = nullptr;
};

// log|alfa·K(w)| at u = w² for the band (K, or Kr with the roles exchanged): the
// logarithm of the product, one call rather than one per factor. The factors
// stay far inside the exponent range of every width, at every order.
template <class R>
R log_magnitude(const TBand<R>& band, const R& alfa, const R& u)
{
    using std::fabs;
    using std::log;
    R product = alfa;
    for (const R& x : band.own)
        product *= fabs(u - x) / (1 - x);
    for (const R& y : *band.other)
        product *= (1 - y) / fabs(1 - y * u);
    R sum = log(product);
    if (band.p > 0)  // for p = 0 the extreme at the origin would give 0·log 0
        sum += R(band.p) / 2 * log(u);
    return sum;
}

// d/du log|K| = p/(2u) + Σ 1/(u − x_i) + Σ y_j/(1 − y_j·u) and its derivative,
// formed in place: at a wide width every temporary would be an allocation.
template <class R>
struct TSlope {
    R g, g1;
    R d, e;  // scratch
};

template <class R>
void log_slope(const TBand<R>& band, const R& u, TSlope<R>& s)
{
    s.g = band.p;
    s.g /= 2;
    s.g /= u;  // p/(2u)
    s.g1 = s.g;
    s.g1 /= u;
    s.g1 *= -1;  // −p/(2u²)
    for (const R& x : band.own) {
        s.d = u;
        s.d -= x;
        s.e = 1;
        s.e /= s.d;  // 1/(u − x)
        s.g += s.e;
        s.e *= s.e;
        s.g1 -= s.e;
    }
    for (const R& y : *band.other) {
        s.d = y;
        s.d *= u;
        s.e = 1;
        s.e -= s.d;  // 1 − y·u
        s.d = y;
        s.d /= s.e;  // y/(1 − y·u)
        s.g += s.d;
        s.d *= s.d;
        s.g1 += s.d;
    }
}

// What the searches of a band's extremes did: their number and steps, for the
// record, and the largest error left by a search that reached its bound.
template <class R>
struct TSearchTally {
    int bound = extreme_search_steps_allowed;  // steps one search may take
    int searches = 0;
    int steps = 0;
    int gave_up = 0;
    R error = R(0);
};

// The extreme of |K| between two of its zeros lo < hi: the zero of K′, by
// Newton's iteration on K′ kept inside a bracket (rtsafe in Press et al.,
// Numerical Recipes, §9.4). With g = (log|K|)′, K′ = K·g and K″ = K·(g′ + g²),
// so Newton's step is g/(g′ + g²), and the sign of g tells on which side of the
// extreme a point lies: the bracket shrinks at every step. Newton on g itself
// would be thrown out of the bracket by its poles at lo and hi; K′ is smooth
// between the zeros. From `guess` when it lies inside. A search that reaches
// its bound counts in the tally with the width of its bracket.
template <class R>
R extreme_between(const TBand<R>& band, R lo, R hi, const R* guess, TSearchTally<R>& tally)
{
    using std::fabs;
    ++tally.searches;
    R u = guess && *guess > lo && *guess < hi ? *guess : R((lo + hi) / 2);
    const R eps = real_epsilon<R>();
    TSlope<R> s;
    R step = hi - lo;
    R step_before = step;
    R next;
    for (int iteration = 1; iteration <= tally.bound; ++iteration) {
        ++tally.steps;
        log_slope(band, u, s);
        if (s.g == 0)
            return u;
        if (s.g > 0)
            lo = u;
        else
            hi = u;
        step_before = step;
        next = s.g;
        next *= s.g;
        next += s.g1;
        step = s.g;
        step /= next;  // K′/K″
        next = u;
        next -= step;
        // Out of the bracket, or not converging: bisection.
        if (!(next >= lo && next <= hi) || 2 * fabs(step) > fabs(step_before)) {
            next = lo;
            next += hi;
            next /= 2;
            step = u;
            step -= next;
        }
        u = next;
        if (fabs(step) <= 4 * eps * u)
            return u;
    }
    ++tally.gave_up;
    if (hi - lo > tally.error)
        tally.error = hi - lo;
    return u;
}

// The band's extremes in u, ascending: at the origin when the polynomial has no
// zero there (p = 0), and one between each two neighbouring zeros, the origin
// counting as a zero when p > 0. Each search starts from the extreme of the
// last cycle, when there was one.
template <class R>
std::vector<R> band_extremes(const TBand<R>& band, const std::vector<R>& last, TSearchTally<R>& tally)
{
    std::vector<R> u;
    if (band.own.empty())
        return u;
    auto guess = [&](std::size_t k) { return k < last.size() ? &last[k] : nullptr; };
    if (band.p == 0)
        u.push_back(R(0));
    else
        u.push_back(extreme_between(band, R(0), band.own.front(), guess(0), tally));
    for (std::size_t i = 1; i < band.own.size(); ++i)
        u.push_back(extreme_between(band, band.own[i - 1], band.own[i], guess(i), tally));
    return u;
}

// Extreme k of the band has the sign of (−1) to the number of zeros above it:
// K(1) = 1 is positive. The targets must keep that turn, and none may be zero.
template <class R>
bool targets_alternate(const TBand<R>& band)
{
    const int a = static_cast<int>(band.own.size());
    for (int k = 1; k <= a; ++k) {
        const R& f = (*band.targets)[k];
        const bool positive = (a - k + 1) % 2 == 0;
        if (f == 0 || (f > 0) != positive)
            return false;
    }
    return true;
}

// The zeros of x^(n−b)·T_b(x), the Chebyshev start, in u: cos²((2i − 1)π/2b).
template <class R>
std::vector<R> chebyshev_zeros(int n, int p)
{
    using std::cos;
    const int b = n % 2 != 0 ? n - p + 1 : n - p;
    std::vector<R> u;
    for (int i = 1; i <= (n - p) / 2; ++i) {
        const R c = cos(R(2 * i - 1) * real_pi<R>() / (2 * b));
        u.push_back(c * c);
    }
    std::sort(u.begin(), u.end());
    return u;
}

// Zeros strictly ascending inside (0, 1).
template <class R>
bool in_order(const std::vector<R>& zeros)
{
    for (std::size_t i = 0; i < zeros.size(); ++i) {
        const R below = i > 0 ? zeros[i - 1] : R(0);
        if (!(zeros[i] > below) || !(zeros[i] < 1))
            return false;
    }
    return true;
}

// sn²(t_i·K, k) for t_i = (n − 2i + 1)/n, i = n/2 down to 1, ascending: x² at
// the zeros of the classical elliptic (Cauer) function of order n and nome q
// in its passband (edge at x = 1), as Chebyshev's cos((2i − 1)π/2n) =
// sin(t_i·π/2) with the sine turned into sn; the classical function has one
// zero more at the origin for an odd order.
template <class R>
std::vector<R> elliptic_sn_squares(int n, const R& q)
{
    std::vector<R> squares;
    for (int i = n / 2; i >= 1; --i) {
        const R sn = jacobi_sn_of_fraction(R(R(n - 2 * i + 1) / n), q);
        squares.push_back(sn * sn);
    }
    return squares;
}

// Its zeros in u in the exchange's frame (band edges at √k and 1/√k), u = k·sn².
// With p zeros at the origin, more than the classical function's, the
// p − n mod 2 nearest it go there: the rest is the start (for p = n mod 2 in
// both bands, ripples of equal size and k from the degree equation, the optimum
// itself; for others a start nearer their optimum than Chebyshev's). Empty
// where they are not in order.
template <class R>
std::vector<R> elliptic_zeros(int n, int p, const R& k, const std::vector<R>& sn_squares)
{
    const std::size_t moved = static_cast<std::size_t>((p - n % 2) / 2);
    if (p < n % 2 || moved > sn_squares.size())
        return {};
    std::vector<R> u;
    for (std::size_t i = moved; i < sn_squares.size(); ++i)
        u.push_back(k * sn_squares[i]);
    return in_order(u) ? u : std::vector<R>{};
}

// The even-order elliptic function with two transmission zeros at infinity
// (p = 0 in the passband, 2 in the stopband), made from the classical one R of
// the order and modulus in X = x² (passband edge 1, zeros sn²((2i − 1)K/n),
// poles 1/(k²·sn²)) by the real Möbius map g(X) = X·(P − 1)/(P − X), which keeps
// 0 and the passband edge 1 and takes its largest pole P to infinity: R∘g⁻¹
// keeps every ripple of the passband and those of the stopband below P, with
// one finite pole fewer, and is the optimum of its kind (one cycle). In the
// exchange's frame, whose unit is where |R| = alfa (X = 1/k for R, g(1/k)
// after the map), u = g(X)/g(1/k) for the zeros of X, and y = g(1/k)/g(X) for
// the poles. Nothing is changed where that does not give them in order.
template <class R>
void two_zeros_at_infinity(const R& k, const std::vector<R>& sn_squares, std::vector<R>& x, std::vector<R>& y)
{
    if (sn_squares.empty())
        return;
    const R largest_pole = 1 / (k * k * sn_squares.front());
    const auto g = [&largest_pole](const R& X) { return X * (largest_pole - 1) / (largest_pole - X); };
    const R unit = g(R(1 / k));
    std::vector<R> zeros, poles;
    for (const R& s2 : sn_squares)
        zeros.push_back(g(s2) / unit);
    for (std::size_t j = 1; j < sn_squares.size(); ++j)
        poles.push_back(unit / g(R(1 / (k * k * sn_squares[j]))));
    std::sort(poles.begin(), poles.end());
    if (in_order(zeros) && in_order(poles)) {
        x = zeros;
        y = poles;
    }
}

// The polynomial w^p·Π(w² − x_i)/Π(1 − x_i) of degree n, expanded: its value at 1 is 1.
template <class R>
TPolyOf<R> expanded(int n, int p, const std::vector<R>& zeros)
{
    TPolyOf<R> P;
    P.degree = p;
    P.coef[p] = 1;
    for (const R& x : zeros) {
        // Times (w² − x): the coefficients move up two places.
        for (int i = P.degree + 2; i >= 0; --i) {
            const R up = i >= 2 ? P.coef[i - 2] : R(0);
            const R here = i <= P.degree ? P.coef[i] : R(0);
            P.coef[i] = up - x * here;
        }
        P.degree += 2;
    }
    R scale(1);
    for (const R& x : zeros)
        scale *= 1 - x;
    for (int i = 0; i <= P.degree; ++i)
        P.coef[i] /= scale;
    P.degree = n;
    P.cte = 1;
    return P;
}

// The zeros in u of a polynomial of a last computation, one between each two of
// its extremes and the last between the last extreme and 1, where it changes
// sign: by bisection on its coefficients, enough to start from. Nothing when the
// extremes are not those of a computation or a sign does not change.
template <class R>
std::vector<R> zeros_between_extremes(const TPolyOf<R>& P, const TExtremesOf<R>& freqs, int p)
{
    using std::sqrt;
    const int a = (P.degree - p) / 2;
    std::vector<R> bounds;
    for (int k = 1; k <= a; ++k)
        bounds.push_back(freqs[k] * freqs[k]);
    bounds.push_back(R(1));
    if (a < 1 || !in_order(std::vector<R>(bounds.begin() + (p == 0 ? 1 : 0), bounds.end() - 1)) ||
        (p == 0 && bounds[0] != 0))
        return {};
    auto value = [&](const R& u) { return horner(P, R(sqrt(u))); };
    std::vector<R> zeros;
    for (int k = 0; k < a; ++k) {
        R lo = bounds[k], hi = bounds[k + 1];
        R f_lo = value(lo);
        if (!(lo < hi) || (f_lo > 0) == (value(hi) > 0))
            return {};
        for (int halving = 0; halving < zero_bisections; ++halving) {
            const R mid = (lo + hi) / 2;
            const R f_mid = value(mid);
            if ((f_mid > 0) == (f_lo > 0)) {
                lo = mid;
                f_lo = f_mid;
            } else {
                hi = mid;
            }
        }
        zeros.push_back((lo + hi) / 2);
    }
    return zeros;
}

// The extremes 1..count in u.
template <class R>
std::vector<R> squared_extremes(const TExtremesOf<R>& w, int count)
{
    std::vector<R> u;
    for (int k = 1; k <= count && k <= max_extremes; ++k)
        u.push_back(w[k] * w[k]);
    return u;
}

// The exchange on the zeros of one filter.
template <class R>
class TZerosExchange {
public:
    // From the zeros a narrower width left, or those of the polynomials of a
    // last computation, when they are in order; or else from the Chebyshev start.
    TZerosExchange(TComputation<R>& c, TFilterOf<R>& f, bool elliptic) : c_(c), f_(f)
    {
        // Where one band has no free zeros (Chebyshev and its inverse) its
        // Chebyshev start is the optimum already. The modulus by the degree
        // equation: its nome is the n-th root of that of 1/alfa², the
        // stopband's bound over the passband's (A&S 16.38).
        using std::pow;
        const std::size_t a = static_cast<std::size_t>(std::max((f.n - f.px) / 2, 0));
        const std::size_t b = static_cast<std::size_t>(std::max((f.n - f.py) / 2, 0));
        if (elliptic && a > 0 && b > 0 && f.alfa > 1) {
            const R q = pow(nome(R(1 / (f.alfa * f.alfa))), R(1) / f.n);
            R k, kc;
            modulus_from_nome(q, k, kc);
            const std::vector<R> sn_squares = elliptic_sn_squares(f.n, q);
            std::vector<R> x = elliptic_zeros(f.n, f.px, k, sn_squares), y = elliptic_zeros(f.n, f.py, k, sn_squares);
            if (f.n % 2 == 0 && f.px == 0 && f.py == 2)
                two_zeros_at_infinity(k, sn_squares, x, y);
            if (x.size() == a && y.size() == b) {
                x_ = x;
                y_ = y;
                elliptic_ = true;
            }
        }
        if (!elliptic_) {
            x_ = chebyshev_zeros<R>(f.n, f.px);
            y_ = chebyshev_zeros<R>(f.n, f.py);
        }
        std::vector<R> x = f.zeros_x, y = f.zeros_y;
        if (x.size() != x_.size() || y.size() != y_.size()) {
            x = zeros_between_extremes(f.X, f.wx, f.px);
            y = zeros_between_extremes(f.Y, f.wy, f.py);
        }
        if (x.size() == x_.size() && y.size() == y_.size() && in_order(x) && in_order(y)) {
            x_ = x;
            y_ = y;
            warm_ = true;
            elliptic_ = false;
        }
    }

    bool run();
    bool started_elliptic() const { return elliptic_; }

private:
    TBand<R> passband() const { return {f_.px, x_, &y_, &f_.fx}; }
    TBand<R> stopband() const { return {f_.py, y_, &x_, &f_.fy}; }
    bool newton_step(const std::vector<R>& ux, const std::vector<R>& uy, R& step);
    void store(const std::vector<R>& ux, const std::vector<R>& uy);
    void record_searches(bool told = true);

    TSearchTally<R> tally_;

    TComputation<R>& c_;
    TFilterOf<R>& f_;
    std::vector<R> x_, y_;
    bool warm_ = false;      // started from zeros found before
    bool elliptic_ = false;  // started from the elliptic function's zeros
};

template <class R>
bool TZerosExchange<R>::run()
{
    using std::fabs;
    using std::max;
    using std::sqrt;
    if (!targets_alternate(passband()) || !targets_alternate(stopband()))
        return false;
    tally_.bound = c_.extreme_search_bound;
    // From zeros found before, their extremes are where the searches start.
    std::vector<R> ux_before, uy_before;
    if (warm_) {
        ux_before = squared_extremes(f_.wx, extreme_count(f_.n, f_.px));
        uy_before = squared_extremes(f_.wy, extreme_count(f_.n, f_.py));
    }
    for (int cycle = 1; cycle <= cycles_allowed; ++cycle) {
        if (c_.ui.keep_alive()) {
            c_.interrupted = true;
            return true;
        }
        ++c_.exchange_cycles;
        const std::vector<R> ux = band_extremes(passband(), ux_before, tally_);
        const std::vector<R> uy = band_extremes(stopband(), uy_before, tally_);
        R move(cycle == 1 ? 1 : 0);
        for (std::size_t k = 0; k < ux.size() && cycle > 1; ++k)
            move = max(move, R(fabs(sqrt(ux[k]) - sqrt(ux_before[k]))));
        for (std::size_t k = 0; k < uy.size() && cycle > 1; ++k)
            move = max(move, R(fabs(sqrt(uy[k]) - sqrt(uy_before[k]))));
        R step(0);
        if (!newton_step(ux, uy, step))
            return false;
        ux_before = ux;
        uy_before = uy;
        // The extremes have settled, and so have the zeros: an extreme held at
        // the origin never moves while its value is still being met. The first
        // cycle has no move to judge by: a step down to the rounding of the
        // zeros (in (0, 1)) says that the start was the optimum itself (the
        // classical Cauer filter's elliptic zeros).
        const bool settled = move <= c_.tol.tolo || (cycle == 1 && step <= 16 * real_epsilon<R>());
        if (settled && step <= c_.tol.tolo) {
            store(band_extremes(passband(), ux, tally_), band_extremes(stopband(), uy, tally_));
            record_searches();
            return true;
        }
    }
    record_searches(!elliptic_);
    return false;
}

// The searches' steps go to the record; one that gave up is told, with the
// width of the bracket it was left with, unless the run failed from the
// elliptic start: the exchange runs again from Chebyshev's zeros, and a warning
// from the attempt it drops would stay on a filter that came out right.
template <class R>
void TZerosExchange<R>::record_searches(bool told)
{
    c_.extreme_searches += tally_.searches;
    c_.extreme_search_steps += tally_.steps;
    if (tally_.gave_up == 0 || !told)
        return;
    c_.ui.log_line("* Problemas de convergência na busca de " + fmt_int(tally_.gave_up) +
                   (tally_.gave_up == 1 ? " extremo" : " extremos"));
    c_.ui.log_line("  Erro atual: " + fmt_real(10, -1, to_extended(tally_.error)));
}

// Newton's step on log|alfa·K| = log|fx| at the passband extremes and
// log|alfa·Kr| = log|fy| at the stopband ones, the extremes held: they are
// stationary points, so their own moves enter only to the second order. The
// step is shortened while it would put the zeros out of order; `step` is the
// largest change of a zero the full step asked for.
template <class R>
bool TZerosExchange<R>::newton_step(const std::vector<R>& ux, const std::vector<R>& uy, R& step)
{
    using std::fabs;
    using std::log;
    const int a = static_cast<int>(x_.size());
    const int b = static_cast<int>(y_.size());
    const int m = a + b;
    if (m == 0)
        return true;
    TSystemOf<R> A = make_system<R>(m);
    // The rows of one band: at each of its extremes u, the derivatives of
    // log|alfa·K(u)| by its own zeros (columns own_column + 1..) and by the
    // other band's (other_column + 1..), and the distance to the target.
    // 1/(1 − x) of each zero, the same in every row.
    const auto reciprocals = [](const std::vector<R>& zeros) {
        std::vector<R> r;
        for (const R& x : zeros)
            r.push_back(1 / (1 - x));
        return r;
    };
    const std::vector<R> at_one_x = reciprocals(x_), at_one_y = reciprocals(y_);
    const auto band_rows = [&](const TBand<R>& band, const std::vector<R>& extremes, int first_row,
                               int own_column, int other_column, const std::vector<R>& own_at_one,
                               const std::vector<R>& other_at_one) {
        const std::vector<R>& own = band.own;
        const std::vector<R>& other = *band.other;
        for (std::size_t k = 1; k <= own.size(); ++k) {
            const R& u = extremes[k - 1];
            std::vector<R>& row = A[first_row + k - 1];
            for (std::size_t i = 1; i <= own.size(); ++i)
                row[own_column + i] = -1 / (u - own[i - 1]) + own_at_one[i - 1];
            for (std::size_t j = 1; j <= other.size(); ++j)
                row[other_column + j] = u / (1 - other[j - 1] * u) - other_at_one[j - 1];
            row[m + 1] = log(fabs((*band.targets)[k])) - log_magnitude(band, f_.alfa, u);
        }
    };
    band_rows(passband(), ux, 1, 0, a, at_one_x, at_one_y);
    band_rows(stopband(), uy, a + 1, a, 0, at_one_y, at_one_x);
    if (!eliminate(A, m, c_.tol.tolp))
        return false;
    step = 0;
    for (int i = 1; i <= m; ++i)
        if (fabs(A[i][m + 1]) > step)
            step = fabs(A[i][m + 1]);
    R lambda(1);
    for (int halving = 0; halving <= halvings_allowed; ++halving) {
        std::vector<R> x = x_, y = y_;
        for (int i = 1; i <= a; ++i)
            x[i - 1] += lambda * A[i][m + 1];
        for (int j = 1; j <= b; ++j)
            y[j - 1] += lambda * A[a + j][m + 1];
        if (in_order(x) && in_order(y)) {
            x_ = x;
            y_ = y;
            return true;
        }
        lambda /= 2;
    }
    return false;
}

template <class R>
void TZerosExchange<R>::store(const std::vector<R>& ux, const std::vector<R>& uy)
{
    using std::sqrt;
    f_.X = expanded(f_.n, f_.px, x_);
    f_.Y = expanded(f_.n, f_.py, y_);
    f_.zeros_x = x_;
    f_.zeros_y = y_;
    for (std::size_t k = 0; k < ux.size(); ++k)
        f_.wx[k + 1] = sqrt(ux[k]);
    for (std::size_t k = 0; k < uy.size(); ++k)
        f_.wy[k + 1] = sqrt(uy[k]);
}

}  // namespace

// From the elliptic function's zeros, and where the exchange fails from there,
// from Chebyshev's as before.
template <class R>
bool optimise_on_zeros(TComputation<R>& c, TFilterOf<R>& filter)
{
    TZerosExchange<R> exchange(c, filter, true);
    if (exchange.run())
        return true;
    if (!exchange.started_elliptic() || c.interrupted || !c.widen_reason.empty())
        return false;
    return TZerosExchange<R>(c, filter, false).run();
}

template bool optimise_on_zeros(TComputation<extended>&, TFilterOf<extended>&);
template bool optimise_on_zeros(TComputation<wide>&, TFilterOf<wide>&);

namespace {

// Bisections of a band edge in u: to the rounding of extended and beyond.
constexpr int edge_bisections = 80;

// The u in (lo, 1) where log|alfa·K| crosses 0, rising: the band's edge. At the
// band's last extreme |alfa·K| is at most 1 and at u = 1 it is alfa ≥ 1.
// With `above`, the bracket's upper end after that many halvings, a bound.
template <class R>
R band_edge_in_u(const TBand<R>& band, const R& alfa, R lo, int halvings = edge_bisections, bool above = false)
{
    R hi(1);
    for (int halving = 0; halving < halvings; ++halving) {
        const R mid = (lo + hi) / 2;
        if (log_magnitude(band, alfa, mid) < 0)
            lo = mid;
        else
            hi = mid;
    }
    return above ? hi : R((lo + hi) / 2);
}

// The transition band from edges bisected `halvings` times, a lower bound of
// it with `above`; 0 where the zeros do not describe the bands.
template <class R>
R transition_from_edges(const TFilterOf<R>& f, int halvings, bool above)
{
    using std::sqrt;
    const std::size_t a = static_cast<std::size_t>((f.n - f.px) / 2);
    const std::size_t b = static_cast<std::size_t>((f.n - f.py) / 2);
    if (f.zeros_x.size() != a || f.zeros_y.size() != b || !in_order(f.zeros_x) || !in_order(f.zeros_y) ||
        !(f.alfa > 1))
        return R(0);
    const TBand<R> passband{f.px, f.zeros_x, &f.zeros_y, &f.fx};
    const TBand<R> stopband{f.py, f.zeros_y, &f.zeros_x, &f.fy};
    // Above the last zero of each band |alfa·K| stays below 1 up to its edge.
    const R up = band_edge_in_u(passband, f.alfa, a > 0 ? f.zeros_x.back() : R(0), halvings, above);
    const R uq = band_edge_in_u(stopband, f.alfa, b > 0 ? f.zeros_y.back() : R(0), halvings, above);
    return 1 / sqrt(up * uq) - 1;
}

// Halvings of each edge's bracket that bound the band well enough for any
// limit on its digits short of the narrowest filters.
constexpr int bound_bisections = 16;

}  // namespace

template <class R>
R transition_width(const TFilterOf<R>& f)
{
    return transition_from_edges(f, edge_bisections, false);
}

template <class R>
bool transition_costs_at_most(const TFilterOf<R>& f, extended digits)
{
    const R bound = transition_from_edges(f, bound_bisections, true);
    if (bound > 0 && digits_lost(f.n, to_extended(bound)) <= digits)
        return true;
    return digits_lost(f.n, to_extended(transition_width(f))) <= digits;
}

template extended transition_width(const TFilterOf<extended>&);
template wide transition_width(const TFilterOf<wide>&);
template bool transition_costs_at_most(const TFilterOf<extended>&, extended);
