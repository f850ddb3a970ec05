#include "table/compute.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/computation.h"
#include "engine/optimise.h"
#include "engine/poly.h"
#include "engine/roots.h"
#include "engine/transfer.h"
#include "engine/zeros_exchange.h"
#include "model/text_forms.h"
#include "numeric/wide.h"
#include "specs/extremes.h"
#include "synthesis/ladder.h"
#include "synthesis/lattice.h"
#include "synthesis/outcome.h"
#include "synthesis/realised_response.h"
#include "synthesis/synthesis_width.h"

namespace {

// The log of an automatic pass, held back until the pass is kept: a pass that
// needs more digits leaves no trace. A question cannot wait: the lines before it
// go out first, and from then on the pass is kept whatever happens, for the
// person has answered it (`automatic` is then cleared, so that numerical
// trouble asks rather than widens).
class TPassUI final : public TUserInterface {
public:
    explicit TPassUI(TUserInterface& ui) : ui_(ui) {}

    void watch(bool& automatic) { automatic_ = &automatic; }
    void commit()
    {
        if (committed_)
            return;
        committed_ = true;
        if (automatic_)
            *automatic_ = false;
        for (const std::string& line : held_)
            ui_.log_line(line);
        held_.clear();
    }

    bool ask_yes_no(const std::string& question) override
    {
        commit();
        return ui_.ask_yes_no(question);
    }
    void ask_int(const std::string& prompt, std::int32_t& value) override
    {
        commit();
        ui_.ask_int(prompt, value);
    }
    void ask_real(const std::string& prompt, extended& value) override
    {
        commit();
        ui_.ask_real(prompt, value);
    }
    std::optional<std::string> choose_open_file() override
    {
        commit();
        return ui_.choose_open_file();
    }
    std::optional<std::string> choose_save_file(TSaveFilter filter) override
    {
        commit();
        return ui_.choose_save_file(filter);
    }
    void show_error(const std::string& message) override { ui_.show_error(message); }
    bool keep_alive() override { return ui_.keep_alive(); }
    void show_progress(const std::string& text) override { ui_.show_progress(text); }

protected:
    void write_log_line(const std::string& text) override
    {
        if (committed_)
            ui_.log_line(text);
        else
            held_.push_back(text);
    }

private:
    TUserInterface& ui_;
    bool* automatic_ = nullptr;
    bool committed_ = false;
    std::vector<std::string> held_;
};

enum class TPassEnd {
    kept,     // the filter is computed at this width
    widen,    // numerical trouble: a wider width may do
    stopped,  // the optimisation was stopped (by the person, or at the widest width)
};

template <class R>
void copy_roots(const TRootsOf<R>& r, TOrderArrayOf<R>& re, TOrderArrayOf<R>& im)
{
    for (int i = 0; i <= max_order; ++i) {
        re[i] = r.root_re[i];
        im[i] = r.root_im[i];
    }
}

}  // namespace

