#include "engine/roots.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/text_forms.h"
#include "numeric/complex.h"
#include "numeric/horner.h"
#include "numeric/polish.h"
#include "numeric/real.h"
#include "numeric/wide.h"

namespace {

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
// Iterations of the Aberth-Ehrlich polish of the roots on the polynomial: some
// ten from good starts, but from the roots of a deflation at the edge of what
// the width holds (the crowded zeros of P of Cauer 37 at 160 digits) some eighty.
constexpr int polish_iterations = 200;

template <class R>
class TNewtonRoots {
public:
    using Z = TComplexOf<R>;

    TNewtonRoots(TComputation<R>& c, const TPolyOf<Z>& x, bool use_told) : c(c), a(x)
    {
        z = Z(R(c.params.xr0), R(c.params.xi0));
        tol_root = c.tol.tolr;
        tol_mag = c.tol.tolm;
        tol_deriv = use_told ? c.tol.told : c.tol.tolm;
    }

    void run();
    const TRootsOf<R>& found() const { return roots; }

private:
    int& deg() { return a.degree; }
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
    void store_root(const Z& root);
    void reset_attempt();

    TComputation<R>& c;
    TRootsOf<R> roots;

    TPolyOf<Z> a;      // the working polynomial, complex after a complex deflation
    TPolyOf<Z> saved;  // the polynomial of a multiple root, before its derivatives
    int mult = 0;
    Z z;
    R tol_root, tol_mag, tol_deriv;
    int iter = 0;
    bool done = false;

    // The last evaluation: P(z), P′(z), their magnitudes, whether P(z) is at the
    // rounding level of its evaluation, and the last Newton step.
    Z p, d;
    THornerScratch<R> scratch;
    R pmag = R(0), dmag = R(0);
    bool at_rounding = false;
    R step = R(0);

