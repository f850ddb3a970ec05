#include "synthesis/ladder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/text_forms.h"
#include "numeric/complex.h"
#include "numeric/horner.h"
#include "numeric/real.h"
#include "numeric/twofold.h"
#include "numeric/wide.h"
#include "synthesis/listings.h"
#include "synthesis/realised_response.h"
#include "synthesis/synthesis_width.h"

namespace {

// The blank after "há" is a no-break space in these three messages.
const char* const no_zero_at_infinity =
    "* Realização normal em \"ladder\" duplamente terminada impossível: "
    "Não há\u00a0zero no infinito";
const char* const no_pole_to_remove = "* Não há\u00a0polo no infinito para extrair";
const char* const no_pole_to_shift = "* Não há\u00a0polo no infinito para extrair parcialmente";

template <class R>
R coef_or_zero(const TPolyOf<R>& p, int i)
{
    return i <= p.degree ? p.coef[i] : R(0);
}

// Ñ(s)/D̃(s) of the monic polynomials, constants left out. At s = jω a ratio
// of polynomials of opposite parity, as the ladder keeps them while it creates
// zeros on the axis, is ±j times a ratio of real polynomials in u = −ω²: a
// real Horner's rule over half the coefficients, where the complex one costs
// eight times the products.
template <class R>
TComplexOf<R> monic_ratio(const TPolyOf<R>& N, const TPolyOf<R>& D, const TComplexOf<R>& s)
{
    using Z = TComplexOf<R>;
    if (s.re == 0 && s.im != 0) {
        const int pn = poly_parity(N);
        const int pd = poly_parity(D);
        if (pn >= 0 && pd >= 0 && pn != pd) {
            const R& w = s.im;
            const R u = -(w * w);
            const R n = horner_in_square(N, pn, u);
            const R d = horner_in_square(D, pd, u);
            // Even over odd: Ne/(jω·Do) = −j·Ne/(ω·Do); odd over even: j·ω·No/De.
            return pn == 0 ? Z(R(0), R(-(n / (w * d)))) : Z(R(0), R(w * n / d));
        }
    }
    return horner(N, s) / horner(D, s);
}

// How one synthesis at one width ended.
enum class TLadderEnd {
    realised,  // the ladder is stored (imprecise or not)
    failed,    // the ladder cannot be realised; the message is logged
    wider,     // the width is not enough, and a wider one is left
    skipped,   // the filter could not be brought to this width
    pass,      // the pass's own filter is not right enough: the whole pass wider
};

// A pole of an extended pass that moves by more than this when refined on F and
// P says that F and P, in extended coefficients, hold the filter only to about
// as much: the elements, some ten times more sensitive, would miss 1e-15.
constexpr extended pole_shift_limit = 1E-17L;

// What the person answered in the first synthesis of a filter, given again to
// those at wider widths: they ask nothing.
struct TLadderAnswers {
    bool replay = false;
    bool go_on = true;            // "Prosseguir?" without a zero at infinity
    std::vector<int> zero_order;  // "Próximo zero", in the order asked
    std::size_t next_answer = 0;
};

// Darlington synthesis of the doubly terminated ladder from Z22 = (Ee+Fe)/(Eo+Fo),
// seen from the load: poles at infinity removed whole, finite transmission
// zeros created by zero shifting (a partial removal that makes the remaining
// immittance vanish at the zero, then the resonant tank).
template <class R>
class TLadderSynthesis {
public:
    using Z = TComplexOf<R>;

    // The lines it logs are held in `lines` until the caller keeps this width;
    // questions go to the person at once, and only when `answers` is not a replay.
    TLadderSynthesis(TComputation<R>& c, std::vector<std::string>& lines, const TFilterOf<R>& work,
                     TFilter& f, TLadderAnswers& answers, bool wider_left)
        : c_(c), lines_(lines), work_(work), f_(f), params_(c.params), n(work.n),
          answers_(answers), wider_left_(wider_left),
          branches_(static_cast<std::size_t>(std::max(work.n, 0)) + 1)
    {
    }

