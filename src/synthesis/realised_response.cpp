#include "synthesis/realised_response.h"

#include <cmath>
#include <limits>

#include "numeric/horner.h"
#include "numeric/twofold.h"
#include "numeric/wide.h"

namespace {

template <class R>
TComplexOf<R> not_a_number()
{
    const R nan = R(std::numeric_limits<extended>::quiet_NaN());
    return {nan, nan};
}

template <class R>
TComplexOf<R> branch_immittance(const TLadderBranchOf<R>& b, const TComplexOf<R>& s)
{
    using Z = TComplexOf<R>;
    if (b.tank == 0 && b.tank_loss == 0)
        return b.main * s + b.main_loss;
    const Z inner = b.main * s + b.main_loss;
    if (inner == Z(0))
        return Z(0);  // a vanishing main element shorts (series) or opens (shunt) the tank
    return Z(1) / (b.tank * s + b.tank_loss + Z(1) / inner);
}

// The function whose expansion the block holds, DA/NA, rebuilt as the
// continued fraction t1 + 1/(t2 + 1/(t3 + …)): each term gathers the
// consecutive elements of one kind (v·s for L and C, v for R and G).
template <class R>
TComplexOf<R> arm_function(const TLatticeNet& block, bool expandirz, const TComplexOf<R>& s)
{
    using Z = TComplexOf<R>;
    if (block.count <= 0)
        return not_a_number<R>();
    std::vector<Z> terms;
    terms.reserve(static_cast<std::size_t>(block.count));  // one allocation, not one per doubling
    bool kind = impedance_kind(block.elements[1].kind);
    Z term(0);
    for (int i = 1; i <= block.count; ++i) {
        const TLatticeElement& e = block.elements[i];
        if (impedance_kind(e.kind) != kind) {
            terms.push_back(term);
            term = Z(0);
            kind = !kind;
        }
        const Z v(R(e.value.re), R(e.value.im));
        term += reactive_kind(e.kind) ? v * s : v;
    }
    terms.push_back(term);
    // A tail that vanishes at s (a last constant that is exactly 0, at s = 0)
    // makes the level above it infinite and the one above that its own term.
    Z cf = terms.back();
    bool infinite = false;
    for (auto t = terms.rbegin() + 1; t != terms.rend(); ++t) {
        if (infinite) {
            cf = *t;
            infinite = false;
        } else if (cf == Z(0)) {
            infinite = true;
        } else {
            cf = *t + Z(1) / cf;
        }
    }
    const Z inf{R(std::numeric_limits<extended>::infinity())};
    if (infinite)
        cf = inf;
    // An expansion that began on the other kind expanded NA/DA.
    const bool first_kind = impedance_kind(block.elements[1].kind);
    if (first_kind == expandirz)
        return cf;
    return cf == Z(0) ? inf : Z(Z(1) / cf);
}

template <class R>
R relative_error(const R& realised, const R& wanted)
{
    using std::fabs;
    using std::isfinite;
    const R e = fabs(realised - wanted) / wanted;
    return isfinite(e) ? e : R(std::numeric_limits<extended>::max());
}

}  // namespace

template <class R>
TComplexOf<R> poly_at(const TPolyOf<R>& p, const TComplexOf<R>& s)
{
    return p.cte * horner(p, s);
}

template <class R>
TComplexOf<R> transfer_at(const TPolyOf<R>& P, const TPolyOf<R>& E, const R& w)
{
    const TComplexOf<R> s(R(0), w);
    return poly_at(P, s) / poly_at(E, s);
}

TLadderBranches stored_ladder(const TFilter& f)
{
    TLadderBranches branches(static_cast<std::size_t>(std::max(f.n, 0)) + 1);
    for (int k = 1; k <= f.n && k <= max_order; ++k) {
        TLadderBranch& b = branches[k];
        b.series = k % 2 == 0;
        b.main = b.series ? f.lad_l[k] : f.lad_c[k];
        b.tank = b.series ? f.lad_c[k] : f.lad_l[k];
    }
    return branches;
}

template <class R>
R ladder_gain(const R& Rg, const R& Rl, const TLadderBranchesOf<R>& branches, const R& w)
{
    using Z = TComplexOf<R>;
    // From the load towards the generator, with V2 = 1: a series branch adds
    // Z·I to the voltage, a shunt branch Y·V to the current.
    const Z s(R(0), w);
    Z V(1);
    Z I = Z(1) / Z(Rl);
    for (int k = static_cast<int>(branches.size()) - 1; k >= 1; --k) {
        const Z W = branch_immittance(branches[k], s);
        if (branches[k].series)
            V += W * I;
        else
            I += W * V;
    }
    const Z Vs = V + Rg * I;
    return 4 * (Rg / Rl) / squared_magnitude(Vs);
}

template <class R>
TComplexOf<R> lattice_arm(const TLatticeNet& block, bool expandirz, const TComplexOf<R>& s)
{
    return arm_function<R>(block, expandirz, s);
}

template <class R>
TComplexOf<R> lattice_transfer(int n, const TLatticeNet& a, const TLatticeNet& b, bool expandirz,
                               const R& w)
{
    using Z = TComplexOf<R>;
    const Z s(R(0), w);
    const Z h = Z(1) / arm_function<R>(a, expandirz, s) - Z(1) / arm_function<R>(b, expandirz, s);
    return n % 2 != 0 ? h : Z(R(0), R(1)) * h;
}