namespace {

// The poles a narrower width left, as starts for their polish.
template <class R>
std::vector<TComplexOf<R>> carried_poles(const TFilterOf<R>& work)
{
    std::vector<TComplexOf<R>> poles;
    if (work.poles_found)
        for (int i = 1; i <= work.n; ++i)
            poles.emplace_back(work.pole_re[i], work.pole_im[i]);
    return poles;
}

// The zeros of P and the estimate of their error: polished from those a
// narrower width left when that brings them to the accuracy asked, or else
// searched afresh.
template <class R>
struct TZerosOf {
    TRootsOf<R> zeros;
    R rounding = R(0);
};

// The zeros of P are those of Yr(w) = w^n·Y(1/w) at s = jw, which the exchange
// on the zeros holds: ±j/(band_edge·√y) for each zero y of Y in u. False when
// the filter holds no such zeros for P.
template <class R>
bool zeros_from_exchange(const TFilterOf<R>& work, TRootsOf<R>& zeros)
{
    using std::sqrt;
    if (work.P.degree < 1 || 2 * work.zeros_y.size() != static_cast<std::size_t>(work.P.degree))
        return false;
    int i = 1;
    for (const R& y : work.zeros_y) {
        if (!(y > 0))
            return false;
        const R w = 1 / (work.band_edge * sqrt(y));
        zeros.root_re[i] = 0;
        zeros.root_im[i++] = w;
        zeros.root_re[i] = 0;
        zeros.root_im[i++] = -w;
    }
    return true;
}

// With `rebuilt`, the exchange's zeros are taken unpolished, counted imprecise
// until the rebuild from the zeros of X and Y makes them exact: the polish on
// P's coefficients, which a steep filter's zeros defeat in extended (two
// hundred Aberth iterations twice for Cauer 25 at 0.1/120 dB), would be thrown
// away.
template <class R>
TZerosOf<R> zeros_of_p(TComputation<R>& c, const TFilterOf<R>& work, bool rebuilt)
{
    const int m = work.P.degree;
    TZerosOf<R> made;
    if (rebuilt && zeros_from_exchange(work, made.zeros)) {
        made.rounding = R(1);
        return made;
    }
    if (work.zeros_found) {
        for (int i = 1; i <= m; ++i) {
            made.zeros.root_re[i] = work.zero_re[i];
            made.zeros.root_im[i] = work.zero_im[i];
        }
        made.rounding = polish_roots(made.zeros, m, work.P);
        if (made.rounding <= R(root_accuracy))
            return made;
    }
    // From the exchange's zeros the polish takes a few steps, where from those
    // of a deflation it may take a hundred.
    if (zeros_from_exchange(work, made.zeros)) {
        made.rounding = polish_roots(made.zeros, m, work.P);
        if (made.rounding <= R(root_accuracy))
            return made;
    }
    made.zeros = find_roots(c, work.P, true);
    if (c.interrupted)
        return made;
    made.rounding = polish_roots(made.zeros, m, work.P);
    return made;
}

// P/E at jw from the poles and zeros as they are stored, rounded to extended,
// and the constants: what the listings, the files and the plots will show.
template <class R>
TComplexOf<R> stored_transfer(const TFilterOf<R>& work, const R& w)
{
    using Z = TComplexOf<R>;
    // A P or E cleaned away entirely (a toln as large as its coefficients) has
    // no response: zero, which the check then finds wrong.
    if (work.P.degree < 0 || work.E.degree < 0)
        return Z(R(0));
    const Z s(R(0), w);
    auto stored = [](const R& x) { return R(to_extended(x)); };
    Z p(stored(work.P.cte) * stored(work.P.coef[work.P.degree]));
    for (int i = 1; i <= work.P.degree; ++i)
        p = p * (s - Z(stored(work.zero_re[i]), stored(work.zero_im[i])));
    Z e(stored(work.E.cte) * stored(work.E.coef[work.E.degree]));
    for (int i = 1; i <= work.E.degree; ++i)
        e = e * (s - Z(stored(work.pole_re[i]), stored(work.pole_im[i])));
    return p / e;
}

// |P/E|² at jw from the stored poles and zeros against the value the extremes
// ask for, at each extreme of both bands: the worst relative error, beyond what
// rounding each root to extended alone may cause there (twice its first-order
// effect, Σ|r|/|jw − r|·ε over the roots). Near the band edge the poles crowd
// and the response is most sensitive: there extended coefficients of order 18
// may miss Amin by 1e-7 dB; extended poles alone, Amax by 1e-8 dB at order 13.
template <class R>
R stored_response_error(const TFilterOf<R>& work)
{
    using Z = TComplexOf<R>;
    using std::fabs;
    using std::max;
    struct TExtreme {
        R w, wanted;  // in the frame of P and E; |P/E|² asked for there
    };
    std::vector<TExtreme> extremes;
    extremes.reserve(static_cast<std::size_t>(std::max(work.n, 0)) + 2);
    for (int k = 1; k <= extreme_count(work.n, work.px) && k <= max_extremes; ++k) {
        const R k2 = work.epsilon * work.fx[k] * work.epsilon * work.fx[k];
        extremes.push_back({work.wx[k] / work.band_edge, 1 / (1 + k2)});
    }
    for (int k = 1; k <= extreme_count(work.n, work.py) && k <= max_extremes; ++k) {
        if (work.wy[k] == 0 || work.fy[k] == 0)
            continue;  // at infinity
        const R kr = work.alfa * work.alfa * work.epsilon / work.fy[k];
        extremes.push_back({1 / (work.wy[k] * work.band_edge), 1 / (1 + kr * kr)});
    }
    const R eps(std::numeric_limits<extended>::epsilon());
    R worst(0);
    for (const TExtreme& x : extremes) {
        const Z s(R(0), x.w);
        const R stored = squared_magnitude(stored_transfer(work, x.w));
        // Each ratio |r|/|jw − r| as the root of a ratio of squares: one root
        // where two moduli took two.
        using std::sqrt;
        R sensitivity(0);
        for (int i = 1; i <= work.E.degree; ++i) {
            const Z pole(work.pole_re[i], work.pole_im[i]);
            sensitivity += sqrt(squared_magnitude(pole) / squared_magnitude(Z(s - pole)));
        }
        for (int i = 1; i <= work.P.degree; ++i) {
            const Z zero(work.zero_re[i], work.zero_im[i]);
            const R distance = squared_magnitude(Z(s - zero));
            if (distance > 0)
                sensitivity += sqrt(squared_magnitude(zero) / distance);
        }
        const R rounding = 4 * eps * sensitivity;
        worst = max(worst, R(fabs(stored - x.wanted) / x.wanted - rounding));
    }
    return worst;
}

// The response at the extremes as stored may miss its value by this much,
// relatively in |P/E|² (1e-9 is about 4e-9 dB), beyond the rounding to
// extended, or by a hundred times the convergence target when that is looser.
// Cauer 12 at 1/40 dB misses by 5e-10 in extended, Cauer 13 by 8e-8.
template <class R>
R stored_response_tolerance(const TParams& params)
{
    using std::max;
    return R(max(1E-9L, 100 * params.tolo));
}

// The extended exchange holds the zeros of X and Y well enough for the rebuild
// from them to give every element to 1e-15 while its transition band costs at
// most this many digits (digits_lost): against the 80-digit results, the
// elements of even Cauer filters and approximations between Chebyshev and
// Cauer of orders 20 to 33 came out right to 2e-16 up to 22 digits lost, 6e-16
// at 26 to 32, and 4e-15 at 40.
constexpr extended rebuild_digits_lost = 24;

// The decimal digits of the width in force.
template <class R>
int width_digits()
{
    using std::log10;
    return static_cast<int>(std::lround(to_extended(R(-log10(real_epsilon<R>())))));
}

// Poles apart from one another by more than this, relative to their size: a
// polynomial's simple roots, each reached by its own Newton iteration, are all
// of its roots only when no two came to the same one.
constexpr extended distinct_poles = 1E-12L;

template <class R>
bool poles_distinct(const TFilterOf<R>& f)
{
    using Z = TComplexOf<R>;
    const int n = f.E.degree;
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            const Z pi(f.pole_re[i], f.pole_im[i]);
            const Z pj(f.pole_re[j], f.pole_im[j]);
            if (!(taxicab(Z(pi - pj)) > R(distinct_poles) * taxicab(pi)))
                return false;
        }
    return true;
}

