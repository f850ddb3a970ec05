#include "engine/roots.h"

#include <array>
#include <cmath>
#include <limits>

#include "model/text_forms.h"

namespace {

using TCoefs = std::array<extended, max_poly_degree + 1>;

// Starts tried before the user is asked. From a point on a symmetry line of the
// roots (u⁸ + c from −1.1 + j·1.1) Newton's iteration never leaves that line, and
// after a deflation it can fall into a cycle.
constexpr int automatic_restarts = 8;
// An attempt is stuck when |P(z)| has not halved over this many steps. Far from the
// roots, or near a cluster of them, Newton's step still divides |P(z)| by about e,
// so slow but sound progress (80 steps for some high orders) is never taken for stuck.
constexpr int stuck_window = 10;
// Any attempt this long is taken as stuck, whatever its progress.
constexpr int attempt_bound = 500;
// Once the user has been asked, the question comes back after this many further steps.
constexpr int dialogue_period = 50;
// |P(z)| below this many roundings of its Horner evaluation is zero to the precision
// of the arithmetic: no smaller step can be trusted.
constexpr extended rounding_margin = 8;

constexpr extended golden_angle = 2.39996322972865332L;

class TNewtonRoots {
public:
    TNewtonRoots(TState& st, TUserInterface& ui, bool use_told)
        : st(st), ui(ui), roots(st.roots), deg(st.stack.acc_x.degree)
    {
        const TParams& par = st.params;
        for (int i = 0; i <= deg; ++i) {
            a_re[i] = st.stack.acc_x.coef[i];
            a_im[i] = 0;
        }
        z_re = par.xr0;
        z_im = par.xi0;
        tol_root = par.tolr;
        tol_mag = par.tolm;
        tol_deriv = use_told ? par.told : par.tolm;
    }

    void run();

private:
    void drop_zero_leading_coefficients();
    void take_roots_at_origin();
    void solve_linear();
    void evaluate();
    void newton_step();
    void replace_by_derivative();
    void accept_root();
    void deflate();
    void note_progress();
    void stuck();
    void restart();
    void dialogue();
    void store_root(extended re, extended im);
    void reset_attempt();

    TState& st;
    TUserInterface& ui;
    TRoots& roots;

    TCoefs a_re{}, a_im{};
    TCoefs saved_re{}, saved_im{};
    int deg;
    int mult = 0;
    extended z_re, z_im;
    extended tol_root, tol_mag, tol_deriv;
    int iter = 0;
    bool done = false;

    // The last evaluation: P(z), P′(z), their magnitudes and the rounding level of P(z).
    extended p_re = 0, p_im = 0, d_re = 0, d_im = 0;
    extended pmag = 0, dmag = 0, rounding = 0;
    extended step = 0;

