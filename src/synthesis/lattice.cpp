#include "synthesis/lattice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/lattice_text.h"
#include "model/text_forms.h"
#include "numeric/complex.h"
#include "numeric/horner.h"
#include "numeric/twofold.h"
#include "numeric/wide.h"
#include "synthesis/realised_response.h"
#include "synthesis/synthesis_width.h"

namespace {

template <class R>
using TComplexPolyOf = TPolyOf<TComplexOf<R>>;

// Π (s − p) over the given poles.
template <class R>
TComplexPolyOf<R> product_of_factors(const std::vector<TComplexOf<R>>& poles)
{
    using Z = TComplexOf<R>;
    TComplexPolyOf<R> p;
    p.degree = 0;
    p.coef[0] = Z(1);
    for (const Z& root : poles) {
        ++p.degree;
        p.coef[p.degree] = Z(0);
        for (int k = p.degree; k >= 1; --k)
            p.coef[k] = p.coef[k - 1] - root * p.coef[k];
        p.coef[0] = -(root * p.coef[0]);
    }
    return p;
}

template <class R>
struct TPoleGroup {
    std::vector<TComplexOf<R>> poles;
    std::vector<TComplexOf<R>> residues;
};

// D(s) = Π (s − p) and N(s) = Σ r_k·Π_{j≠k} (s − p_j): N/D is the group's part
// of the partial fractions of P/E.
template <class R>
void arm_polynomials(const TPoleGroup<R>& g, TComplexPolyOf<R>& D, TComplexPolyOf<R>& N)
{
    using Z = TComplexOf<R>;
    D = product_of_factors(g.poles);
    N = TComplexPolyOf<R>{};
    const int m = D.degree;
    N.degree = m - 1;
    // Π_{j≠k} (s − p_j) = D/(s − p_k), by synthetic division from the top
    // (D is monic): O(m) a pole rather than a product of m − 1 factors.
    for (std::size_t k = 0; k < g.poles.size(); ++k) {
        const Z& p = g.poles[k];
        Z q(1);  // the quotient's coefficient of s^(m−1)
        N.coef[m - 1] += g.residues[k];
        for (int i = m - 1; i >= 1; --i) {
            q = D.coef[i] + p * q;
            N.coef[i - 1] += g.residues[k] * q;
        }
    }
}

// Whether group b holds exactly the conjugates of group a's poles, and their
// residues the conjugates of a's.
template <class R>
bool conjugate_groups(const TPoleGroup<R>& a, const TPoleGroup<R>& b)
{
    if (a.poles.size() != b.poles.size())
        return false;
    std::vector<bool> taken(b.poles.size(), false);
    for (std::size_t k = 0; k < a.poles.size(); ++k) {
        bool found = false;
        for (std::size_t j = 0; j < b.poles.size() && !found; ++j) {
            if (taken[j] || !(b.poles[j] == conj(a.poles[k])) || !(b.residues[j] == conj(a.residues[k])))
                continue;
            taken[j] = found = true;
        }
        if (!found)
            return false;
    }
    return true;
}

template <class R>
class TLatticeSynthesis {
public:
    using Z = TComplexOf<R>;

    // The lines it logs are held in `lines` until the caller keeps this width.
    TLatticeSynthesis(TComputation<R>& c, std::vector<std::string>& lines, const TFilterOf<R>& work,
                      TFilter& f)
        : c_(c), lines_(lines), work_(work), f_(f), params_(c.params), n_(work.n)
    {
    }