// Whether the poles' polish on F and P in coefficient form would lose every
// digit of the width (digits_lost): in extended it then runs to its iteration
// bound and fails, some 40 ms at order 39 (Cauer 39 at 0.1/190 dB, and the
// default table's Cauer filters from order 19 on), and the wider pass starts
// from the same zeros of X and Y either way. Of 190 such polishes in extended
// none came nearer than 16 digits lost.
template <class R>
bool coefficient_form_loses_the_poles(const TFilterOf<R>& work)
{
    if constexpr (!std::is_same_v<R, extended>)
        return false;
    return digits_lost(work.n, to_extended(transition_width(work))) >= width_digits<R>();
}

// In extended, where the zeros of X and Y describe the filter, its poles and
// zeros are made at twofold from them (refine_from_zeros) whatever extended
// finds: the roots as the search finds them (or as a narrower pass left them)
// start the twofold Newton's steps, and extended's own polish, which stalls at
// the noise of the coefficient form some 1e-13 away, is left out. False, with
// `work` as it was, where that does not give a filter: the polish then runs.
bool poles_and_zeros_at_twofold(TComputation<extended>& c, TFilterOf<extended>& work,
                                std::optional<TFilterOf<twofold>>& exact)
{
    if (!zeros_describe_filter(work))
        return false;
    TFilterOf<extended> trial = work;
    TPolesOf<extended> poles = poles_and_e(c, trial.F, trial.P, carried_poles(trial), {}, false);
    if (c.interrupted || !c.widen_reason.empty())
        return false;
    trial.E = poles.E;
    sort_roots(poles.poles, trial.E.degree, false);
    copy_roots(poles.poles, trial.pole_re, trial.pole_im);
    if (trial.P.degree > 0) {
        TRootsOf<extended> zeros;
        if (!zeros_from_exchange(trial, zeros))
            return false;
        sort_roots(zeros, trial.P.degree, false);
        copy_roots(zeros, trial.zero_re, trial.zero_im);
    }
    exact.emplace();
    if (!refine_from_zeros(trial, *exact) || !poles_distinct(trial)) {
        exact.reset();
        return false;
    }
    trial.poles_found = true;
    trial.zeros_found = trial.P.degree > 0;
    work = std::move(trial);
    return true;
}