    // Progress of the current attempt.
    bool user_driven = false;  // the restarts are spent and the user has been asked
    int restarts = 0;
    int attempt_steps = 0;
    int since_best = 0;
    extended best = std::numeric_limits<extended>::infinity();
};

void TNewtonRoots::run()
{
    // The blank after "há" is a no-break space.
    const char* const no_roots = "* Não há\u00A0raízes a calcular";
    if (deg < 1) {
        ui.log_line(no_roots);
        return;
    }
    drop_zero_leading_coefficients();
    if (deg < 1) {
        ui.log_line(no_roots);
        return;
    }
    take_roots_at_origin();
    while (!done) {
        if (deg <= 1) {
            solve_linear();
            return;
        }
        evaluate();
        if (pmag == 0) {  // z is a root exactly: nothing to step
            step = 0;
            accept_root();
            continue;
        }
        if (dmag < tol_deriv && pmag < tol_mag) {
            replace_by_derivative();
            continue;
        }
        // Zero derivative away from a root, or an overflow: Newton cannot step from here.
        if (dmag == 0 || !std::isfinite(pmag) || !std::isfinite(dmag)) {
            stuck();
            continue;
        }
        const bool at_rounding_level = pmag <= rounding;
        newton_step();
        if (!std::isfinite(step)) {
            stuck();
            continue;
        }
        if (step < tol_root || at_rounding_level) {
            accept_root();
            continue;
        }
        note_progress();
    }
}

// A zero leading coefficient would make the last root a division by zero: the
// polynomial is of lower degree and its missing roots lie at infinity.
void TNewtonRoots::drop_zero_leading_coefficients()
{
    const int declared = deg;
    while (deg >= 1 && a_re[deg] == 0)
        --deg;
    if (deg == declared)
        return;
    ui.log_line("* Coeficiente de maior grau nulo: grau reduzido a " + fmt_int(deg));
    for (int i = deg + 1; i <= declared; ++i) {
        roots.root_re[i] = 0;
        roots.root_im[i] = 0;
    }
}

void TNewtonRoots::take_roots_at_origin()
{
    while (deg > 1 && a_re[0] == 0) {
        roots.root_re[deg] = 0;
        roots.root_im[deg] = 0;
        ui.log_line(fmt_int(deg));
        --deg;
        for (int i = 0; i <= deg; ++i)
            a_re[i] = a_re[i + 1];
    }
}

// z := −a[0]/a[1], the last root (or the multiple root on its (deg−1)-th derivative).
void TNewtonRoots::solve_linear()
{
    const extended den = -(a_re[1] * a_re[1] + a_im[1] * a_im[1]);
    z_re = (a_re[0] * a_re[1] + a_im[0] * a_im[1]) / den;
    z_im = (a_im[0] * a_re[1] - a_re[0] * a_im[1]) / den;
    done = true;
    iter = 0;
    store_root(z_re, z_im);
}

// Horner's rule for P(z) and P′(z), with the bound Σ|a_k|·|z|^k that scales the
// rounding error of P(z) (Higham, Accuracy and Stability, §5.1).
void TNewtonRoots::evaluate()
{
    p_re = a_re[deg];
    p_im = a_im[deg];
    d_re = p_re;
    d_im = p_im;
    const extended z_abs = std::fabs(z_re) + std::fabs(z_im);
    extended size = std::fabs(p_re) + std::fabs(p_im);
    for (int k = deg - 1; k >= 0; --k) {
        const extended t_re = p_re * z_re - p_im * z_im + a_re[k];
        const extended t_im = p_re * z_im + p_im * z_re + a_im[k];
        p_re = t_re;
        p_im = t_im;
        size = size * z_abs + std::fabs(a_re[k]) + std::fabs(a_im[k]);
        if (k > 0) {
            const extended s_re = d_re * z_re - d_im * z_im + p_re;
            const extended s_im = d_re * z_im + d_im * z_re + p_im;
            d_re = s_re;
            d_im = s_im;
        }
    }
    dmag = std::fabs(d_re) + std::fabs(d_im);
    pmag = std::fabs(p_re) + std::fabs(p_im);
    // An overflowed bound says nothing: no value is then taken as rounding.
    rounding = std::isfinite(size) ? rounding_margin * deg * std::numeric_limits<extended>::epsilon() * size : 0;
}

// δ := p/d; with both parts of d non-zero the quotients are formed without the
// squares, which overflow for large derivatives.
void TNewtonRoots::newton_step()
{
    extended delta_re, delta_im;
    if (d_re == 0 || d_im == 0) {
        const extended q = d_re * d_re + d_im * d_im;
        delta_re = (d_im * p_im + d_re * p_re) / q;
        delta_im = (d_re * p_im - d_im * p_re) / q;
    } else {
        const extended q = d_im / d_re + d_re / d_im;
        delta_re = (p_im / d_re + p_re / d_im) / q;
        delta_im = (p_im / d_im - p_re / d_re) / q;
    }
    step = std::fabs(delta_re) + std::fabs(delta_im);
    if (!std::isfinite(step))
        return;  // z stays where it was
    z_re -= delta_re;
    z_im -= delta_im;
}

// P and P′ vanish together: a multiple root. Newton goes on with P′/deg from the same z.
void TNewtonRoots::replace_by_derivative()
{
    if (mult == 0) {
        saved_re = a_re;
        saved_im = a_im;
    }
    for (int i = 1; i <= deg; ++i) {
        a_re[i - 1] = a_re[i] * i / deg;
        a_im[i - 1] = a_im[i] * i / deg;
    }
    --deg;
    ++mult;
    ui.log_line("+");
}

void TNewtonRoots::accept_root()
{
    store_root(z_re, z_im);
    if (mult > 0) {
        a_re = saved_re;
        a_im = saved_im;
        deg += mult;
    }
    for (int r = 0; r <= mult; ++r)
        deflate();
    // Next start: the conjugate, the likely next root of a real polynomial.
    if (std::fabs(z_im) <= 0.01L)
        z_im = 0.1L;
    else
        z_im = -z_im;
    if (mult > 0)
        z_re -= 0.01L;
    mult = 0;
    iter = 0;
    restarts = 0;
    user_driven = false;
    reset_attempt();
}

// Division by (x − z), from the top: the forward deflation.
void TNewtonRoots::deflate()
{
    for (int k = deg - 1; k >= 1; --k) {
        const extended t_re = a_re[k] + z_re * a_re[k + 1] - z_im * a_im[k + 1];
        const extended t_im = a_im[k] + z_re * a_im[k + 1] + z_im * a_re[k + 1];
        a_re[k] = t_re;
        a_im[k] = t_im;
    }
    --deg;
    for (int i = 0; i <= deg; ++i) {
        a_re[i] = a_re[i + 1];
        a_im[i] = a_im[i + 1];
    }
}

// The root at indices deg+mult down to deg.
void TNewtonRoots::store_root(extended re, extended im)
{
    for (int i = deg + mult; i >= deg; --i) {
        roots.root_re[i] = re;
        roots.root_im[i] = im;
    }
}

void TNewtonRoots::note_progress()
{
    if (pmag < best / 2) {
        best = pmag;
        since_best = 0;
    } else {
        ++since_best;
    }
    ++attempt_steps;
    if (user_driven) {
        ++iter;
        if (iter > dialogue_period) {
            dialogue();
            iter = 0;
        }
    } else if (since_best >= stuck_window || attempt_steps >= attempt_bound) {
        stuck();
    }
}

void TNewtonRoots::stuck()
{
    if (!user_driven && restarts < automatic_restarts) {
        ++restarts;
        restart();
    } else {
        dialogue();
    }
}

// Back to the polynomial of the current root, from a new start: on a circle of
// the roots' geometric mean radius, at an angle that is no symmetry of the roots.
void TNewtonRoots::restart()
{
    if (mult > 0) {
        a_re = saved_re;
        a_im = saved_im;
        deg += mult;
        mult = 0;
    }
    const extended a0 = std::hypot(a_re[0], a_im[0]);
    const extended an = std::hypot(a_re[deg], a_im[deg]);
    extended R = std::pow(a0 / an, 1.0L / deg);
    if (!std::isfinite(R) || R == 0)
        R = std::hypot(st.params.xr0, st.params.xi0);
    R *= 1 + 0.1L * restarts;
    const extended angle = std::atan2(st.params.xi0, st.params.xr0) + golden_angle * restarts;
    z_re = R * std::cos(angle);
    z_im = R * std::sin(angle);
    reset_attempt();
}

void TNewtonRoots::dialogue()
{
    ui.log_line("* Problemas de convergência em cálculo de raízes");
    if (mult > 0)
        ui.log_line("* Raiz de multiplicidade " + fmt_int(mult + 1));
    ui.log_line("  Erro atual: " + fmt_real(10, -1, step));
    ui.log_line("  Magnitude:  " + fmt_real(10, -1, pmag));
    ui.log_line("  Derivada:   " + fmt_real(10, -1, dmag));
    if (ui.ask_yes_no("Interromper (e terminar o programa)?"))
        ui.end_program();
    ui.ask_real("Tolerância p/raízes", tol_root);
    ui.ask_real("Tolerância p/magnitudes", tol_mag);
    ui.ask_real("Tolerância p/derivadas", tol_deriv);
    ui.ask_real("Aproximação real", z_re);
    ui.ask_real("Aproximação imag", z_im);
    user_driven = true;
    iter = 0;
    reset_attempt();
}

void TNewtonRoots::reset_attempt()
{
    attempt_steps = 0;
    since_best = 0;
    best = std::numeric_limits<extended>::infinity();
}

}  // namespace

void find_roots(TState& st, TUserInterface& ui, bool use_told)
{
    TNewtonRoots(st, ui, use_told).run();
}