    // Progress of the current attempt.
    bool user_driven = false;  // the restarts are spent and the user has been asked
    int restarts = 0;
    int attempt_steps = 0;
    int since_best = 0;
    R best = R(0);
    bool have_best = false;
};

template <class R>
void TNewtonRoots<R>::run()
{
    // The blank after "há" is a no-break space.
    const char* const no_roots = "* Não há\u00A0raízes a calcular";
    if (deg() < 1) {
        c.ui.log_line(no_roots);
        return;
    }
    drop_zero_leading_coefficients();
    if (deg() < 1) {
        c.ui.log_line(no_roots);
        return;
    }
    take_roots_at_origin();
    while (!done && !c.interrupted) {
        if (deg() <= 1) {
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
        using std::isfinite;
        // Zero derivative away from a root, or an overflow: Newton cannot step from here.
        if (dmag == 0 || !isfinite(pmag) || !isfinite(dmag)) {
            stuck();
            continue;
        }
        const bool was_at_rounding = at_rounding;
        newton_step();
        if (!isfinite(step)) {
            stuck();
            continue;
        }
        if (step < tol_root || was_at_rounding) {
            accept_root();
            continue;
        }
        note_progress();
    }
}

// A zero leading coefficient would make the last root a division by zero: the
// polynomial is of lower degree and its missing roots lie at infinity.
template <class R>
void TNewtonRoots<R>::drop_zero_leading_coefficients()
{
    const int declared = deg();
    while (deg() >= 1 && a.coef[deg()] == Z(0))
        --deg();
    if (deg() == declared)
        return;
    c.ui.log_line("* Coeficiente de maior grau nulo: grau reduzido a " + fmt_int(deg()));
    for (int i = deg() + 1; i <= declared; ++i) {
        roots.root_re[i] = 0;
        roots.root_im[i] = 0;
    }
}

template <class R>
void TNewtonRoots<R>::take_roots_at_origin()
{
    while (deg() > 1 && a.coef[0] == Z(0)) {
        roots.root_re[deg()] = 0;
        roots.root_im[deg()] = 0;
        c.ui.log_line(fmt_int(deg()));
        --deg();
        for (int i = 0; i <= deg(); ++i)
            a.coef[i] = a.coef[i + 1];
    }
}

// z := −a[0]/a[1], the last root (or the multiple root on its (deg−1)-th derivative).
template <class R>
void TNewtonRoots<R>::solve_linear()
{
    z = -(a.coef[0] / a.coef[1]);
    done = true;
    iter = 0;
    store_root(z);
}

// Horner's rule for P(z) and P′(z), and whether P(z) is down to the rounding of
// its own evaluation (Higham, Accuracy and Stability, §5.1).
template <class R>
void TNewtonRoots<R>::evaluate()
{
    horner_in_place(a, z, p, d, scratch);
    pmag = taxicab(p);
    dmag = taxicab(d);
    at_rounding = at_rounding_level(pmag, horner_bound(a, taxicab(z)), deg());
}

template <class R>
void TNewtonRoots<R>::newton_step()
{
    const Z delta = p / d;
    step = taxicab(delta);
    using std::isfinite;
    if (!isfinite(step))
        return;  // z stays where it was
    z = z - delta;
}

// P and P′ vanish together: a multiple root. Newton goes on with P′/deg from the same z.
template <class R>
void TNewtonRoots<R>::replace_by_derivative()
{
    if (mult == 0)
        saved = a;
    const R degree(deg());
    for (int i = 1; i <= deg(); ++i)
        a.coef[i - 1] = a.coef[i] * (R(i) / degree);
    --deg();
    ++mult;
    c.ui.log_line("+");
}

template <class R>
void TNewtonRoots<R>::accept_root()
{
    using std::fabs;
    store_root(z);
    if (mult > 0) {
        const int reduced = deg();
        a = saved;
        deg() = reduced + mult;
    }
    for (int r = 0; r <= mult; ++r)
        deflate();
    // Next start: the conjugate, the likely next root of a real polynomial.
    if (fabs(z.im) <= R(1) / 100)
        z.im = R(1) / 10;
    else
        z.im = -z.im;
    if (mult > 0)
        z.re -= R(1) / 100;
    mult = 0;
    iter = 0;
    restarts = 0;
    user_driven = false;
    reset_attempt();
}

// Division by (x − z), from the top: the forward deflation.
template <class R>
void TNewtonRoots<R>::deflate()
{
    for (int k = deg() - 1; k >= 1; --k)
        a.coef[k] = a.coef[k] + z * a.coef[k + 1];
    --deg();
    for (int i = 0; i <= deg(); ++i)
        a.coef[i] = a.coef[i + 1];
}

// The root at indices deg+mult down to deg.
template <class R>
void TNewtonRoots<R>::store_root(const Z& root)
{
    for (int i = deg() + mult; i >= deg(); --i) {
        roots.root_re[i] = root.re;
        roots.root_im[i] = root.im;
    }
}

template <class R>
void TNewtonRoots<R>::note_progress()
{
    if (!have_best || pmag < best / 2) {
        best = pmag;
        have_best = true;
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

template <class R>
void TNewtonRoots<R>::stuck()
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
template <class R>
void TNewtonRoots<R>::restart()
{
    using std::atan2;
    using std::hypot;
    using std::isfinite;
    using std::pow;
    if (mult > 0) {
        const int reduced = deg();
        a = saved;
        deg() = reduced + mult;
        mult = 0;
    }
    const R xr0(c.params.xr0);
    const R xi0(c.params.xi0);
    R radius = pow(magnitude(a.coef[0]) / magnitude(a.coef[deg()]), R(1) / deg());
    if (!isfinite(radius) || radius == 0)
        radius = hypot(xr0, xi0);
    radius *= 1 + R(restarts) / 10;
    z = golden_start(radius, R(atan2(xi0, xr0)), restarts);
    reset_attempt();
}

template <class R>
void TNewtonRoots<R>::dialogue()
{
    if (c.widen("raízes sem convergência"))
        return;
    c.ui.log_line("* Problemas de convergência em cálculo de raízes");
    if (mult > 0)
        c.ui.log_line("* Raiz de multiplicidade " + fmt_int(mult + 1));
    c.ui.log_line("  Erro atual: " + fmt_real(10, -1, to_extended(step)));
    c.ui.log_line("  Magnitude:  " + fmt_real(10, -1, to_extended(pmag)));
    c.ui.log_line("  Derivada:   " + fmt_real(10, -1, to_extended(dmag)));
    if (c.ui.ask_yes_no("Interromper (e terminar o programa)?"))
        c.ui.end_program();
    ask_real_at_width(c.ui, "Tolerância p/raízes", tol_root);
    ask_real_at_width(c.ui, "Tolerância p/magnitudes", tol_mag);
    ask_real_at_width(c.ui, "Tolerância p/derivadas", tol_deriv);
    ask_real_at_width(c.ui, "Aproximação real", z.re);
    ask_real_at_width(c.ui, "Aproximação imag", z.im);
    user_driven = true;
    iter = 0;
    reset_attempt();
}

template <class R>
void TNewtonRoots<R>::reset_attempt()
{
    attempt_steps = 0;
    since_best = 0;
    have_best = false;
}

}  // namespace

template <class R>
TRootsOf<R> find_roots(TComputation<R>& c, const TPolyOf<TComplexOf<R>>& P, bool use_told)
{
    TNewtonRoots<R> newton(c, P, use_told);
    newton.run();
    return newton.found();
}

template <class R>
TRootsOf<R> find_roots(TComputation<R>& c, const TPolyOf<R>& P, bool use_told)
{
    TPolyOf<TComplexOf<R>> complex_P;
    complex_P.degree = P.degree;
    for (int i = 0; i <= P.degree; ++i)
        complex_P.coef[i] = TComplexOf<R>(P.coef[i]);
    return find_roots(c, complex_P, use_told);
}

template <class R>
R polish_roots(TRootsOf<R>& r, int n, const TPolyOf<R>& P)
{
    using Z = TComplexOf<R>;
    Z f, f1;
    THornerScratch<R> scratch;
    return polish_roots_on(r, n, polish_iterations, [&](const Z& x) {
        horner_in_place(P, x, f, f1, scratch);
        return f / f1;
    });
}

template TRootsOf<extended> find_roots(TComputation<extended>&, const TPolyOf<extended>&, bool);
template TRootsOf<wide> find_roots(TComputation<wide>&, const TPolyOf<wide>&, bool);
template TRootsOf<extended> find_roots(TComputation<extended>&, const TPolyOf<TComplexOf<extended>>&, bool);
template TRootsOf<wide> find_roots(TComputation<wide>&, const TPolyOf<TComplexOf<wide>>&, bool);
template extended polish_roots(TRootsOf<extended>&, int, const TPolyOf<extended>&);
template wide polish_roots(TRootsOf<wide>&, int, const TPolyOf<wide>&);