// The approximation; in an extended pass (`exact` given) F, P, E, the poles and
// the zeros are then made again at twofold from the zeros of X and Y, into
// `exact`. While the transition band costs at most rebuild_digits_lost, the
// poles and zeros need only start the twofold steps: first as the search leaves
// them, then, where those do not give the filter, polished on the product form,
// and poles or zeros that the coefficient form holds only to some 1e-10
// (Chebyshev 40) ask for more digits only when that cannot be done.
template <class R>
bool approximate_filter(TComputation<R>& c, TFilterOf<R>& work, std::optional<TFilterOf<twofold>>* exact)
{
    c.ui.log_line("Otimizando X(w) e Y(w)");
    optimise_filter(c, work);
    if (c.interrupted)
        return false;
    c.ui.log_line("- X(w) e Y(w) calculados");
    // A wide pass narrower than its transition band asks for would only fail
    // further on: the next width is taken at once.
    if (c.wide_pass && predicted_width(work.n, to_extended(transition_width(work))) > width_digits<R>() &&
        c.widen("largura insuficiente para a faixa de transição"))
        return false;

    const TFAndPOf<R> f_and_p = derive_f_and_p(c, work.X, work.Y, work.epsilon, work.alfa);
    work.band_edge = f_and_p.band_edge;
    if (c.interrupted)
        return false;
    work.F = f_and_p.F;
    work.P = f_and_p.P;

    c.ui.log_line("Calculando polos e E(s)");
    bool rebuild_roughly = false;
    if constexpr (std::is_same_v<R, extended>)
        rebuild_roughly = exact && transition_costs_at_most(work, rebuild_digits_lost);
    bool from_zeros = false;
    if constexpr (std::is_same_v<R, extended>) {
        if (rebuild_roughly)
            from_zeros = poles_and_zeros_at_twofold(c, work, *exact);
        if (c.interrupted)
            return false;
        if (from_zeros) {
            c.ui.log_line("- Polos calculados");
            c.ui.log_line("- E(s) calculado");
            if (work.P.degree > 0) {
                c.ui.log_line("Calculando zeros");
                c.ui.log_line("- Zeros calculados");
            }
        }
    }
    bool roots_imprecise = false;
    if (!from_zeros) {
        TFeldtkellerRatioOf<R> product_form;
        if constexpr (std::is_same_v<R, extended>)
            if (rebuild_roughly)
                product_form = feldtkeller_ratio_from_zeros(work);
        const bool product_form_may_serve = static_cast<bool>(product_form);
        if (!product_form_may_serve && coefficient_form_loses_the_poles(work) &&
            c.widen("largura insuficiente para a faixa de transição")) {
            work.poles_found = work.zeros_found = false;
            return false;
        }
        TPolesOf<R> poles = poles_and_e(c, work.F, work.P, carried_poles(work), product_form);
        if (c.interrupted)
            return false;
        roots_imprecise = poles.rounding > R(root_accuracy);
        work.E = poles.E;
        sort_roots(poles.poles, work.E.degree, false);
        copy_roots(poles.poles, work.pole_re, work.pole_im);
        work.poles_found = true;

        if (work.P.degree > 0) {
            c.ui.log_line("Calculando zeros");
            TZerosOf<R> zeros = zeros_of_p(c, work, product_form_may_serve);
            if (c.interrupted)
                return false;
            if (zeros.rounding > R(root_accuracy) && !product_form_may_serve && c.widen("zeros imprecisos"))
                return false;
            roots_imprecise = roots_imprecise || zeros.rounding > R(root_accuracy);
            // Descending imaginary part: the zeros on the positive jw axis first, highest first.
            sort_roots(zeros.zeros, work.P.degree, false);
            copy_roots(zeros.zeros, work.zero_re, work.zero_im);
            // Imprecise zeros are no start for a wider pass: they leave the axis.
            work.zeros_found = !(zeros.rounding > R(root_accuracy));
            c.ui.log_line("- Zeros calculados");
        }
        if constexpr (std::is_same_v<R, extended>) {
            if (exact) {
                from_zeros = refine_from_zeros(work, exact->emplace());
                if (!from_zeros)
                    exact->reset();
                work.zeros_found = work.zeros_found || from_zeros;
            }
        }
    }

    if (roots_imprecise && !(from_zeros && poles_distinct(work)) && c.widen("polos imprecisos")) {
        work.poles_found = work.zeros_found = false;
        return false;
    }
    // Poles found in extended may be refined wider; coefficients that are not
    // enough ask for the whole filter wider.
    const R tolerance = stored_response_tolerance<R>(c.params);
    R error = stored_response_error(work);
    if constexpr (std::is_same_v<R, extended>) {
        if (error > tolerance && !from_zeros) {
            refine_poles_wider(c, work);
            error = stored_response_error(work);
        }
    }
    if (error > tolerance && !c.widen("resposta imprecisa nos extremos")) {
        c.ui.log_line("* Resposta imprecisa nos extremos: erro relativo " + fmt_compact(to_extended(error)));
        c.response_inexact = true;
    }
    // The rebuild's zeros are no start for a wider pass, which polishes its own
    // on its P (carried, the ladder of an approximation of order 39 between
    // Chebyshev and Cauer found its zeros off the axis); its poles are.
    if (from_zeros && !c.widen_reason.empty())
        work.zeros_found = false;
    return c.widen_reason.empty();
}

}  // namespace

