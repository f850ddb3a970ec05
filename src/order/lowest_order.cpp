#include "order/lowest_order.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <tuple>

#include "engine/computation.h"
#include "engine/optimise.h"
#include "engine/poly.h"
#include "engine/transfer.h"
#include "model/filter.h"
#include "model/text_forms.h"
#include "numeric/elliptic.h"
#include "numeric/wide.h"
#include "specs/extremes.h"

namespace {

const extended ln10 = std::numbers::ln10_v<extended>;
const extended pi = std::numbers::pi_v<extended>;

// x = ln(10^(A/10) − 1): the attenuations enter every formula through it; formed
// without 10^(A/10) itself, which would overflow long before x does.
extended log_excess(extended A)
{
    const extended a = A * ln10 / 10;
    return a > 1 ? a + std::log1p(-std::exp(-a)) : std::log(std::expm1(a));
}

// A = 10·log10(1 + e^x), the inverse of log_excess.
extended decibels_of_log_excess(extended x)
{
    const extended ln_1p = x > 0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x));
    return 10 * ln_1p / ln10;
}

// acosh(1 + d), exact for small d where 1 + d would lose d's digits.
extended acosh_1p(extended d)
{
    return std::log1p(d + std::sqrt(d * (2 + d)));
}

// acosh(e^y) for y ≥ 0: ln(L + √(L² − 1)) = y + ln(1 + √(1 − L⁻²)).
extended acosh_of_log(extended y)
{
    if (y < 0.5L)
        return acosh_1p(std::expm1(y));
    return y + std::log1p(std::sqrt(-std::expm1(-2 * y)));
}

// ln cosh(t) for t ≥ 0, without overflow: t + ln(1 + e^(−2t)) − ln 2.
extended log_cosh(extended t)
{
    return t + std::log1p(std::exp(-2 * t)) - std::numbers::ln2_v<extended>;
}

// The quantities of a mask every closed form uses.
struct TMaskTerms {
    extended x_max = 0, x_min = 0;  // log_excess of Amax and Amin
    extended ln_L = 0;              // L = 1/k1 = √((10^(Amin/10) − 1)/(10^(Amax/10) − 1))
    extended ln_ratio = 0;          // ln(Fs/Fp)
    extended d = 0;                 // Fs/Fp − 1, from the difference of the edges
    extended k = 0, kc = 0;         // k = Fp/Fs and k′ = √(1 − k²)
};

TMaskTerms mask_terms(const TMask& m)
{
    TMaskTerms t;
    t.x_max = log_excess(m.Amax);
    t.x_min = log_excess(m.Amin);
    t.ln_L = (t.x_min - t.x_max) / 2;
    t.d = (m.Fs - m.Fp) / m.Fp;
    t.ln_ratio = std::log1p(t.d);
    t.k = m.Fp / m.Fs;
    t.kc = std::sqrt((m.Fs - m.Fp) * (m.Fs + m.Fp)) / m.Fs;
    return t;
}

// ln q = −π·K′(k)/K(k), the logarithm of the nome of the modulus k (k′ its complement).
extended log_nome(extended k, extended kc)
{
    return -pi * elliptic_k_from_complement(k) / elliptic_k_from_complement(kc);
}

// ln θ2(q)/θ3(q) from ln q ≤ −π (q ≤ e^−π: the series fall at least as q^m).
extended log_theta_ratio(extended lq)
{
    extended s2 = 1, s3 = 1;  // Σ q^(m(m+1)) from m = 0; 1 + 2Σ q^(m²) from m = 1
    for (int m = 1; m <= 100; ++m) {
        const extended t2 = std::exp(lq * m * (m + 1));
        const extended t3 = std::exp(lq * m * m);
        s2 += t2;
        s3 += 2 * t3;
        if (t3 < std::numeric_limits<extended>::epsilon() * s3)
            break;
    }
    return std::numbers::ln2_v<extended> + lq / 4 + std::log(s2) - std::log(s3);
}

struct TModulus {
    extended ln_k = 0;  // ln k
    extended kc = 0;    // k′
};

// The modulus of the nome e^lq (Jacobi: k = θ2²/θ3²). For q above e^−π the
// complementary nome, e^(π²/ln q), is below it and gives k′ with every digit.
TModulus modulus_of_log_nome(extended lq)
{
    TModulus m;
    if (lq <= -pi) {
        m.ln_k = 2 * log_theta_ratio(lq);
        m.kc = std::sqrt(-std::expm1(2 * m.ln_k));
    } else {
        m.kc = std::exp(2 * log_theta_ratio(pi * pi / lq));
        m.ln_k = std::log1p(-m.kc * m.kc) / 2;
    }
    return m;
}

