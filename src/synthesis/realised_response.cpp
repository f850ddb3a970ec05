#include "synthesis/realised_response.h"

#include <cmath>
#include <limits>

namespace {

const extended not_a_number = std::numeric_limits<extended>::quiet_NaN();

TComplex branch_immittance(const TLadderBranch& b, TComplex s)
{
    if (b.tank == 0 && b.tank_loss == 0)
        return b.main * s + b.main_loss;
    const TComplex inner = b.main * s + b.main_loss;
    if (inner == TComplex(0))
        return 0;  // a vanishing main element shorts (series) or opens (shunt) the tank
    return TComplex(1) / (b.tank * s + b.tank_loss + TComplex(1) / inner);
}

// Impedance-kind elements (L, R) against admittance-kind ones (C, G).
bool impedance_letter(const std::string& name)
{
    return !name.empty() && (name[0] == 'L' || name[0] == 'R');
}

// The function whose expansion the block holds, DA/NA, rebuilt as the
// continued fraction t1 + 1/(t2 + 1/(t3 + …)): each term gathers the
// consecutive elements of one kind (v·s for L and C, v for R and G).
TComplex arm_function(const TLatticeNet& block, bool expandirz, TComplex s)
{
    if (block.count <= 0)
        return not_a_number;
    std::vector<TComplex> terms;
    bool kind = impedance_letter(block.elements[1].name);
    TComplex term = 0;
    for (int i = 1; i <= block.count; ++i) {
        const TLatticeElement& e = block.elements[i];
        if (impedance_letter(e.name) != kind) {
            terms.push_back(term);
            term = 0;
            kind = !kind;
        }
        const TComplex v(e.value.re, e.value.im);
        const bool pole = e.name[0] == 'L' || e.name[0] == 'C';
        term += pole ? v * s : v;
    }
    terms.push_back(term);
    TComplex cf = terms.back();
    for (auto t = terms.rbegin() + 1; t != terms.rend(); ++t)
        cf = *t + TComplex(1) / cf;
    // An expansion that began on the other kind expanded NA/DA.
    const bool first_kind = impedance_letter(block.elements[1].name);
    return first_kind == expandirz ? cf : TComplex(1) / cf;
}

extended relative_error(extended realised, extended wanted)
{
    const extended e = std::fabs(realised - wanted) / wanted;
    return std::isfinite(e) ? e : std::numeric_limits<extended>::max();
}

}  // namespace

TComplex poly_at(const TPoly& p, TComplex s)
{
    TComplex v = 0;
    for (int i = p.degree; i >= 0; --i)
        v = v * s + p.coef[i];
    return p.cte * v;
}

TComplex filter_transfer(const TFilter& f, extended w)
{
    const TComplex s(0, w);
    return poly_at(f.P, s) / poly_at(f.E, s);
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

extended ladder_gain(extended Rg, extended Rl, const TLadderBranches& branches, extended w)
{
    // From the load towards the generator, with V2 = 1: a series branch adds
    // Z·I to the voltage, a shunt branch Y·V to the current.
    const TComplex s(0, w);
    TComplex V = 1;
    TComplex I = TComplex(1) / Rl;
    for (int k = static_cast<int>(branches.size()) - 1; k >= 1; --k) {
        const TComplex W = branch_immittance(branches[k], s);
        if (branches[k].series)
            V += W * I;
        else
            I += W * V;
    }
    const TComplex Vs = V + Rg * I;
    return 4 * (Rg / Rl) / std::norm(Vs);
}

TComplex lattice_transfer(int n, const TLatticeNet& a, const TLatticeNet& b, bool expandirz,
                          extended w)
{
    const TComplex s(0, w);
    const TComplex h = TComplex(1) / arm_function(a, expandirz, s) -
                       TComplex(1) / arm_function(b, expandirz, s);
    return n % 2 != 0 ? h : TComplex(0, 1) * h;
}

std::vector<extended> probe_frequencies(const TFilter& f)
{
    static const extended candidates[] = {0,     0.25L, 0.5L, 0.7L, 0.85L, 0.95L, 1,
                                          1.05L, 1.2L,  1.5L, 2,    3,     5,     10};
    std::vector<extended> ws;
    for (const extended w : candidates) {
        bool near_zero = false;
        for (int t = 1; t <= f.P.degree && t <= max_order; ++t) {
            const TComplex z(f.zero_re[t], f.zero_im[t]);
            if (std::abs(TComplex(0, w) - z) < 0.02L * std::abs(z))
                near_zero = true;
        }
        if (!near_zero)
            ws.push_back(w);
    }
    return ws;
}

extended ladder_response_error(const TFilter& f, extended Rg, extended Rl,
                               const TLadderBranches& branches)
{
    extended worst = 0;
    for (const extended w : probe_frequencies(f)) {
        const extended wanted = std::norm(filter_transfer(f, w));
        if (wanted > 0)
            worst = std::max(worst, relative_error(ladder_gain(Rg, Rl, branches, w), wanted));
    }
    return worst;
}

extended lattice_response_error(const TFilter& f, bool expandirz)
{
    extended worst = 0;
    for (const extended w : probe_frequencies(f)) {
        const extended wanted = std::abs(filter_transfer(f, w));
        const extended realised = std::abs(lattice_transfer(f.n, f.lat_a, f.lat_b, expandirz, w));
        if (wanted > 0)
            worst = std::max(worst, relative_error(realised, wanted));
    }
    return worst;
}