template <class R>
bool approximate(TComputation<R>& c, TFilterOf<R>& work)
{
    return approximate_filter(c, work, nullptr);
}

template bool approximate(TComputation<extended>&, TFilterOf<extended>&);
template bool approximate(TComputation<wide>&, TFilterOf<wide>&);

namespace {

// The ladder and the lattices the parameters ask for. A network that could not
// be realised, or that failed its self-check at the widest width, is left out
// and recorded in the filter's outcome; the computation goes on. False only
// when the width is not enough.
template <class R>
bool realise(TComputation<R>& c, const TFilterOf<R>& work, const TFilterOf<twofold>* exact,
             TFilter& filter)
{
    const TParams& params = c.params;
    filter.outcome = TFilterOutcome{};
    if (params.salvarladder) {
        ladder_synthesis(c, work, filter, exact);
        if (!c.widen_reason.empty())
            return false;
        settle_ladder(filter, c.interrupted);
        c.interrupted = false;
    }
    if (params.salvarlattice || params.salvarcom || params.salvarsem) {
        lattice_synthesis(c, work, filter, exact);
        if (!c.widen_reason.empty())
            return false;
        settle_lattices(filter, c.interrupted);
        c.interrupted = false;
    }
    return true;
}

// What a pass that needed more digits found before it stopped, for the next
// width to start from rather than from the beginning: the zeros of X and Y (and
// with them the extremes), and the poles and zeros of the filter when it got
// that far. Extended is close enough for the wider width's Newton steps to
// converge in a few.
template <class R>
void start_from(const TFilterOf<extended>& left_off, TFilterOf<R>& work)
{
    const TFilterOf<R> left = width_cast<R>(left_off);
    work.zeros_x = left.zeros_x;
    work.zeros_y = left.zeros_y;
    if (!left.zeros_x.empty() || !left.zeros_y.empty()) {
        work.wx = left.wx;
        work.wy = left.wy;
    }
    work.poles_found = left.poles_found;
    work.zeros_found = left.zeros_found;
    if (left.poles_found) {
        work.pole_re = left.pole_re;
        work.pole_im = left.pole_im;
    }
    if (left.zeros_found) {
        work.zero_re = left.zero_re;
        work.zero_im = left.zero_im;
    }
}

// How a pass ended, and where it left off, for the next width to start from.
struct TPassOutcome {
    TPassEnd end = TPassEnd::kept;
    TFilterOf<extended> left;
};

// One computation of the filter at width R. `pass` holds the log of an
// automatic pass; without it the pass asks the person about numerical trouble.
// It starts from where the pass before left off (`left`).
template <class R>
TPassOutcome compute_pass(TState& st, TUserInterface& ui, TPassUI* pass, TFilter& filter, int digits,
                          const TFilterOf<extended>& left)
{
    TComputation<R> c(st.params, ui, pass != nullptr, digits > 0);
    if (pass)
        pass->watch(c.automatic);
    c.choose_zero_order = st.choose_zero_order;
    TFilterOf<R> work = working_filter<R>(filter);
    start_from(left, work);
    std::optional<TFilterOf<twofold>> exact;
    const bool approximated = approximate_filter(c, work, std::is_same_v<R, extended> ? &exact : nullptr);
    // Where it left off matters only to a wider pass.
    TPassOutcome outcome;
    if (!c.widen_reason.empty()) {
        outcome.end = TPassEnd::widen;
        outcome.left = width_cast<extended>(work);
        return outcome;
    }
    // Stopped in the optimisation, what it solved so far stays, as it would in
    // a computation that asks.
    store_results(work, filter);
    if (!approximated) {
        outcome.end = TPassEnd::stopped;
        return outcome;
    }
    filter.digits = digits;
    if (!realise(c, work, exact ? &*exact : nullptr, filter)) {
        outcome.end = TPassEnd::widen;
        outcome.left = width_cast<extended>(work);
    } else {
        filter.outcome.response_inexact = c.response_inexact;
    }
    return outcome;
}

TPassOutcome run_pass(TState& st, TUserInterface& ui, TPassUI* pass, TFilter& filter, int digits,
                      const TFilterOf<extended>& left)
{
    if (digits == 0)
        return compute_pass<extended>(st, ui, pass, filter, digits, left);
    const TWidthScope width(digits);
    return compute_pass<wide>(st, ui, pass, filter, digits, left);
}

// From the given width on: 0 (extended), then the wider ones.
std::vector<int> widths_from(int first)
{
    std::vector<int> widths;
    if (first <= 0)
        widths.push_back(0);
    for (const int digits : wider_widths)
        if (digits >= first)
            widths.push_back(digits);
    return widths;
}

std::string width_name(int digits)
{
    return digits == 0 ? std::string("estendida") : fmt_int(digits);
}

std::string widths_tried(const std::vector<int>& widths)
{
    std::string list;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        if (k > 0)
            list += k + 1 == widths.size() ? " e " : ", ";
        list += width_name(widths[k]);
    }
    return list + " dígitos";
}

