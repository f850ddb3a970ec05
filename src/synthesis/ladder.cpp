#include "synthesis/ladder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "model/text_forms.h"
#include "synthesis/listings.h"
#include "synthesis/realised_response.h"

namespace {

// The blank after "há" is a no-break space in these three messages.
const char* const no_zero_at_infinity =
    "* Realização normal em \"ladder\" duplamente terminada impossível: "
    "Não há\u00a0zero no infinito";
const char* const no_pole_to_remove = "* Não há\u00a0polo no infinito para extrair";
const char* const no_pole_to_shift = "* Não há\u00a0polo no infinito para extrair parcialmente";

extended coef_or_zero(const TPoly& p, int i)
{
    return i <= p.degree ? p.coef[i] : 0;
}

// Ñ(s)/D̃(s) of the monic polynomials, constants left out.
TComplex monic_ratio(const TPoly& N, const TPoly& D, TComplex s)
{
    TComplex num = 0;
    for (int i = N.degree; i >= 0; --i)
        num = num * s + N.coef[i];
    TComplex den = 0;
    for (int i = D.degree; i >= 0; --i)
        den = den * s + D.coef[i];
    return num / den;
}

// Darlington synthesis of the doubly terminated ladder from Z22 = (Ee+Fe)/(Eo+Fo),
// seen from the load: poles at infinity removed whole, finite transmission
// zeros created by zero shifting (a partial removal that makes the remaining
// immittance vanish at the zero, then the resonant tank).
class TLadderSynthesis {
public:
    TLadderSynthesis(TState& st, TUserInterface& ui, TFilter& f)
        : st_(st), ui_(ui), f_(f), prm_(st.params), n(f.n),
          branches_(static_cast<std::size_t>(std::max(f.n, 0)) + 1)
    {
    }

    void run();

private:
    bool failed() const { return st_.interrupted; }
    void fail(const std::string& message)
    {
        ui_.log_line(message);
        st_.interrupted = true;
    }
    std::string real(extended x) const { return fmt_real(prm_.cm, prm_.dc, x); }
    extended K() const { return N.cte / D.cte; }

    bool terminations();
    void impedance_z22();
    void choose_zero(int j);
    void whole_removal(int j);
    void partial_removal(int j, TComplex s0);
    void tank_extraction(int j);
    void remove_factor(TPoly& p);
    void record(int j, extended main, extended tank, extended main_loss = 0,
                extended tank_loss = 0);
    void invert()
    {
        std::swap(N, D);
        series = !series;
    }