    void run();
    // What the expansions left that should vanish, relative to the elements
    // beside it: the imaginary parts of the inductors and capacitors, the real
    // parts of the constants after the termination's (for an odd order the
    // whole constants, the arms being 1 plus a reactance). The coefficient form
    // loses digits the arms' responses do not show (Cauer 11 at 1/40 dB: elements
    // off by 5e-13, arms true to their partial fractions within 1e-18); these
    // leftovers show them (1.5e-13 there).
    extended digits_lost() const { return std::max(leftover(f_.lat_a), leftover(f_.lat_b)); }

private:
    void log(const std::string& line) { lines_.push_back(line); }
    void fail(const std::string& message)
    {
        log(message);
        c_.interrupted = true;
    }
    extended leftover(const TLatticeNet& block) const;
    void fail_or_widen(const std::string& message)
    {
        if (c_.widen("rede lattice"))
            return;
        fail(message);
    }
    std::vector<Z> poles_by_angle() const;
    std::vector<Z> residues_at(const std::vector<Z>& poles) const;
    void expand_arms(const std::vector<Z>& poles, const std::vector<Z>& residues);
    void check_realised_response();
    void expand(TComplexPolyOf<R> N, TComplexPolyOf<R> D, TLatticeNet& block);
    bool remove(TComplexPolyOf<R>& N, const TComplexPolyOf<R>& D, int e, bool mode, int& counter,
                TLatticeNet& block);
    bool append_rounded(TLatticeNet& block, TLatticeElement e, const Z& value);
    bool append(TLatticeNet& block, TLatticeElement e, const TComplex& value);
    void unbalanced(TLatticeNet& out, bool couplings);

    TComputation<R>& c_;
    std::vector<std::string>& lines_;
    const TFilterOf<R>& work_;
    TFilter& f_;
    const TParams& params_;
    const int n_;
};

template <class R>
extended TLatticeSynthesis<R>::leftover(const TLatticeNet& block) const
{
    using std::fabs;
    extended worst = 0;
    extended pole_size = 0;  // the last inductor's or capacitor's
    bool termination = true;
    for (int i = 1; i <= block.count; ++i) {
        const TLatticeElement& e = block.elements[i];
        const bool pole = reactive_kind(e.kind);
        const extended re = e.value.re;
        const extended im = e.value.im;
        if (pole) {
            pole_size = fabs(re);
            if (pole_size > 0)
                worst = std::max(worst, fabs(im) / pole_size);
        } else if (termination) {
            termination = false;
        } else if (pole_size > 0) {
            const extended left = n_ % 2 != 0 ? std::hypot(re, im) : fabs(re);
            worst = std::max(worst, left / pole_size);
        }
    }
    return std::isfinite(worst) ? worst : std::numeric_limits<extended>::max();
}

template <class R>
void TLatticeSynthesis<R>::run()
{
    if (n_ < 2) {
        log("* Não implementada lattice de ordem 1");
        f_.outcome.lattice_unrealised = true;
        f_.lat_a.count = f_.lat_b.count = f_.lat_com.count = f_.lat_sem.count = 0;
        return;
    }
    if (work_.E.degree == work_.P.degree) {
        fail("* Realização em \"lattice\" duplamente terminada impossível: "
             "Não há zero no infinito");
        return;
    }
    const std::vector<Z> poles = poles_by_angle();
    expand_arms(poles, residues_at(poles));
    if (c_.interrupted)
        return;
    unbalanced(f_.lat_com, true);
    unbalanced(f_.lat_sem, false);
    if (c_.interrupted)
        return;
    check_realised_response();
    if (c_.interrupted)
        return;
    log("- Rede lattice e derivadas calculadas");
}

// By increasing arctan(Im/Re): in the left half-plane the upper poles from the
// highest Q down, the real ones, then the lower ones, so that conjugates sit at
// mirrored places i and n + 1 − i. Strict comparison: ties keep order.
template <class R>
std::vector<TComplexOf<R>> TLatticeSynthesis<R>::poles_by_angle() const
{
    using std::atan;
    const int n = std::min(n_, max_order);
    std::vector<Z> poles;
    for (int k = 1; k <= n; ++k)
        poles.emplace_back(work_.pole_re[k], work_.pole_im[k]);
    // Twofold has no arctangent of its own; extended's orders the poles as well.
    auto theta = [](const Z& p) {
        if constexpr (std::is_same_v<R, twofold>)
            return std::atan(to_extended(p.im / p.re));
        else
            return R(atan(p.im / p.re));
    };
    // Each angle once, the poles sorted with them.
    using Angle = decltype(theta(poles.front()));
    std::vector<Angle> angles;
    for (const Z& p : poles)
        angles.push_back(theta(p));
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < n; ++i) {
            if (angles[i + 1] < angles[i]) {
                std::swap(poles[i], poles[i + 1]);
                std::swap(angles[i], angles[i + 1]);
                swapped = true;
            }
        }
    }
    return poles;
}