// k1 and k1′ of the mask: k1 = e^(−ln L), k1′ = √(1 − k1²).
extended k1_of(const TMaskTerms& t)
{
    return std::exp(-t.ln_L);
}
extended k1c_of(const TMaskTerms& t)
{
    return std::sqrt(-std::expm1(-2 * t.ln_L));
}

// Edges and the discrimination reached at Fs (as log_excess of the Amin reached,
// Amax kept at Fp) of the classical families at order n.
extended butterworth_edge(const TMask& m, const TMaskTerms& t, int n)
{
    return m.Fp * std::exp(t.ln_L / n);
}
extended butterworth_reach(const TMaskTerms& t, int n)
{
    return t.x_max + 2 * n * t.ln_ratio;
}
extended chebyshev_edge(const TMask& m, const TMaskTerms& t, int n)
{
    return m.Fp * std::cosh(acosh_of_log(t.ln_L) / n);
}
// T_n(Fs/Fp)² times 10^(Amax/10) − 1.
extended chebyshev_reach(const TMaskTerms& t, int n)
{
    return t.x_max + 2 * log_cosh(n * acosh_1p(t.d));
}
// The degree equation ln q = ln q1 / n gives the selectivity k of order n.
extended cauer_edge(const TMask& m, const TMaskTerms& t, int n)
{
    const TModulus k = modulus_of_log_nome(log_nome(k1_of(t), k1c_of(t)) / n);
    return m.Fp * std::exp(-k.ln_k);
}
// ... and ln q1 = n·ln q the discrimination k1 at the mask's k.
extended cauer_reach(const TMaskTerms& t, int n)
{
    const TModulus k1 = modulus_of_log_nome(n * log_nome(t.k, t.kc));
    return t.x_max - 2 * k1.ln_k;
}

// ---- Filters computed with the engine ----

// The highest order whose edges are computed in extended first.
constexpr int highest_extended_order = 20;

// Nobody to ask: whatever asks to be interrupted is, numbers stay as proposed,
// and a "* " line counts as trouble that more digits may cure.
class TQuietUI final : public TUserInterface {
public:
    bool ask_yes_no(const std::string&) override { return true; }
    void ask_int(const std::string&, std::int32_t&) override {}
    void ask_real(const std::string&, extended&) override {}
    std::optional<std::string> choose_open_file() override { return std::nullopt; }
    std::optional<std::string> choose_save_file(TSaveFilter) override { return std::nullopt; }
    void show_error(const std::string&) override {}
    int warnings = 0;

protected:
    void write_log_line(const std::string& text) override
    {
        if (text.rfind("* ", 0) == 0)
            ++warnings;
    }
};

// The edge w where alfa·A(w) = Br(w), by the engine's own passband-edge search.
template <class R>
R edge_of(TComputation<R>& c, const TPolyOf<R>& A, const TPolyOf<R>& B, const R& alfa)
{
    TPolyOf<R> alfa_A = A;
    alfa_A.cte *= alfa;
    TPolyOf<R> Br = B;
    poly_reverse(Br);
    poly_clean(Br, c.tol.toln);
    return normalise_band_edge(c, alfa_A, Br);
}

template <class R>
extended selectivity_at_width(const TParams& params, const TFilter& f, bool wide_pass)
{
    TParams own = params;  // nothing here changes the caller's tolerances
    TQuietUI ui;
    TComputation<R> c(own, ui, true, wide_pass);
    TFilterOf<R> work = working_filter<R>(f);
    optimise_filter(c, work);
    if (c.interrupted || ui.warnings > 0)
        return 0;
    const R wp = edge_of(c, work.X, work.Y, work.alfa);
    const R wq = edge_of(c, work.Y, work.X, work.alfa);
    if (c.interrupted || ui.warnings > 0 || !(wp > 0) || !(wq > 0))
        return 0;
    return to_extended(R(1 / (wp * wq)));
}

}  // namespace