    TState& st_;
    TUserInterface& ui_;
    TFilter& f_;
    const TParams& prm_;
    const int n;
    extended h = 1;
    TPoly N, D;
    bool series = true;
    bool tank_pending = false;
    int next_zero = 1;
    int m = 0;
    std::array<TComplex, max_order / 2 + 1> zero_slots{};
    TComplex s0_;  // the zero being created
    extended p1_ = 0, p0_ = 0;  // its factor s² + p1·s + p0
    TLadderBranches branches_;
};

void TLadderSynthesis::run()
{
    if (!terminations())
        return;
    impedance_z22();
    if (prm_.listarz22) {
        ui_.log_line("rg= " + real(f_.Rg));
        ui_.log_line("rl= " + real(f_.Rl));
        ui_.log_line("Numerador da impedância Z22 (Ee+Fe):");
        list_save_poly(st_, ui_, N);
        ui_.log_line("Denominador da impedância Z22 (Eo+Fo):");
        list_save_poly(st_, ui_, D);
    }
    if (f_.E.degree == f_.P.degree) {
        ui_.log_line(no_zero_at_infinity);
        if (!ui_.ask_yes_no("Prosseguir?")) {
            st_.interrupted = true;
            return;
        }
        ui_.log_line("* Vai ficar faltando um elemento no final");
    }

    series = true;
    if (N.degree < D.degree)
        invert();  // no pole at infinity: the first element is a shunt capacitor

    // The highest zeros go to both ends of the ladder (slot 1 is created first,
    // nearest the load), those nearest the passband to its middle: this is what
    // makes the ladder come out symmetric or antimetric.
    m = std::clamp(f_.P.degree / 2, 0, max_order / 2);
    for (int i = 1; i <= m; ++i) {
        const int slot = i % 2 != 0 ? i / 2 + 1 : m - i / 2 + 1;
        zero_slots[slot] = TComplex(f_.zero_re[i], f_.zero_im[i]);
    }
    const int s_start = (n - f_.P.degree - 1) / 2 + 1;

    tank_pending = false;
    next_zero = 1;
    for (int j = 1; j <= n && j <= max_order; ++j) {
        if (tank_pending) {
            tank_extraction(j);
        } else if (st_.choose_zero_order) {
            choose_zero(j);
        } else if (j < s_start || next_zero > m ||
                   (n % 2 == 0 && j == n / 2 && m % 2 == 0)) {
            whole_removal(j);
        } else {
            partial_removal(j, zero_slots[next_zero]);
        }
        if (failed())
            return;
        if (j < n)
            invert();
    }

    const extended err = ladder_response_error(f_, f_.Rg, f_.Rl, branches_);
    if (err > realised_tolerance) {
        ui_.log_line("* Rede ladder imprecisa: erro relativo " + fmt_compact(err));
        f_.outcome.ladder_inexact = true;
    }
    ui_.log_line("- Rede ladder LC d. t. calculada");
}

bool TLadderSynthesis::terminations()
{
    const extended E0 = f_.E.cte * coef_or_zero(f_.E, 0);
    const extended F0 = f_.F.cte * coef_or_zero(f_.F, 0);
    extended Rl = 1;
    extended Rg = (E0 + F0) / (E0 - F0);
    // E(0)² = F(0)² + P(0)²: only a transmission zero at the origin makes E(0) = ±F(0).
    if (!std::isfinite(Rg) || !(Rg > 0)) {
        fail("* Impossível calcular as terminações: zero de transmissão em s = 0");
        return false;
    }
    h = 1;
    if (prm_.term == 0) {
        h = std::sqrt(1 / (Rl * Rg));
        Rl = h * Rl;
        Rg = h * Rg;
    } else if (prm_.term == 2) {
        h = 1 / Rg;
        Rl = 1 / Rg;
        Rg = 1;
    }
    f_.Rg = Rg;
    f_.Rl = Rl;
    return true;
}

void TLadderSynthesis::impedance_z22()
{
    N = TPoly{};
    D = TPoly{};
    N.degree = D.degree = std::clamp(n, 0, max_poly_degree);
    for (int i = 0; i <= N.degree; ++i) {
        const extended v = f_.E.cte * coef_or_zero(f_.E, i) + f_.F.cte * coef_or_zero(f_.F, i);
        N.coef[i] = i % 2 == 0 ? v : 0;
        D.coef[i] = i % 2 == 0 ? 0 : v;
    }
    N.cte = h;
    D.cte = 1;
    poly_monic(N, prm_.toln);
    poly_monic(D, prm_.toln);
}

void TLadderSynthesis::choose_zero(int j)
{
    ui_.log_line("Zeros de transmissão:");
    for (int t = 1; t <= m; ++t)
        ui_.log_line("z(" + fmt_int(t) + "): " + real(zero_slots[t].real()) + " " +
                     real(zero_slots[t].imag()) + "j");
    std::int32_t a = next_zero > m ? 0 : next_zero;
    ui_.ask_int_in_range("Próximo zero (0=infinito)", a, 0, m);
    if (a == 0)
        whole_removal(j);
    else
        partial_removal(j, zero_slots[a]);
}

void TLadderSynthesis::whole_removal(int j)
{
    // D vanishing means the previous step used up the whole function.
    if (N.degree <= D.degree || D.degree < 0) {
        fail(no_pole_to_remove);
        return;
    }
    record(j, K(), 0);
    // N and D are monic of opposite parity, so Ñ − s·D̃ loses two degrees: W − K·s.
    N.degree -= 2;
    for (int i = 1; i <= N.degree; ++i)
        N.coef[i] -= D.coef[i - 1];
    poly_monic(N, prm_.toln);
}

void TLadderSynthesis::partial_removal(int j, TComplex s0)
{
    if (N.degree <= D.degree || D.degree < 0) {
        fail(no_pole_to_shift);
        return;
    }
    const extended sigma = s0.real();
    const extended omega = s0.imag();
    // k·s is the part of the pole at infinity whose removal leaves W(s0) = 0.
    const TComplex w_over_s0 = monic_ratio(N, D, s0) / s0;
    const extended k = w_over_s0.real();
    const extended k_prime = w_over_s0.imag();
    // k′ vanishes only to the digits the coefficient form keeps, which fall with
    // the order like those of the extraction itself: measure it against k, to the
    // square root of the working precision, with tolm as the floor.
    const extended relative = std::sqrt(std::numeric_limits<extended>::epsilon());
    const bool finite = std::isfinite(k) && std::isfinite(k_prime);
    const bool positive =
        0 <= k && k <= 1 && std::fabs(k_prime) < std::max(prm_.tolm, relative * std::fabs(k));
    if (!finite || !(positive || prm_.permitir)) {
        fail("* Impossível criar o zero em " + real(sigma) + " " + real(omega) +
             "j com elementos positivos");
        return;
    }
    record(j, K() * k, 0);
    for (int i = 1; i <= N.degree; ++i)
        N.coef[i] -= k * D.coef[i - 1];
    poly_monic(N, prm_.toln);
    s0_ = s0;
    p1_ = -2 * sigma;
    p0_ = sigma * sigma + omega * omega;
    tank_pending = true;
}

void TLadderSynthesis::tank_extraction(int j)
{
    const extended sigma = s0_.real();
    const extended omega = s0_.imag();
    if (omega == 0) {
        fail("* Não implementada extração de polo real");
        return;
    }
    const std::string no_tank =
        "* Impossível extrair o tanque do zero em " + real(sigma) + " " + real(omega) + "j";
    if (D.degree < 2) {
        fail(no_tank);
        return;
    }
    remove_factor(D);

    // Ñ/(q·D̃) = (A·s + B)/q + the rest: A·s0 + B = Ñ(s0)/D̃(s0).
    const TComplex w = monic_ratio(N, D, s0_);
    const extended A = w.imag() / omega;
    const extended B = w.real() - A * sigma;
    // The branch K·(A·s + B)/q inverted: x1·s + x2 + 1/(x3·s + x4).
    const extended x1 = 1 / (K() * A);
    const extended x2 = (p1_ - B / A) * x1;
    const extended x3 = 1 / ((p0_ - (x2 / x1) * (B / A)) * x1);
    const extended x4 = x3 * B / A;
    if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(x3) || !std::isfinite(x4)) {
        fail(no_tank);
        return;
    }
    record(j, x3, x1, x4, x2);