// Residues of P/Π(s − p) at simple poles.
template <class R>
std::vector<TComplexOf<R>> TLatticeSynthesis<R>::residues_at(const std::vector<Z>& poles) const
{
    const int n = static_cast<int>(poles.size());
    // The exact conjugate of each pole off the axis, where the list holds it.
    std::vector<int> partner(static_cast<std::size_t>(n), -1);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n && partner[k] < 0; ++j)
            if (j != k && poles[k].im != 0 && poles[j].re == poles[k].re && poles[j].im == -poles[k].im)
                partner[k] = j;
    // P even in s (no odd power), as a filter with no zero of F at the origin or
    // an even number has it: P(s) = Pe(s²), half the products.
    const bool even = poly_parity(work_.P) == 0;
    std::vector<Z> residues(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        // P is real: at the conjugate of a pole already taken, the conjugate residue.
        if (partner[k] >= 0 && partner[k] < k) {
            residues[k] = conj(residues[partner[k]]);
            continue;
        }
        const Z& p = poles[k];
        Z value;
        if (even && work_.P.degree >= 0) {
            value = horner_in_square(work_.P, 0, Z(p * p));
        } else {
            value = horner(work_.P, p);
        }
        value = work_.P.cte * value;
        // A pair q, q̄ other than p's own: (p − q)(p − q̄) = (p − Re q)² + (Im q)²,
        // one product for two.
        Z product(1);
        for (int j = 0; j < n; ++j) {
            if (j == k)
                continue;
            const Z& q = poles[j];
            const int pair = partner[j];
            if (pair >= 0 && pair != k) {
                if (q.im < 0)
                    continue;  // taken with its partner above the axis
                const Z d = p - q.re;
                product = product * (d * d + q.im * q.im);
                continue;
            }
            product = product * (p - q);
        }
        residues[k] = value / product;
    }
    return residues;
}

// Alternate poles between the arms (for odd n a conjugate pair stays together)
// and expand each arm's immittance.
template <class R>
void TLatticeSynthesis<R>::expand_arms(const std::vector<Z>& poles, const std::vector<Z>& residues)
{
    const int n = static_cast<int>(poles.size());
    TPoleGroup<R> A, B;
    for (int i = 1; i <= n; ++i) {
        TPoleGroup<R>& g = ((i % 2) ^ ((n / 2) % 2)) == 1 ? A : B;
        g.poles.push_back(poles[i - 1]);
        g.residues.push_back(residues[i - 1]);
    }
    // For an even order each arm holds the conjugates of the other's poles:
    // B's immittance is then A's with every coefficient conjugated, and so is
    // its expansion, element by element (complex arithmetic commutes with
    // conjugation exactly), lines logged included.
    if (n % 2 == 0 && conjugate_groups(A, B)) {
        TComplexPolyOf<R> DA, NA;
        arm_polynomials(A, DA, NA);
        const Z factor(R(0), R(-1));
        for (int i = 0; i <= DA.degree; ++i)
            DA.coef[i] = DA.coef[i] / factor;
        const std::size_t first_line = lines_.size();
        expand(DA, NA, f_.lat_a);
        if (c_.interrupted)
            return;
        const std::vector<std::string> own(lines_.begin() + static_cast<std::ptrdiff_t>(first_line), lines_.end());
        lines_.insert(lines_.end(), own.begin(), own.end());
        f_.lat_b = f_.lat_a;
        for (int i = 1; i <= f_.lat_b.count; ++i) {
            extended& im = f_.lat_b.elements[i].value.im;
            if (im != 0)
                im = -im;
        }
        return;
    }
    TComplexPolyOf<R> DA, NA, DB, NB;
    arm_polynomials(A, DA, NA);
    arm_polynomials(B, DB, NB);
    for (int i = 0; i <= DB.degree; ++i)
        DB.coef[i] = -DB.coef[i];
    // 1/(1+Za) − 1/(1+Zb) = P/E for odd n; for even n the arms carry a factor −j.
    const Z factor = n % 2 != 0 ? Z(1) : Z(R(0), R(-1));
    for (int i = 0; i <= DA.degree; ++i)
        DA.coef[i] = DA.coef[i] / factor;
    for (int i = 0; i <= DB.degree; ++i)
        DB.coef[i] = DB.coef[i] / factor;
    expand(DA, NA, f_.lat_a);
    if (c_.interrupted)
        return;
    expand(DB, NB, f_.lat_b);
}