    TLadderEnd run();
    // How far the realised response missed P/E, relative; 0 before it is checked.
    extended response_error() const { return response_error_; }

private:
    bool failed() const { return c_.interrupted; }
    void log(const std::string& line) { lines_.push_back(line); }
    void fail(const std::string& message)
    {
        log(message);
        c_.interrupted = true;
    }
    // Numerical trouble that more digits may cure: the synthesis alone at a
    // wider width when one is left, or else the whole pass wider when it may be.
    bool want_wider()
    {
        if (wider_left_) {
            wider_ = true;
            c_.interrupted = true;
            return true;
        }
        return !c_.choose_zero_order && c_.widen("rede ladder imprecisa");
    }
    bool may_widen() const { return wider_left_ || (c_.automatic && !c_.choose_zero_order); }
    // Numerical trouble: more digits, or the message as a failure.
    void fail_or_widen(const std::string& message)
    {
        if (!want_wider())
            fail(message);
    }
    std::string real(const R& x) const { return fmt_real(params_.cm, params_.dc, to_extended(x)); }
    R K() const { return N.cte / D.cte; }

    bool terminations();
    void impedance_z22();
    void list_z22();
    bool accept_missing_zero_at_infinity();
    void place_zeros();
    void extract_sections();
    void check_realised_response();
    void choose_zero(int j);
    void whole_removal(int j);
    void partial_removal(int j, const Z& s0);
    bool shift_is_realisable(const R& k, const R& k_prime) const;
    void tank_extraction(int j);
    void note_extra_elements(const R& x2, const R& x4);
    void keep_factor_in_remainder(const R& A, const R& B);
    void remove_factor(TPolyOf<R>& p);
    void record(int j, const R& main, const R& tank, const R& main_loss = R(0),
                const R& tank_loss = R(0));
    void list_section(int k, const R& main, const R& tank);
    void invert()
    {
        poly_swap(N, D);
        series = !series;
    }

