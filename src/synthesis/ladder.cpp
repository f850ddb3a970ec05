#include "synthesis/ladder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "model/text_forms.h"
#include "numeric/complex.h"
#include "numeric/horner.h"
#include "numeric/real.h"
#include "numeric/wide.h"
#include "synthesis/listings.h"
#include "synthesis/realised_response.h"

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

// Ñ(s)/D̃(s) of the monic polynomials, constants left out.
template <class R>
TComplexOf<R> monic_ratio(const TPolyOf<R>& N, const TPolyOf<R>& D, const TComplexOf<R>& s)
{
    return horner(N, s) / horner(D, s);
}

// Darlington synthesis of the doubly terminated ladder from Z22 = (Ee+Fe)/(Eo+Fo),
// seen from the load: poles at infinity removed whole, finite transmission
// zeros created by zero shifting (a partial removal that makes the remaining
// immittance vanish at the zero, then the resonant tank).
template <class R>
class TLadderSynthesis {
public:
    using Z = TComplexOf<R>;

    TLadderSynthesis(TComputation<R>& c, const TFilterOf<R>& work, TFilter& f)
        : c_(c), work_(work), f_(f), params_(c.params), n(work.n),
          branches_(static_cast<std::size_t>(std::max(work.n, 0)) + 1)
    {
    }

    void run();

private:
    bool failed() const { return c_.interrupted; }
    void fail(const std::string& message)
    {
        c_.ui.log_line(message);
        c_.interrupted = true;
    }
    // Numerical trouble: more digits, or the message as a failure.
    void fail_or_widen(const std::string& message)
    {
        if (!c_.choose_zero_order && c_.widen("rede ladder"))
            return;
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
        std::swap(N, D);
        series = !series;
    }

    TComputation<R>& c_;
    const TFilterOf<R>& work_;
    TFilter& f_;
    const TParams& params_;
    const int n;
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
void TLadderSynthesis<R>::run()
{
    if (!terminations())
        return;
    impedance_z22();
    if (params_.listarz22)
        list_z22();
    if (!accept_missing_zero_at_infinity())
        return;
    series = true;
    if (N.degree < D.degree)
        invert();  // no pole at infinity: the first element is a shunt capacitor
    place_zeros();
    extract_sections();
    if (failed())
        return;
    check_realised_response();
    if (failed())
        return;
    if (!doubtful_refusal_.empty()) {
        fail(doubtful_refusal_);
        return;
    }
    c_.ui.log_line("- Rede ladder LC d. t. calculada");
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
    c_.ui.log_line(no_zero_at_infinity);
    if (!c_.ui.ask_yes_no("Prosseguir?")) {
        c_.interrupted = true;
        return false;
    }
    c_.ui.log_line("* Vai ficar faltando um elemento no final");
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

// The ladder as stored, evaluated at this width, against P/E at this width:
// more digits while they may make every element right; where none can be had,
// reported and left out only when it is not the filter at all.
template <class R>
void TLadderSynthesis<R>::check_realised_response()
{
    const R err = ladder_response_error(work_, R(f_.Rg), R(f_.Rl), branches_);
    if (err > R(ladder_tolerance) && c_.widen("rede ladder imprecisa"))
        return;
    if (err > R(realised_tolerance)) {
        f_.outcome.ladder_inexact = true;
        c_.ui.log_line("* Rede ladder imprecisa: erro relativo " + fmt_compact(to_extended(err)));
    }
}

template <class R>
void TLadderSynthesis<R>::choose_zero(int j)
{
    c_.ui.log_line("Zeros de transmissão:");
    for (int t = 1; t <= m; ++t)
        c_.ui.log_line("z(" + fmt_int(t) + "): " + real(zero_slots[t].re) + " " +
                       real(zero_slots[t].im) + "j");
    std::int32_t a = next_zero > m ? 0 : next_zero;
    c_.ui.ask_int_in_range("Próximo zero (0=infinito)", a, 0, m);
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
    const std::string refused = "* Impossível criar o zero em " + real(s0.re) + " " + real(s0.im) +
                                "j com elementos positivos";
    if (!isfinite(k) || !isfinite(k_prime)) {
        fail_or_widen(refused);
        return;
    }
    if (!shift_is_realisable(k, k_prime) && !params_.permitir) {
        // A k′ that does not vanish is rounding. A k outside [0, 1] may be the
        // filter's own or the rounding of the coefficient form, which at high
        // order can turn k negative at one width and not at the next (Cauer 37,
        // 0.1/180 dB, at 40 digits): in a pass that may widen, the ladder is
        // completed as if negative elements were allowed, and it is refused
        // only if it then realises the filter.
        const R relative = sqrt(real_epsilon<R>());
        if (fabs(k_prime) >= std::max(c_.tol.tolm, R(relative * fabs(k)))) {
            fail_or_widen(refused);
            return;
        }
        if (!c_.automatic || c_.choose_zero_order || !isfinite(k)) {
            fail(refused);
            return;
        }
        if (doubtful_refusal_.empty())
            doubtful_refusal_ = refused;
    }
    record(j, K() * k, R(0));
    for (int i = 1; i <= N.degree; ++i)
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
    const std::string no_tank =
        "* Impossível extrair o tanque do zero em " + real(sigma) + " " + real(omega) + "j";
    if (D.degree < 2) {
        fail_or_widen(no_tank);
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
        fail_or_widen(no_tank);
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
        c_.ui.log_line("* Em série com L: " + real(series_with_L));
    if (fabs(across_C) > c_.tol.tolm)
        c_.ui.log_line("* Em // com C: " + real(R(1 / across_C)));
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
    for (int i = 0; i <= d; ++i) {
        const R older = i >= 2 ? Q.coef[i - 2] : R(0);
        const R old = i >= 1 ? Q.coef[i - 1] : R(0);
        Q.coef[i] = (p.coef[i] - older - old * p1_) / p0_;
    }
    const R top = d >= 0 ? R(fabs(Q.coef[d])) : R(0);
    const R next = d >= 1 ? R(fabs(Q.coef[d - 1])) : R(0);
    if (top > c_.tol.tolm || next > c_.tol.tolm)
        c_.ui.log_line("* Possível remoção incorreta de fator");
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
    TUserInterface& ui = c_.ui;
    ui.log_line("Seção no. " + fmt_int(k) + ":");
    const std::string b = fmt_compact(to_extended(main));
    const std::string a = fmt_compact(to_extended(tank));
    if (series && tank == 0) {
        ui.log_line("Em série: L=" + b);
    } else if (series) {
        ui.log_line("Tanque // em série:");
        ui.log_line("L=" + b + " C=" + a);
    } else if (tank == 0) {
        ui.log_line("Em //: C=" + b);
    } else {
        ui.log_line("Tanque série em //:");
        ui.log_line("C=" + b + " L=" + a);
    }
}

}  // namespace

template <class R>
void ladder_synthesis(TComputation<R>& c, const TFilterOf<R>& work, TFilter& filter)
{
    TLadderSynthesis<R>(c, work, filter).run();
}

template void ladder_synthesis(TComputation<extended>&, const TFilterOf<extended>&, TFilter&);
template void ladder_synthesis(TComputation<wide>&, const TFilterOf<wide>&, TFilter&);