// epsilon and alfa come from Amax and Amin at the verification: zero or negative
// attenuations give no filter, and would reach every result as infinities.
bool attenuations_valid(const TFilter& filter)
{
    return std::isfinite(filter.epsilon) && filter.epsilon > 0 && std::isfinite(filter.alfa) &&
           filter.alfa > 0;
}

// A table without filters has nothing to compute, and is not a computed table.
bool has_filters(TFilterTable& table, TUserInterface& ui)
{
    if (table.nfil >= 1)
        return true;
    table.computed = false;
    ui.log_line("* Não há filtros a calcular");
    return false;
}

// A filter whose specification changed after its verification, or that failed
// it, would be computed from another filter's epsilon, alfa and start: the
// table is verified first.
bool all_verified(const TFilterTable& table, TUserInterface& ui)
{
    const std::vector<int> unverified = filters_where(table, &TFilter::unverified);
    if (unverified.empty())
        return true;
    ui.log_line("* Filtros com especificação não verificada: " + filter_number_list(unverified) +
                "; verifique a tabela antes de calcular");
    return false;
}

}  // namespace

void compute_filter(TState& st, TUserInterface& ui, int i, TFilter& filter)
{
    st.interrupted = false;
    ++st.table.revision;
    // Results of its own only once this computation is kept whole.
    filter.results_stale = true;
    ui.log_line("Filtro no. " + fmt_int(i));
    if (!attenuations_valid(filter)) {
        ui.log_line("Otimizando X(w) e Y(w)");
        ui.log_line("* Atenuações inválidas: Amax e Amin devem ser positivas");
        st.interrupted = true;
        return;
    }
    // A recomputation starts where the last computation of the filter ended up,
    // so that what a wide computation gained is not lost.
    const std::vector<int> widths = widths_from(st.choose_zero_order ? filter.digits : 0);
    TFilterOf<extended> left;
    int predicted = 0;
    for (const int digits : widths) {
        // A width narrower than the transition band asks for would only fail.
        if (digits < predicted && digits != widths.back())
            continue;
        if (digits > 0)
            ui.show_progress("Filtro " + fmt_int(i) + " de " + fmt_int(st.table.nfil) + ", " +
                             fmt_int(digits) + " dígitos");
        // The pass works on the filter itself; one that needs more digits
        // leaves it as it was.
        const TFilter before = filter;
        TPassUI pass(ui);
        TPassOutcome outcome;
        try {
            outcome = run_pass(st, pass, &pass, filter, digits, left);
        } catch (...) {
            filter = before;
            throw;
        }
        const TPassEnd end = outcome.end;
        if (end == TPassEnd::widen) {
            filter = before;
            left = std::move(outcome.left);
            predicted = std::max(predicted, predicted_width(left.n, transition_width(left)));
            continue;
        }
        pass.commit();
        st.interrupted = end == TPassEnd::stopped;
        filter.results_stale = st.interrupted;
        if (end == TPassEnd::kept && digits > 0)
            ui.log_line("- Calculado com " + fmt_int(digits) + " dígitos");
        return;
    }
    // Every width needs more digits: the widest computes once more, asking.
    const TPassEnd end = run_pass(st, ui, nullptr, filter, widths.back(), left).end;
    st.interrupted = end == TPassEnd::stopped;
    filter.results_stale = st.interrupted;
    if (end == TPassEnd::kept && filter.outcome.inexact())
        ui.log_line("* Filtro " + fmt_int(i) + ": rede imprecisa mesmo com " +
                    width_name(widths.back()) + " dígitos (tentadas: " + widths_tried(widths) + ")");
}