    TComputation<R>& c_;
    std::vector<std::string>& lines_;
    const TFilterOf<R>& work_;
    TFilter& f_;
    const TParams& params_;
    const int n;
    TLadderAnswers& answers_;
    const bool wider_left_;
    bool wider_ = false;
    extended response_error_ = 0;
    R h = R(1);
    TPolyOf<R> N, D;
    bool series = true;
    bool tank_pending = false;
    int next_zero = 1;
    int m = 0;
    int s_start = 1;
    std::array<Z, max_order / 2 + 1> zero_slots{};
    Z s0_;           // the zero being created
    R p1_, p0_;      // its factor s² + p1·s + p0
    // A zero that seemed to need a negative element, held until the ladder is
    // complete: its response tells whether that was the filter or the rounding.
    std::string doubtful_refusal_;
    TLadderBranchesOf<R> branches_;
};

template <class R>
TLadderEnd TLadderSynthesis<R>::run()
{
    const auto end = [this] {
        if (wider_)
            return TLadderEnd::wider;
        return failed() ? TLadderEnd::failed : TLadderEnd::realised;
    };
    if (!terminations())
        return end();
    impedance_z22();
    // Z22 is listed (and offered to be saved) once, by the first synthesis.
    if (params_.listarz22 && !answers_.replay)
        list_z22();
    if (!accept_missing_zero_at_infinity())
        return end();
    series = true;
    if (N.degree < D.degree)
        invert();  // no pole at infinity: the first element is a shunt capacitor
    place_zeros();
    extract_sections();
    if (failed())
        return end();
    check_realised_response();
    if (failed())
        return end();
    if (!doubtful_refusal_.empty()) {
        fail(doubtful_refusal_);
        return end();
    }
    log("- Rede ladder LC d. t. calculada");
    return end();
}

template <class R>
bool TLadderSynthesis<R>::terminations()
{
    using std::isfinite;
    using std::sqrt;
    const R E0 = work_.E.cte * coef_or_zero(work_.E, 0);
    const R F0 = work_.F.cte * coef_or_zero(work_.F, 0);
    R Rl(1);
    R Rg = (E0 + F0) / (E0 - F0);
    // E(0)² = F(0)² + P(0)²: only a transmission zero at the origin makes E(0) = ±F(0).
    if (!isfinite(Rg) || !(Rg > 0)) {
        fail("* Impossível calcular as terminações: zero de transmissão em s = 0");
        return false;
    }
    h = 1;
    if (params_.term == 0) {
        h = sqrt(1 / (Rl * Rg));
        Rl = h * Rl;
        Rg = h * Rg;
    } else if (params_.term == 2) {
        h = 1 / Rg;
        Rl = 1 / Rg;
        Rg = 1;
    }
    f_.Rg = to_extended(Rg);
    f_.Rl = to_extended(Rl);
    return true;
}

template <class R>
void TLadderSynthesis<R>::impedance_z22()
{
    N = TPolyOf<R>{};
    D = TPolyOf<R>{};
    N.degree = D.degree = std::clamp(n, 0, max_poly_degree);
    for (int i = 0; i <= N.degree; ++i) {
        const R v = work_.E.cte * coef_or_zero(work_.E, i) + work_.F.cte * coef_or_zero(work_.F, i);
        N.coef[i] = i % 2 == 0 ? v : R(0);
        D.coef[i] = i % 2 == 0 ? R(0) : v;
    }
    N.cte = h;
    D.cte = 1;
    poly_monic(N, c_.tol.toln);
    poly_monic(D, c_.tol.toln);
}

template <class R>
void TLadderSynthesis<R>::list_z22()
{
    c_.ui.log_line("rg= " + real(R(f_.Rg)));
    c_.ui.log_line("rl= " + real(R(f_.Rl)));
    c_.ui.log_line("Numerador da impedância Z22 (Ee+Fe):");
    list_save_poly(params_, c_.ui, width_cast<extended>(N));
    c_.ui.log_line("Denominador da impedância Z22 (Eo+Fo):");
    list_save_poly(params_, c_.ui, width_cast<extended>(D));
}

template <class R>
bool TLadderSynthesis<R>::accept_missing_zero_at_infinity()
{
    if (work_.E.degree != work_.P.degree)
        return true;
    if (!answers_.replay) {
        c_.ui.log_line(no_zero_at_infinity);
        answers_.go_on = c_.ui.ask_yes_no("Prosseguir?");
    }
    if (!answers_.go_on) {
        c_.interrupted = true;
        return false;
    }
    log("* Vai ficar faltando um elemento no final");
    return true;
}

// The highest zeros go to both ends of the ladder (slot 1 is created first,
// nearest the load), those nearest the passband to its middle: this is what
// makes the ladder come out symmetric or antimetric.
template <class R>
void TLadderSynthesis<R>::place_zeros()
{
    m = std::clamp(work_.P.degree / 2, 0, max_order / 2);
    for (int i = 1; i <= m; ++i) {
        const int slot = i % 2 != 0 ? i / 2 + 1 : m - i / 2 + 1;
        zero_slots[slot] = Z(work_.zero_re[i], work_.zero_im[i]);
    }
    s_start = (n - work_.P.degree - 1) / 2 + 1;
}

template <class R>
void TLadderSynthesis<R>::extract_sections()
{
    tank_pending = false;
    next_zero = 1;
    for (int j = 1; j <= n && j <= max_order; ++j) {
        if (tank_pending) {
            tank_extraction(j);
        } else if (c_.choose_zero_order) {
            choose_zero(j);
        } else if (j < s_start || next_zero > m || (n % 2 == 0 && j == n / 2 && m % 2 == 0)) {
            whole_removal(j);
        } else {
            partial_removal(j, zero_slots[next_zero]);
        }
        if (failed())
            return;
        if (j < n)
            invert();
    }
}

// The ladder as stored against P/E: more digits while they may make every
// element right; where none can be had, reported and left out only when it is
// not the filter at all. Measured first in extended against P/E from the poles
// and zeros (a product that loses no digit), which is cheap and, up to some
// order 20, as sharp as the width's own measure; this one decides otherwise.
template <class R>
void TLadderSynthesis<R>::check_realised_response()
{
    TLadderBranches stored(branches_.size());
    for (std::size_t k = 1; k < branches_.size(); ++k) {
        const TLadderBranchOf<R>& b = branches_[k];
        stored[k] = {b.series, to_extended(b.main), to_extended(b.tank), to_extended(b.main_loss),
                     to_extended(b.tank_loss)};
    }
    R err;
    if constexpr (std::is_same_v<R, extended>) {
        err = factored_ladder_error(work_, f_.Rg, f_.Rl, stored);
    } else {
        err = R(factored_ladder_error(rounded_for_measure(work_), f_.Rg, f_.Rl, stored));
    }
    if (err > R(ladder_tolerance) && !std::is_same_v<R, extended>)
        err = ladder_response_error(work_, R(f_.Rg), R(f_.Rl), branches_);
    response_error_ = to_extended(err);
    if (err > R(ladder_tolerance) && want_wider())
        return;
    if (err > R(realised_tolerance)) {
        f_.outcome.ladder_inexact = true;
        log("* Rede ladder imprecisa: erro relativo " + fmt_compact(to_extended(err)));
    }
}

template <class R>
void TLadderSynthesis<R>::choose_zero(int j)
{
    std::int32_t a = next_zero > m ? 0 : next_zero;
    if (answers_.replay && answers_.next_answer < answers_.zero_order.size()) {
        a = answers_.zero_order[answers_.next_answer++];
    } else {
        c_.ui.log_line("Zeros de transmissão:");
        for (int t = 1; t <= m; ++t)
            c_.ui.log_line("z(" + fmt_int(t) + "): " + real(zero_slots[t].re) + " " +
                           real(zero_slots[t].im) + "j");
        c_.ui.ask_int_in_range("Próximo zero (0=infinito)", a, 0, m);
        answers_.zero_order.push_back(a);
    }
    if (a == 0)
        whole_removal(j);
    else
        partial_removal(j, zero_slots[a]);
}

template <class R>
void TLadderSynthesis<R>::whole_removal(int j)
{
    // D vanishing means the previous step used up the whole function.
    if (N.degree <= D.degree || D.degree < 0) {
        fail_or_widen(no_pole_to_remove);
        return;
    }
    record(j, K(), R(0));
    // N and D are monic of opposite parity, so Ñ − s·D̃ loses two degrees: W − K·s.
    N.degree -= 2;
    for (int i = 1; i <= N.degree; ++i)
        N.coef[i] -= D.coef[i - 1];
    poly_monic(N, c_.tol.toln);
}

// k′ vanishes only to the digits the coefficient form keeps, which fall with the
// order like those of the extraction itself: it is measured against k, to the
// square root of the working precision, with tolm as the floor.
template <class R>
bool TLadderSynthesis<R>::shift_is_realisable(const R& k, const R& k_prime) const
{
    using std::fabs;
    using std::max;
    using std::sqrt;
    const R relative = sqrt(real_epsilon<R>());
    return 0 <= k && k <= 1 && fabs(k_prime) < max(c_.tol.tolm, R(relative * fabs(k)));
}

template <class R>
void TLadderSynthesis<R>::partial_removal(int j, const Z& s0)
{
    using std::fabs;
    using std::isfinite;
    using std::sqrt;
    if (N.degree <= D.degree || D.degree < 0) {
        fail_or_widen(no_pole_to_shift);
        return;
    }
    // k·s is the part of the pole at infinity whose removal leaves W(s0) = 0.
    const Z w_over_s0 = monic_ratio(N, D, s0) / s0;
    const R& k = w_over_s0.re;
    const R& k_prime = w_over_s0.im;
    // Formed only when it is told: a ladder creates many zeros and refuses few.
    const auto refused = [&] {
        return "* Impossível criar o zero em " + real(s0.re) + " " + real(s0.im) + "j com elementos positivos";
    };
    if (!isfinite(k) || !isfinite(k_prime)) {
        fail_or_widen(refused());
        return;
    }
    if (!shift_is_realisable(k, k_prime) && !params_.permitir) {
        // A k′ that does not vanish is rounding. A k outside [0, 1] may be the
        // filter's own or the rounding of the coefficient form, which at high
        // order can turn k negative at one width and not at the next (Cauer 37,
        // 0.1/180 dB, at 40 digits): while a wider width is left, the ladder is
        // completed as if negative elements were allowed, and it is refused
        // only if it then realises the filter.
        const R relative = sqrt(real_epsilon<R>());
        if (fabs(k_prime) >= std::max(c_.tol.tolm, R(relative * fabs(k)))) {
            fail_or_widen(refused());
            return;
        }
        if (!may_widen() || !isfinite(k)) {
            fail(refused());
            return;
        }
        if (doubtful_refusal_.empty())
            doubtful_refusal_ = refused();
    }
    record(j, K() * k, R(0));
    // The products with the zero coefficients of a polynomial of one parity
    // (half of them, while the zeros are on the axis) are left out here and
    // below: they would change nothing.
    for (int i = 1; i <= N.degree; ++i)
        if (D.coef[i - 1] != 0)
            N.coef[i] -= k * D.coef[i - 1];
    poly_monic(N, c_.tol.toln);
    s0_ = s0;
    p1_ = -2 * s0.re;
    p0_ = s0.re * s0.re + s0.im * s0.im;
    tank_pending = true;
}

template <class R>
void TLadderSynthesis<R>::tank_extraction(int j)
{
    using std::isfinite;
    const R& sigma = s0_.re;
    const R& omega = s0_.im;
    if (omega == 0) {
        fail("* Não implementada extração de polo real");
        return;
    }
    const auto no_tank = [&] {
        return "* Impossível extrair o tanque do zero em " + real(sigma) + " " + real(omega) + "j";
    };
    if (D.degree < 2) {
        fail_or_widen(no_tank());
        return;
    }
    remove_factor(D);

    // Ñ/(q·D̃) = (A·s + B)/q + the rest: A·s0 + B = Ñ(s0)/D̃(s0).
    const Z w = monic_ratio(N, D, s0_);
    const R A = w.im / omega;
    const R B = w.re - A * sigma;
    // The branch K·(A·s + B)/q inverted: x1·s + x2 + 1/(x3·s + x4).
    const R x1 = 1 / (K() * A);
    const R x2 = (p1_ - B / A) * x1;
    const R x3 = 1 / ((p0_ - (x2 / x1) * (B / A)) * x1);
    const R x4 = x3 * B / A;
    if (!isfinite(x1) || !isfinite(x2) || !isfinite(x3) || !isfinite(x4)) {
        fail_or_widen(no_tank());
        return;
    }
    record(j, x3, x1, x4, x2);
    note_extra_elements(x2, x4);
    keep_factor_in_remainder(A, B);
    remove_factor(N);
    poly_monic(N, c_.tol.toln);
    poly_monic(D, c_.tol.toln);
    tank_pending = false;
    ++next_zero;
}

// A zero off the axis needs a loss beside each reactance: x2 beside the tank
// element x1, x4 beside the main element x3. In series the tank element is the
// capacitor (x2 a conductance across it) and x4 a resistance in series with the
// inductor; in shunt the roles are exchanged.
template <class R>
void TLadderSynthesis<R>::note_extra_elements(const R& x2, const R& x4)
{
    using std::fabs;
    const R& series_with_L = series ? x4 : x2;
    const R& across_C = series ? x2 : x4;
    if (fabs(series_with_L) > c_.tol.tolm)
        log("* Em série com L: " + real(series_with_L));
    if (fabs(across_C) > c_.tol.tolm)
        log("* Em // com C: " + real(R(1 / across_C)));
}

// Ñ − (A·s + B)·D̃ keeps the factor q.
template <class R>
void TLadderSynthesis<R>::keep_factor_in_remainder(const R& A, const R& B)
{
    if (N.degree < D.degree + 1) {
        for (int i = N.degree + 1; i <= D.degree + 1; ++i)
            N.coef[i] = 0;
        N.degree = D.degree + 1;
    }
    for (int i = 0; i <= D.degree; ++i) {
        if (D.coef[i] == 0)
            continue;
        if (B != 0)
            N.coef[i] -= B * D.coef[i];
        N.coef[i + 1] -= A * D.coef[i];
    }
}

// Division by q = s² + p1·s + p0 from the lowest power up, so that the
// remainder, which should vanish, appears in the two highest quotient terms.
template <class R>
void TLadderSynthesis<R>::remove_factor(TPolyOf<R>& p)
{
    using std::fabs;
    const int d = p.degree;
    TPolyOf<R> Q;
    // At twofold by the reciprocal of p0: a quotient there costs three products.
    R inverse(0);
    if constexpr (std::is_same_v<R, twofold>)
        inverse = R(1) / p0_;
    for (int i = 0; i <= d; ++i) {
        const R older = i >= 2 ? Q.coef[i - 2] : R(0);
        const R old = i >= 1 ? Q.coef[i - 1] : R(0);
        if (p.coef[i] == 0 && older == 0 && (old == 0 || p1_ == 0)) {
            Q.coef[i] = 0;
            continue;
        }
        if constexpr (std::is_same_v<R, twofold>)
            Q.coef[i] = (p.coef[i] - older - old * p1_) * inverse;
        else
            Q.coef[i] = (p.coef[i] - older - old * p1_) / p0_;
    }
    const R top = d >= 0 ? R(fabs(Q.coef[d])) : R(0);
    const R next = d >= 1 ? R(fabs(Q.coef[d - 1])) : R(0);
    if (top > c_.tol.tolm || next > c_.tol.tolm)
        log("* Possível remoção incorreta de fator");
    p.degree = std::max(d - 2, -1);
    for (int i = 0; i <= p.degree; ++i)
        p.coef[i] = Q.coef[i];
}

// Section k = n + 1 − j, counted from the generator. The stored values are the
// elements rounded to extended; the response check evaluates exactly those.
template <class R>
void TLadderSynthesis<R>::record(int j, const R& main, const R& tank, const R& main_loss,
                                 const R& tank_loss)
{
    const int k = n + 1 - j;
    const extended stored_main = to_extended(main);
    const extended stored_tank = to_extended(tank);
    if (series) {
        f_.lad_l[k] = stored_main;
        f_.lad_c[k] = stored_tank;
    } else {
        f_.lad_c[k] = stored_main;
        f_.lad_l[k] = stored_tank;
    }
    branches_[k] = {series, R(stored_main), R(stored_tank), R(to_extended(main_loss)),
                    R(to_extended(tank_loss))};
    if (params_.listarz22)
        list_section(k, main, tank);
}

template <class R>
void TLadderSynthesis<R>::list_section(int k, const R& main, const R& tank)
{
    log("Seção no. " + fmt_int(k) + ":");
    const std::string b = fmt_compact(to_extended(main));
    const std::string a = fmt_compact(to_extended(tank));
    if (series && tank == 0) {
        log("Em série: L=" + b);
    } else if (series) {
        log("Tanque // em série:");
        log("L=" + b + " C=" + a);
    } else if (tank == 0) {
        log("Em //: C=" + b);
    } else {
        log("Tanque série em //:");
        log("C=" + b + " L=" + a);
    }
}

// The synthesis alone at a wider width, from the pass's filter brought to it.
template <class To, class From>
TLadderEnd synthesis_at_width(TComputation<From>& c, std::vector<std::string>& lines,
                              const TFilterOf<From>& work, const TFilterOf<twofold>* exact,
                              TFilter& filter, TLadderAnswers& answers, bool wider_left,
                              extended& response_error)
{
    TFilterOf<To> made;
    const TFilterOf<To>* wider = &made;
    TFilterAtWidth at;
    if constexpr (std::is_same_v<To, twofold>) {
        if (exact) {
            wider = exact;
            at = {true, true, 0};
        }
    }
    if (!at.usable)
        at = filter_at_width(work, made);
    if (!at.usable)
        return TLadderEnd::skipped;
    // Beyond twofold only a filter made again from its zeros is the pass's own.
    if (!std::is_same_v<To, twofold> && !at.from_roots)
        return TLadderEnd::skipped;
    if (std::is_same_v<From, extended> && !at.from_roots && at.pole_shift > pole_shift_limit &&
        c.widen("polos imprecisos para a rede ladder"))
        return TLadderEnd::pass;
    TComputation<To> at_width(c.params, c.ui, c.automatic, true);
    at_width.choose_zero_order = c.choose_zero_order;
    TLadderSynthesis<To> synthesis(at_width, lines, *wider, filter, answers, wider_left);
    const TLadderEnd end = synthesis.run();
    response_error = synthesis.response_error();
    if (!at_width.widen_reason.empty() && c.widen(at_width.widen_reason))
        return TLadderEnd::pass;
    return end;
}

template <class From>
TLadderEnd synthesis_at_digits(int digits, TComputation<From>& c, std::vector<std::string>& lines,
                               const TFilterOf<From>& work, const TFilterOf<twofold>* exact,
                               TFilter& filter, TLadderAnswers& answers, bool wider_left,
                               extended& response_error)
{
    if constexpr (std::is_same_v<From, extended>) {
        if (digits == twofold_digits)
            return synthesis_at_width<twofold>(c, lines, work, exact, filter, answers, wider_left,
                                               response_error);
    }
    const TWidthScope width(digits);
    return synthesis_at_width<wide>(c, lines, work, nullptr, filter, answers, wider_left, response_error);
}

// The digits a synthesis that missed P/E by `error` at `digits` shows to be
// needed: those its coefficient form lost and ladder_tolerance's 15. A response
// that is not the filter at all shows only that every digit was lost, and twice
// as many are asked for (Butterworth 30 and 40 lose some 48 and 74: their
// ladders at twofold miss by 5 and 12, Butterworth 25's by 8e-3).
extended digits_needed(int digits, extended error)
{
    using std::log10;
    if (!(error < 1))
        return 2 * extended(digits);
    return digits + log10(error) - log10(ladder_tolerance);
}

template <class R>
int pass_digits()
{
    if constexpr (std::is_same_v<R, extended>)
        return 0;
    else
        return static_cast<int>(wide::default_precision());
}

}  // namespace