template <class R>
void TLatticeSynthesis<R>::check_realised_response()
{
    // At twofold measured first against the filter rounded to extended, which is
    // cheap and serves while P/E in coefficient form keeps its digits there; at
    // twofold itself where it misses (Chebyshev 40 at 0.5 dB: |P/E| at the band
    // edge off by 4e-6 in extended, the lattice right to 1e-18).
    R err;
    if constexpr (std::is_same_v<R, twofold>) {
        err = R(lattice_response_error(rounded_for_measure(work_), f_.lat_a, f_.lat_b, params_.expandirz));
        if (err > R(realised_tolerance))
            err = lattice_response_error(work_, f_.lat_a, f_.lat_b, params_.expandirz);
    } else {
        err = lattice_response_error(work_, f_.lat_a, f_.lat_b, params_.expandirz);
    }
    if (err > R(realised_tolerance)) {
        if (c_.widen("rede lattice imprecisa"))
            return;
        f_.outcome.lattice_inexact = true;
        log("* Rede lattice imprecisa: erro relativo " + fmt_compact(to_extended(err)));
    }
}

// Continued-fraction (Cauer) expansion of N/D about infinity: a pole at infinity
// and a constant per pass, then the remainder inverted.
template <class R>
void TLatticeSynthesis<R>::expand(TComplexPolyOf<R> N, TComplexPolyOf<R> D, TLatticeNet& block)
{
    if (std::abs(N.degree - D.degree) >= 2) {
        fail("* Imitância inválida");
        return;
    }
    bool mode = params_.expandirz;
    int counter = 0;
    block.count = 0;
    if (N.degree < D.degree) {
        poly_swap(N, D);
        mode = !mode;
    }
    do {
        const bool pole = remove(N, D, 1, mode, counter, block);
        if (c_.interrupted)
            return;
        const bool constant = remove(N, D, 0, mode, counter, block);
        if (c_.interrupted)
            return;
        if (!pole && !constant) {
            // Nothing left that this expansion can take: it would only turn round.
            fail_or_widen("* Expansão interrompida: a imitância não se reduz");
            return;
        }
        poly_swap(N, D);
        mode = !mode;
    } while (D.degree >= 0);
}

template <class R>
bool TLatticeSynthesis<R>::remove(TComplexPolyOf<R>& N, const TComplexPolyOf<R>& D, int e,
                                  bool mode, int& counter, TLatticeNet& block)
{
    using std::fabs;
    const int d = D.degree;
    const bool negligible =
        d < 0 || (fabs(D.coef[d].re) < c_.tol.tolm && fabs(D.coef[d].im) < c_.tol.tolm);
    if (negligible || N.degree - d != e) {
        log("* Nada a extrair");
        return false;
    }
    const Z v = N.coef[d + e] / D.coef[d];
    for (int i = e; i <= d + e; ++i)
        N.coef[i] -= v * D.coef[i - e];
    --N.degree;  // the top coefficient left is only rounding
    TLatticeKind kind;
    if (e == 1) {
        ++counter;
        kind = mode ? TLatticeKind::inductance : TLatticeKind::capacitance;
    } else {
        kind = mode ? TLatticeKind::resistance : TLatticeKind::conductance;
    }
    return append_rounded(block, {kind, TLatticeRole::own, counter, {}}, v);
}