void Calcular1Click(TState& st, TUserInterface& ui)
{
    TFilterTable& table = st.table;
    if (!has_filters(table, ui))
        return;
    if (!all_verified(table, ui)) {
        ui.log_line("Cálculo não feito");
        return;
    }
    if (!table.computed) {
        // The first cycle of each filter compares its extremes with these.
        for (int i = 1; i <= table.nfil; ++i) {
            TFilter& f = table.filters[i];
            init_extreme_freqs(f.n, f.px, f.wx);
            init_extreme_freqs(f.n, f.py, f.wy);
        }
    }
    st.interrupted = false;
    for (int i = 1; i <= table.nfil; ++i) {
        if (!st.interrupted && ui.keep_alive())
            st.interrupted = true;  // stopped by the user between two filters
        if (st.interrupted)
            continue;
        TFilter& f = table.filters[i];
        ui.show_progress("Filtro " + fmt_int(i) + " de " + fmt_int(table.nfil));
        compute_filter(st, ui, i, f);
        if (st.interrupted) {
            // A partly optimised X and Y would start the next computation off the optimum.
            set_up_filter(f);
        }
    }
    table.computed = !st.interrupted;
    log_outcome_summary(ui, table, 1, table.nfil);
    if (table.computed) {
        st.menu.enable_results();
        ui.log_line("Cálculo completo");
    } else {
        ui.log_line("Cálculo interrompido");
    }
}

void Recalcular1Click(TState& st, TUserInterface& ui)
{
    const int nfil = st.table.nfil;
    if (!st.table.computed || nfil < 1)  // with no filter no answer would end the prompt
        return;
    std::int32_t k = 1;
    if (!ui.ask_int_or_cancel("Recalcular qual filtro dos " + fmt_int(nfil) + "?", k, 1, nfil))
        return;
    if (st.table.filters[k].unverified) {
        ui.log_line("* Filtro " + fmt_int(k) + " com especificação não verificada; verifique a tabela antes de calcular");
        return;
    }
    st.interrupted = false;
    // Cleared however the computation ends, the end of the program included.
    struct TChooseZeroOrder {
        bool& flag;
        explicit TChooseZeroOrder(bool& f) : flag(f) { flag = true; }
        ~TChooseZeroOrder() { flag = false; }
    } choosing(st.choose_zero_order);
    compute_filter(st, ui, k, st.table.filters[k]);
    log_outcome_summary(ui, st.table, k, k);
}