    // A zero off the axis needs a loss beside each reactance: x2 beside the tank
    // element x1, x4 beside the main element x3. In series the tank element is
    // the capacitor (x2 a conductance across it) and x4 a resistance in series
    // with the inductor; in shunt the roles are exchanged.
    const extended series_with_L = series ? x4 : x2;
    const extended across_C = series ? x2 : x4;
    if (std::fabs(series_with_L) > prm_.tolm)
        ui_.log_line("* Em série com L: " + real(series_with_L));
    if (std::fabs(across_C) > prm_.tolm)
        ui_.log_line("* Em // com C: " + real(1 / across_C));

    // Ñ − (A·s + B)·D̃ keeps the factor q.
    if (N.degree < D.degree + 1) {
        for (int i = N.degree + 1; i <= D.degree + 1; ++i)
            N.coef[i] = 0;
        N.degree = D.degree + 1;
    }
    for (int i = 0; i <= D.degree; ++i) {
        N.coef[i] -= B * D.coef[i];
        N.coef[i + 1] -= A * D.coef[i];
    }
    remove_factor(N);
    poly_monic(N, prm_.toln);
    poly_monic(D, prm_.toln);
    tank_pending = false;
    ++next_zero;
}

// Division by q = s² + p1·s + p0 from the lowest power up, so that the
// remainder, which should vanish, appears in the two highest quotient terms.
void TLadderSynthesis::remove_factor(TPoly& p)
{
    const int d = p.degree;
    std::array<extended, max_poly_degree + 1> Q{};
    for (int i = 0; i <= d; ++i) {
        const extended older = i >= 2 ? Q[i - 2] : 0;
        const extended old = i >= 1 ? Q[i - 1] : 0;
        Q[i] = (p.coef[i] - older - old * p1_) / p0_;
    }
    const extended top = d >= 0 ? std::fabs(Q[d]) : 0;
    const extended next = d >= 1 ? std::fabs(Q[d - 1]) : 0;
    if (top > prm_.tolm || next > prm_.tolm)
        ui_.log_line("* Possível remoção incorreta de fator");
    p.degree = std::max(d - 2, -1);
    for (int i = 0; i <= p.degree; ++i)
        p.coef[i] = Q[i];
}

void TLadderSynthesis::record(int j, extended main, extended tank, extended main_loss,
                              extended tank_loss)
{
    const int k = n + 1 - j;
    if (series) {
        f_.lad_l[k] = main;
        f_.lad_c[k] = tank;
    } else {
        f_.lad_c[k] = main;
        f_.lad_l[k] = tank;
    }
    branches_[k] = {series, main, tank, main_loss, tank_loss};
    if (!prm_.listarz22)
        return;
    ui_.log_line("Seção no. " + fmt_int(k) + ":");
    const std::string b = fmt_compact(main);
    const std::string a = fmt_compact(tank);
    if (series && tank == 0) {
        ui_.log_line("Em série: L=" + b);
    } else if (series) {
        ui_.log_line("Tanque // em série:");
        ui_.log_line("L=" + b + " C=" + a);
    } else if (tank == 0) {
        ui_.log_line("Em //: C=" + b);
    } else {
        ui_.log_line("Tanque série em //:");
        ui_.log_line("C=" + b + " L=" + a);
    }
}

}  // namespace

void ladder_synthesis(TState& st, TUserInterface& ui, TFilter& filter)
{
    TLadderSynthesis(st, ui, filter).run();
}