// At the pass's width first; while the elements may not be right to their last
// digits, again alone at the wider widths. Only the lines of the synthesis kept
// reach the log.
template <class R>
void ladder_synthesis(TComputation<R>& c, const TFilterOf<R>& work, TFilter& filter,
                      const TFilterOf<twofold>* exact)
{
    const std::vector<int> widths = wider_synthesis_digits(pass_digits<R>());
    // At twofold first where extended would most likely lose the digits; not
    // where the synthesis asks or lists (the pass's own synthesis does that).
    bool twofold_tried = false;
    extended needed = 0;  // digits the last synthesis showed to be needed
    if constexpr (std::is_same_v<R, extended>) {
        if (exact && work.n >= twofold_first_order && !c.choose_zero_order && !c.params.listarz22 &&
            work.E.degree != work.P.degree) {
            TLadderAnswers unasked;
            std::vector<std::string> attempt;
            extended error = 0;
            const TLadderEnd e =
                synthesis_at_digits(twofold_digits, c, attempt, work, exact, filter, unasked, true, error);
            if (error > 0)
                needed = digits_needed(twofold_digits, error);
            if (e == TLadderEnd::pass) {
                c.interrupted = true;
                return;
            }
            if (e == TLadderEnd::realised) {
                for (const std::string& line : attempt)
                    c.ui.log_line(line);
                c.interrupted = false;
                return;
            }
            twofold_tried = e != TLadderEnd::skipped;
        }
    }
    TLadderAnswers answers;
    std::vector<std::string> lines;
    TLadderEnd end = TLadderSynthesis<R>(c, lines, work, filter, answers, !widths.empty()).run();
    answers.replay = true;
    for (std::size_t k = 0; end == TLadderEnd::wider && k < widths.size(); ++k) {
        const bool widest = k + 1 == widths.size();
        if ((widths[k] == twofold_digits && twofold_tried) || (widths[k] < needed && !widest))
            continue;
        std::vector<std::string> attempt;
        answers.next_answer = 0;
        extended error = 0;
        const TLadderEnd e =
            synthesis_at_digits(widths[k], c, attempt, work, exact, filter, answers, !widest, error);
        if (error > 0)
            needed = digits_needed(widths[k], error);
        if (e == TLadderEnd::pass) {
            c.interrupted = true;
            return;
        }
        if (e == TLadderEnd::skipped)
            continue;
        lines = std::move(attempt);
        end = e;
    }
    if (end == TLadderEnd::wider) {
        // No wider width could take the filter: the pass's own synthesis stands.
        lines.clear();
        answers.next_answer = 0;
        c.interrupted = false;
        end = TLadderSynthesis<R>(c, lines, work, filter, answers, false).run();
    }
    for (const std::string& line : lines)
        c.ui.log_line(line);
    c.interrupted = end != TLadderEnd::realised;
}

template void ladder_synthesis(TComputation<extended>&, const TFilterOf<extended>&, TFilter&,
                               const TFilterOf<twofold>*);
template void ladder_synthesis(TComputation<wide>&, const TFilterOf<wide>&, TFilter&,
                               const TFilterOf<twofold>*);