extended computed_selectivity(const TParams& params, int n, int px, int py, extended Amax,
                              extended Amin, extended at_least)
{
    TFilter f;
    f.n = n;
    f.px = px;
    f.py = py;
    f.Amax = Amax;
    f.Amin = Amin;
    set_up_filter(f);
    init_extremes(n, px, f.fx);
    init_extremes(n, py, f.fy);
    init_extreme_freqs(n, px, f.wx);
    init_extreme_freqs(n, py, f.wy);
    // No filter of order n is more selective than the Cauer: a value below it
    // (or below 1) is the rounding of a width too narrow for this filter. Above
    // order 20 extended is not trusted at all: selective filters of orders 26
    // to 28 at 140 dB came out too selective, yet less than the Cauer.
    const extended lowest = std::max(extended{1}, at_least * (1 - 1E-12L));
    if (n <= highest_extended_order)
        if (const extended s = selectivity_at_width<extended>(params, f, false); s > lowest)
            return s;
    for (const int digits : wider_widths) {
        const TWidthScope width(digits);
        if (const extended s = selectivity_at_width<wide>(params, f, true); s > lowest)
            return s;
    }
    return 0;
}

TExactOrders exact_orders(const TMask& mask)
{
    const TMaskTerms t = mask_terms(mask);
    TExactOrders e;
    e.butterworth = t.ln_L / t.ln_ratio;
    e.chebyshev = acosh_of_log(t.ln_L) / acosh_1p(t.d);
    e.cauer = log_nome(k1_of(t), k1c_of(t)) / log_nome(t.k, t.kc);
    return e;
}

int lowest_integer_order(extended exact)
{
    if (!(exact <= max_order))  // also NaN
        return 0;
    return std::max(1, static_cast<int>(std::ceil(exact)));
}

std::string TFamilyOrder::name() const
{
    switch (kind) {
    case TFamilyKind::butterworth: return "butterworth";
    case TFamilyKind::chebyshev: return "chebyshev";
    case TFamilyKind::inverse_chebyshev: return "inverse-chebyshev";
    case TFamilyKind::cauer: return "cauer";
    case TFamilyKind::inverse_chebyshev_ladder: return "inverse-chebyshev-ladder";
    case TFamilyKind::cauer_ladder: return "cauer-ladder";
    case TFamilyKind::intermediate: break;
    }
    return "intermediate-" + fmt_int(extra_origin) + "-" + fmt_int(extra_infinity);
}

bool family_counts(const TFamilyOrder& family, int n, int& px, int& py)
{
    const int pmin = n % 2;
    const int ladder_pymin = n % 2 == 1 ? 1 : 2;
    switch (family.kind) {
    case TFamilyKind::butterworth: px = n, py = n; break;
    case TFamilyKind::chebyshev: px = pmin, py = n; break;
    case TFamilyKind::inverse_chebyshev: px = n, py = pmin; break;
    case TFamilyKind::cauer: px = pmin, py = pmin; break;
    case TFamilyKind::inverse_chebyshev_ladder: px = n, py = ladder_pymin; break;
    case TFamilyKind::cauer_ladder: px = pmin, py = ladder_pymin; break;
    case TFamilyKind::intermediate:
        px = pmin + 2 * family.extra_origin;
        py = ladder_pymin + 2 * family.extra_infinity;
        break;
    }
    return n >= 1 && n <= max_order && px <= n && py <= n;
}

namespace {

// One mask's search: the filters computed so far, shared by the families (the
// Cauer ladder and the intermediate family 0-0 are the same filters).
class TOrderSearch {
public:
    TOrderSearch(const TMask& mask, const TParams& params)
        : mask_(mask), params_(params), t_(mask_terms(mask)), ratio_(mask.Fs / mask.Fp),
          cauer_bound_(lowest_integer_order(exact_orders(mask).cauer))
    {
    }

    void classical(TFamilyOrder& f, int order);
    void ladder_form(TFamilyOrder& f, const TFamilyOrder& classical_form);
    void intermediate(TFamilyOrder& f, int guess);

private:
    // ws/wp of (n, px, py) with the mask's Amax and an Amin of log_excess x.
    extended selectivity(TFamilyOrder& f, int n, int px, int py, extended x);
    bool meets(TFamilyOrder& f, int n);
    void settle(TFamilyOrder& f, int n);
    void closed_form_details(TFamilyOrder& f, TFamilyKind kind);
    extended reach_computed(TFamilyOrder& f);