template <class R>
std::vector<R> probe_frequencies(const TFilterOf<R>& f)
{
    static const extended candidates[] = {0,     0.25L, 0.5L, 0.7L, 0.85L, 0.95L, 1,
                                          1.05L, 1.2L,  1.5L, 2,    3,     5,     10};
    std::vector<R> ws;
    for (const extended candidate : candidates) {
        const R w(candidate);
        bool near_zero = false;
        // |jw − z| < |z|/50, in squares: no square root at every zero.
        for (int t = 1; t <= f.P.degree && t <= max_order; ++t) {
            const TComplexOf<R> z(f.zero_re[t], f.zero_im[t]);
            if (2500 * squared_magnitude(TComplexOf<R>(TComplexOf<R>(R(0), w) - z)) < squared_magnitude(z))
                near_zero = true;
        }
        if (!near_zero)
            ws.push_back(w);
    }
    return ws;
}

template <class R>
R ladder_response_error(const TFilterOf<R>& f, const R& Rg, const R& Rl,
                        const TLadderBranchesOf<R>& branches)
{
    R worst(0);
    for (const R& w : probe_frequencies(f)) {
        const R wanted = squared_magnitude(transfer_at(f.P, f.E, w));
        if (wanted > 0) {
            const R error = relative_error(ladder_gain(Rg, Rl, branches, w), wanted);
            if (error > worst)
                worst = error;
        }
    }
    return worst;
}

template <class R>
extended factored_ladder_error(const TFilterOf<R>& f, extended Rg, extended Rl,
                               const TLadderBranches& branches)
{
    using Z = TComplex;
    if (f.P.degree < 0 || f.E.degree < 0)
        return std::numeric_limits<extended>::max();
    const extended p_top = to_extended(R(f.P.cte * f.P.coef[f.P.degree]));
    const extended e_top = to_extended(R(f.E.cte * f.E.coef[f.E.degree]));
    extended worst = 0;
    for (const R& probe : probe_frequencies(f)) {
        const extended w = to_extended(probe);
        const Z s(0, w);
        extended wanted = (p_top * p_top) / (e_top * e_top);
        for (int i = 1; i <= f.P.degree && i <= max_order; ++i)
            wanted *= squared_magnitude(Z(s - Z(to_extended(f.zero_re[i]), to_extended(f.zero_im[i]))));
        for (int i = 1; i <= f.E.degree && i <= max_order; ++i)
            wanted /= squared_magnitude(Z(s - Z(to_extended(f.pole_re[i]), to_extended(f.pole_im[i]))));
        if (wanted > 0) {
            const extended error = relative_error(ladder_gain(Rg, Rl, branches, w), wanted);
            if (error > worst)
                worst = error;
        }
    }
    return worst;
}

// The lattice's response is the difference of its two arms', which cancel in the
// stopband: with its elements stored in extended it can follow |P/E| only down
// to some 1e-17. Below this floor its error is measured against the floor.
constexpr extended lattice_floor = 1E-10L;

template <class R>
R lattice_response_error(const TFilterOf<R>& f, const TLatticeNet& a, const TLatticeNet& b,
                         bool expandirz)
{
    using std::max;
    using std::sqrt;
    R worst(0);
    // The moduli as square roots of their squares (no hypot: these are far
    // from overflow, and hypot in extended costs as much as the transfer).
    for (const R& w : probe_frequencies(f)) {
        const R wanted = sqrt(squared_magnitude(transfer_at(f.P, f.E, w)));
        const R realised = sqrt(squared_magnitude(lattice_transfer(f.n, a, b, expandirz, w)));
        if (wanted > 0) {
            const R scale = max(wanted, R(lattice_floor));
            const R error = relative_error(R(realised - wanted + scale), scale);
            if (error > worst)
                worst = error;
        }
    }
    return worst;
}

extended ladder_response_error(const TFilter& f)
{
    return ladder_response_error(working_filter<extended>(f), f.Rg, f.Rl, stored_ladder(f));
}

extended lattice_response_error(const TFilter& f, bool expandirz)
{
    return lattice_response_error(working_filter<extended>(f), f.lat_a, f.lat_b, expandirz);
}

#define ONDREL_INSTANTIATE_RESPONSE(R)                                                            \
    template TComplexOf<R> poly_at(const TPolyOf<R>&, const TComplexOf<R>&);                      \
    template TComplexOf<R> transfer_at(const TPolyOf<R>&, const TPolyOf<R>&, const R&);           \
    template R ladder_gain(const R&, const R&, const TLadderBranchesOf<R>&, const R&);            \
    template TComplexOf<R> lattice_transfer(int, const TLatticeNet&, const TLatticeNet&, bool,    \
                                            const R&);                                            \
    template std::vector<R> probe_frequencies(const TFilterOf<R>&);                               \
    template TComplexOf<R> lattice_arm(const TLatticeNet&, bool, const TComplexOf<R>&);           \
    template R ladder_response_error(const TFilterOf<R>&, const R&, const R&,                     \
                                     const TLadderBranchesOf<R>&);                                \
    template R lattice_response_error(const TFilterOf<R>&, const TLatticeNet&,                    \
                                      const TLatticeNet&, bool);                                  \
    template extended factored_ladder_error(const TFilterOf<R>&, extended, extended,              \
                                            const TLadderBranches&);

ONDREL_INSTANTIATE_RESPONSE(extended)
ONDREL_INSTANTIATE_RESPONSE(wide)
ONDREL_INSTANTIATE_RESPONSE(twofold)