// The element as stored: rounded to extended.
template <class R>
bool TLatticeSynthesis<R>::append_rounded(TLatticeNet& block, TLatticeElement e, const Z& value)
{
    return append(block, e, TComplex(to_extended(value.re), to_extended(value.im)));
}

template <class R>
bool TLatticeSynthesis<R>::append(TLatticeNet& block, TLatticeElement e, const TComplex& value)
{
    if (block.count >= lattice_capacity) {
        fail("* Rede lattice com mais de " + fmt_int(lattice_capacity) + " elementos");
        return false;
    }
    if (!is_finite(value)) {
        fail_or_widen("* Elemento não finito na rede lattice: " + lattice_element_name(e));
        return false;
    }
    ++block.count;
    e.value = value;
    block.elements[block.count] = e;
    return true;
}

// The lattice's two arms folded into one unbalanced network, element by element:
// with couplings (transformers), or without (nested T and Pi sections).
template <class R>
void TLatticeSynthesis<R>::unbalanced(TLatticeNet& out, bool couplings)
{
    const TLatticeNet& a = f_.lat_a;
    const TLatticeNet& b = f_.lat_b;
    out.count = 0;
    const int common = std::min(a.count, b.count);
    for (int i = 1; i <= common; ++i) {
        const TLatticeElement& ai = a.elements[i];
        const TLatticeElement& bi = b.elements[i];
        if (ai.kind != bi.kind) {
            fail("* As duas imitâncias não são da mesma forma (?!)");
            return;
        }
        const TComplex av(ai.value.re, ai.value.im);
        const TComplex bv(bi.value.re, bi.value.im);
        const extended half = 0.5L;
        TLatticeElement partner = ai;
        if (couplings) {
            if (!append(out, ai, (av + bv) * half))
                return;
            const TComplex coupling = params_.expandirz ? (bv - av) * half : (av - bv) * half;
            partner.role = TLatticeRole::coupling;
            if (!append(out, partner, coupling))
                return;
        } else {
            TComplex x = av, y = bv;
            if (!impedance_kind(ai.kind))
                std::swap(x, y);
            if (!params_.expandirz)
                std::swap(x, y);
            if (!append(out, ai, x))
                return;
            partner.role = TLatticeRole::central;
            if (!append(out, partner, (y - x) * half))
                return;
        }
    }
    // The longer expansion's own elements, doubled.
    const TLatticeNet& longer = a.count > b.count ? a : b;
    for (int i = common + 1; i <= longer.count; ++i) {
        const TLatticeElement& e = longer.elements[i];
        if (!append(out, e, TComplex(e.value.re, e.value.im) * extended(2)))
            return;
    }
}



// One synthesis of the lattice into `result`, at the width of `c`, its lines
// held. Sound when it realised the lattice and kept its digits; failed for good
// when it stopped for a reason more digits do not cure.
struct TLatticeAttempt {
    std::vector<std::string> lines;
    bool sound = false;
    bool failed = false;
    bool none = false;
    std::string widen_reason;
};

template <class R>
TLatticeAttempt lattice_at(TComputation<R>& c, const TFilterOf<R>& work, TFilter& result)
{
    TLatticeAttempt attempt;
    TLatticeSynthesis<R> synthesis(c, attempt.lines, work, result);
    synthesis.run();
    attempt.widen_reason = c.widen_reason;
    attempt.failed = c.interrupted && c.widen_reason.empty();
    // No lattice and no failure: order 1, which has none at any width.
    attempt.none = !c.interrupted && result.lat_a.count == 0;
    attempt.sound = !c.interrupted && result.lat_a.count > 0 &&
                    synthesis.digits_lost() <= lattice_digit_tolerance;
    if (!c.interrupted && result.lat_a.count > 0 && !attempt.sound)
        attempt.widen_reason = "rede lattice imprecisa";
    return attempt;
}

