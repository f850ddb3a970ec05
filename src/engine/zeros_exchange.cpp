#include "engine/zeros_exchange.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/optimise.h"
#include "numeric/horner.h"
#include "numeric/real.h"
#include "numeric/wide.h"

namespace {

// Cycles allowed before the exchange on the coefficients takes over; the
// exchange on the zeros converges quadratically once it is near, in a few.
constexpr int cycles_allowed = 60;
// Halvings of a step that would leave the zeros out of order.
constexpr int halvings_allowed = 40;
// Steps of the search of one extreme between two zeros: the bracket halves at
// least every other step, so that the search ends at the rounding level of any
// width up to 320 digits (about 1070 bits) long before this.
constexpr int extreme_search_steps = 400;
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

// d/du log|K| = p/(2u) + Σ 1/(u − x_i) + Σ y_j/(1 − y_j·u), and its derivative.
template <class R>
void log_slope(const TBand<R>& band, const R& u, R& g, R& g1)
{
    g = R(band.p) / (2 * u);
    g1 = -R(band.p) / (2 * u * u);
    for (const R& x : band.own) {
        const R d = 1 / (u - x);
        g += d;
        g1 -= d * d;
    }
    for (const R& y : *band.other) {
        const R d = y / (1 - y * u);
        g += d;
        g1 += d * d;
    }
}

// The stationary point of log|K| between two of its zeros lo < hi, where the
// slope goes from +∞ to −∞: Newton's iteration kept inside a shrinking bracket,
// bisection where Newton would leave it, from `guess` when it lies inside.
template <class R>
R extreme_between(const TBand<R>& band, R lo, R hi, const R* guess)
{
    using std::fabs;
    R u = guess && *guess > lo && *guess < hi ? *guess : R((lo + hi) / 2);
    const R eps = real_epsilon<R>();
    for (int iteration = 0; iteration < extreme_search_steps; ++iteration) {
        R g, g1;
        log_slope(band, u, g, g1);
        if (g > 0)
            lo = u;
        else
            hi = u;
        R next = u - g / g1;
        if (!(next > lo && next < hi))
            next = (lo + hi) / 2;
        if (fabs(next - u) <= 4 * eps * u || !(hi - lo > 4 * eps * hi))
            return next;
        u = next;
    }
    return u;
}

// The band's extremes in u, ascending: at the origin when the polynomial has no
// zero there (p = 0), and one between each two neighbouring zeros, the origin
// counting as a zero when p > 0. Each search starts from the extreme of the
// last cycle, when there was one.
template <class R>
std::vector<R> band_extremes(const TBand<R>& band, const std::vector<R>& last)
{
    std::vector<R> u;
    if (band.own.empty())
        return u;
    auto guess = [&](std::size_t k) { return k < last.size() ? &last[k] : nullptr; };
    if (band.p == 0)
        u.push_back(R(0));
    else
        u.push_back(extreme_between(band, R(0), band.own.front(), guess(0)));
    for (std::size_t i = 1; i < band.own.size(); ++i)
        u.push_back(extreme_between(band, band.own[i - 1], band.own[i], guess(i)));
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
    TZerosExchange(TComputation<R>& c, TFilterOf<R>& f) : c_(c), f_(f)
    {
        x_ = chebyshev_zeros<R>(f.n, f.px);
        y_ = chebyshev_zeros<R>(f.n, f.py);
        std::vector<R> x = f.zeros_x, y = f.zeros_y;
        if (x.size() != x_.size() || y.size() != y_.size()) {
            x = zeros_between_extremes(f.X, f.wx, f.px);
            y = zeros_between_extremes(f.Y, f.wy, f.py);
        }
        if (x.size() == x_.size() && y.size() == y_.size() && in_order(x) && in_order(y)) {
            x_ = x;
            y_ = y;
            warm_ = true;
        }
    }

    bool run();

private:
    TBand<R> passband() const { return {f_.px, x_, &y_, &f_.fx}; }
    TBand<R> stopband() const { return {f_.py, y_, &x_, &f_.fy}; }
    bool newton_step(const std::vector<R>& ux, const std::vector<R>& uy, R& step);
    void store(const std::vector<R>& ux, const std::vector<R>& uy);

    TComputation<R>& c_;
    TFilterOf<R>& f_;
    std::vector<R> x_, y_;
    bool warm_ = false;  // started from zeros found before
};

template <class R>
bool TZerosExchange<R>::run()
{
    using std::fabs;
    using std::max;
    using std::sqrt;
    if (!targets_alternate(passband()) || !targets_alternate(stopband()))
        return false;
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
        const std::vector<R> ux = band_extremes(passband(), ux_before);
        const std::vector<R> uy = band_extremes(stopband(), uy_before);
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
        // the origin never moves while its value is still being met.
        if (move <= c_.tol.tolo && step <= c_.tol.tolo) {
            store(band_extremes(passband(), ux), band_extremes(stopband(), uy));
            return true;
        }
    }
    return false;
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
    const auto band_rows = [&](const TBand<R>& band, const std::vector<R>& extremes, int first_row,
                               int own_column, int other_column) {
        const std::vector<R>& own = band.own;
        const std::vector<R>& other = *band.other;
        for (std::size_t k = 1; k <= own.size(); ++k) {
            const R& u = extremes[k - 1];
            std::vector<R>& row = A[first_row + k - 1];
            for (std::size_t i = 1; i <= own.size(); ++i)
                row[own_column + i] = -1 / (u - own[i - 1]) + 1 / (1 - own[i - 1]);
            for (std::size_t j = 1; j <= other.size(); ++j)
                row[other_column + j] = u / (1 - other[j - 1] * u) - 1 / (1 - other[j - 1]);
            row[m + 1] = log(fabs((*band.targets)[k])) - log_magnitude(band, f_.alfa, u);
        }
    };
    band_rows(passband(), ux, 1, 0, a);
    band_rows(stopband(), uy, a + 1, a, 0);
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

template <class R>
bool optimise_on_zeros(TComputation<R>& c, TFilterOf<R>& filter)
{
    return TZerosExchange<R>(c, filter).run();
}

template bool optimise_on_zeros(TComputation<extended>&, TFilterOf<extended>&);
template bool optimise_on_zeros(TComputation<wide>&, TFilterOf<wide>&);