    const TMask mask_;
    const TParams params_;
    const TMaskTerms t_;
    const extended ratio_;
    const int cauer_bound_;  // no approximation of a lower order meets the mask
    std::map<std::tuple<int, int, int, extended>, extended> computed_;
};

extended TOrderSearch::selectivity(TFamilyOrder& f, int n, int px, int py, extended x)
{
    const auto key = std::make_tuple(n, px, py, x);
    const auto found = computed_.find(key);
    if (found != computed_.end())
        return found->second;
    const extended Amin = x == t_.x_min ? mask_.Amin : decibels_of_log_excess(x);
    TMaskTerms at_x = t_;
    at_x.x_min = x;
    at_x.ln_L = (x - t_.x_max) / 2;
    const extended cauer = cauer_edge(mask_, at_x, n) / mask_.Fp;
    const extended s = computed_selectivity(params_, n, px, py, mask_.Amax, Amin, cauer);
    ++f.computed;
    if (s == 0 && f.trouble.empty())
        f.trouble = "cálculo falhou na ordem " + fmt_int(n);
    computed_[key] = s;
    return s;
}

bool TOrderSearch::meets(TFamilyOrder& f, int n)
{
    int px = 0, py = 0;
    if (n < cauer_bound_ || !family_counts(f, n, px, py))
        return false;
    const extended s = selectivity(f, n, px, py, t_.x_min);
    return s > 0 && s <= ratio_;
}

void TOrderSearch::closed_form_details(TFamilyOrder& f, TFamilyKind kind)
{
    const int n = f.order;
    extended reach = 0;
    switch (kind) {
    case TFamilyKind::butterworth:
        f.edge = butterworth_edge(mask_, t_, n);
        reach = butterworth_reach(t_, n);
        break;
    case TFamilyKind::chebyshev:
    case TFamilyKind::inverse_chebyshev:
        f.edge = chebyshev_edge(mask_, t_, n);
        reach = chebyshev_reach(t_, n);
        break;
    default:
        f.edge = cauer_edge(mask_, t_, n);
        reach = cauer_reach(t_, n);
        break;
    }
    f.margin = decibels_of_log_excess(reach) - mask_.Amin;
}

void TOrderSearch::classical(TFamilyOrder& f, int order)
{
    f.order = order;
    if (order == 0)
        return;
    family_counts(f, order, f.px, f.py);
    closed_form_details(f, f.kind);
}

// The log_excess of the Amin that the family's filter of order f.order reaches
// at Fs with Amax at Fp: where its computed selectivity equals Fs/Fp. False
// position (Illinois) on ln(ws/wp) against x, bracketed from the mask's Amin,
// which the order meets, and stepped by the Cauer's change for a first guess.
extended TOrderSearch::reach_computed(TFamilyOrder& f)
{
    const int n = f.order;
    auto g = [&](extended x) {
        const extended s = selectivity(f, n, f.px, f.py, x);
        return s > 0 ? std::log(s) - t_.ln_ratio : std::numeric_limits<extended>::quiet_NaN();
    };
    extended lo = t_.x_min;
    extended g_lo = g(lo);
    if (!(g_lo < 0))
        return lo;
    // The Cauer of this order gains this much discrimination from the family's
    // selectivity to the mask's: a step of the right size.
    const extended s0 = std::exp(g_lo + t_.ln_ratio);
    TMaskTerms at_s0 = t_;
    at_s0.k = 1 / s0;
    at_s0.kc = std::sqrt((s0 - 1) * (s0 + 1)) / s0;
    extended step = std::max(cauer_reach(t_, n) - cauer_reach(at_s0, n), extended{1E-3L});
    const int evaluations = 16;
    int used = 1;
    extended hi = lo + step, g_hi = g(hi);
    ++used;
    while (g_hi < 0 && used < evaluations) {
        lo = hi, g_lo = g_hi;
        step *= 2;
        hi = lo + step;
        g_hi = g(hi);
        ++used;
    }
    if (!(g_hi >= 0))
        return lo;  // the best bound found: the margin reported is not above the truth
    int kept = 0;  // Illinois: the end kept twice running has its value halved
    while (used < evaluations && hi - lo > 1E-7L) {
        const extended x = (lo * g_hi - hi * g_lo) / (g_hi - g_lo);
        const extended gx = g(x);
        ++used;
        if (!(gx == gx))
            break;
        if (std::fabs(gx) < 1E-12L)
            return x;
        if (gx < 0) {
            lo = x, g_lo = gx;
            if (kept == 1)
                g_hi /= 2;
            kept = 1;
        } else {
            hi = x, g_hi = gx;
            if (kept == -1)
                g_lo /= 2;
            kept = -1;
        }
    }
    return lo;
}

void TOrderSearch::settle(TFamilyOrder& f, int n)
{
    f.order = n;
    if (n == 0)
        return;
    family_counts(f, n, f.px, f.py);
    // Where the filter is a classical one, its closed forms.
    const bool odd_cauer = n % 2 == 1 && f.px == 1 && f.py == 1;
    const bool odd_inverse = n % 2 == 1 && f.px == n && f.py == 1;
    if (odd_cauer || odd_inverse) {
        closed_form_details(f, odd_cauer ? TFamilyKind::cauer : TFamilyKind::inverse_chebyshev);
        return;
    }
    f.edge = mask_.Fp * selectivity(f, n, f.px, f.py, t_.x_min);
    f.margin = decibels_of_log_excess(reach_computed(f)) - mask_.Amin;
}

void TOrderSearch::ladder_form(TFamilyOrder& f, const TFamilyOrder& classical_form)
{
    const int n = classical_form.order;
    if (n == 0)
        return settle(f, 0);
    if (n % 2 == 1 || meets(f, n))
        return settle(f, n);
    settle(f, n + 1 <= max_order ? n + 1 : 0);
}

void TOrderSearch::intermediate(TFamilyOrder& f, int guess)
{
    if (cauer_bound_ == 0)
        return settle(f, 0);
    int low = cauer_bound_;
    int px = 0, py = 0;
    while (low <= max_order && !family_counts(f, low, px, py))
        ++low;
    int n = std::clamp(guess, low, max_order);
    if (meets(f, n)) {
        while (n - 1 >= low && meets(f, n - 1))
            --n;
        return settle(f, n);
    }
    while (++n <= max_order)
        if (meets(f, n))
            return settle(f, n);
    settle(f, 0);
}

}  // namespace