void keep_lattice(const TFilter& from, TFilter& filter)
{
    filter.lat_a = from.lat_a;
    filter.lat_b = from.lat_b;
    filter.lat_com = from.lat_com;
    filter.lat_sem = from.lat_sem;
    filter.outcome.lattice_inexact = from.outcome.lattice_inexact;
    filter.outcome.lattice_unrealised = from.outcome.lattice_unrealised;
}

// The lattice again alone at `digits` from the extended pass's filter made again
// from the zeros of X and Y (twofold: the pass's own); false when there is none.
bool lattice_wider(int digits, TComputation<extended>& c, const TFilterOf<extended>& work,
                   const TFilterOf<twofold>* exact, TFilter& trial, TLatticeAttempt& attempt)
{
    if (digits == twofold_digits) {
        if (!exact)
            return false;
        TComputation<twofold> at_width(c.params, c.ui, true, true);
        attempt = lattice_at(at_width, *exact, trial);
        return true;
    }
    const TWidthScope width(digits);
    TFilterOf<wide> wider;
    const TFilterAtWidth at = filter_at_width(work, wider);
    if (!at.usable || !at.from_roots)
        return false;
    TComputation<wide> at_width(c.params, c.ui, true, true);
    attempt = lattice_at(at_width, wider, trial);
    return true;
}

}  // namespace

// The lattice at the pass's width. In an extended pass, when that loses the
// elements' digits (what its expansions leave that should vanish exceeds
// lattice_digit_tolerance, or its response misses), again alone at twofold and
// the MPFR widths from the filter made again from its zeros; the whole pass wider
// where none keeps them, as in a wide pass.
template <class R>
void lattice_synthesis(TComputation<R>& c, const TFilterOf<R>& work, TFilter& filter,
                       const TFilterOf<twofold>* exact)
{
    const auto finish = [&c](const TLatticeAttempt& kept) {
        for (const std::string& line : kept.lines)
            c.ui.log_line(line);
        c.interrupted = kept.failed;
    };
    bool twofold_tried = false;
    if constexpr (std::is_same_v<R, extended>) {
        if (exact && work.n >= twofold_first_order) {
            TFilter trial = filter;
            TLatticeAttempt attempt;
            twofold_tried = lattice_wider(twofold_digits, c, work, exact, trial, attempt);
            if (attempt.sound) {
                keep_lattice(trial, filter);
                finish(attempt);
                return;
            }
        }
    }
    TComputation<R> own(c.params, c.ui, true, c.wide_pass);
    own.tol = c.tol;
    TLatticeAttempt first = lattice_at(own, work, filter);
    if (first.sound || first.failed || first.none) {
        finish(first);
        return;
    }
    if constexpr (std::is_same_v<R, extended>) {
        for (const int digits : wider_synthesis_digits(0)) {
            if (digits == twofold_digits && twofold_tried)
                continue;
            TFilter trial = filter;
            TLatticeAttempt attempt;
            if (!lattice_wider(digits, c, work, exact, trial, attempt))
                continue;
            if (attempt.sound) {
                keep_lattice(trial, filter);
                finish(attempt);
                return;
            }
        }
    }
    if (!first.widen_reason.empty() && c.widen(first.widen_reason))
        return;
    // The widest width: the first synthesis stands, reported as it found itself.
    TLatticeAttempt last = lattice_at(c, work, filter);
    finish(last);
    c.interrupted = last.failed || (!last.widen_reason.empty() && filter.lat_a.count == 0);
}

template void lattice_synthesis(TComputation<extended>&, const TFilterOf<extended>&, TFilter&,
                                const TFilterOf<twofold>*);
template void lattice_synthesis(TComputation<wide>&, const TFilterOf<wide>&, TFilter&,
                                const TFilterOf<twofold>*);