std::vector<TFamilyOrder> classical_orders(const TMask& mask)
{
    const TExactOrders exact = exact_orders(mask);
    TOrderSearch search(mask, TParams{});
    std::vector<TFamilyOrder> families;
    const std::pair<TFamilyKind, extended> classical[] = {
        {TFamilyKind::butterworth, exact.butterworth},
        {TFamilyKind::chebyshev, exact.chebyshev},
        {TFamilyKind::inverse_chebyshev, exact.chebyshev},
        {TFamilyKind::cauer, exact.cauer},
    };
    for (const auto& [kind, order] : classical) {
        TFamilyOrder f;
        f.kind = kind;
        search.classical(f, lowest_integer_order(order));
        families.push_back(f);
    }
    return families;
}

std::vector<TFamilyOrder> lowest_orders(const TMask& mask, const TParams& params, int extra)
{
    TOrderSearch search(mask, params);
    std::vector<TFamilyOrder> families = classical_orders(mask);
    auto add = [&](TFamilyKind kind, int a = 0, int b = 0) -> TFamilyOrder& {
        TFamilyOrder f;
        f.kind = kind;
        f.extra_origin = a;
        f.extra_infinity = b;
        families.push_back(f);
        return families.back();
    };
    const TFamilyOrder inverse = families[2];
    const TFamilyOrder cauer = families[3];
    search.ladder_form(add(TFamilyKind::inverse_chebyshev_ladder), inverse);
    search.ladder_form(add(TFamilyKind::cauer_ladder), cauer);
    const int ladder_order = families.back().order;
    // Each family starts from the higher of its neighbours with one pair fewer:
    // a pair of zeros held at the origin or at infinity never lowers the order.
    std::vector<std::vector<int>> grid(extra + 1, std::vector<int>(extra + 1, 0));
    for (int a = 0; a <= extra; ++a)
        for (int b = 0; b <= extra; ++b) {
            int guess = ladder_order > 0 ? ladder_order : max_order;
            if (a > 0)
                guess = std::max(guess, grid[a - 1][b] > 0 ? grid[a - 1][b] : max_order);
            if (b > 0)
                guess = std::max(guess, grid[a][b - 1] > 0 ? grid[a][b - 1] : max_order);
            TFamilyOrder& f = add(TFamilyKind::intermediate, a, b);
            search.intermediate(f, guess);
            grid[a][b] = f.order;
        }
    return families;
}
