#include "synthesis/lattice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "model/text_forms.h"
#include "synthesis/realised_response.h"

namespace {

// A polynomial with complex coefficients, coef[i] of degree i.
struct TComplexPoly {
    int degree = -1;
    std::array<TComplex, max_order + 1> coef{};
};

// Π (s − p) over the given poles.
TComplexPoly product_of_factors(const std::vector<TComplex>& poles)
{
    TComplexPoly p;
    p.degree = 0;
    p.coef[0] = 1;
    for (const TComplex& root : poles) {
        ++p.degree;
        p.coef[p.degree] = 0;
        for (int k = p.degree; k >= 1; --k)
            p.coef[k] = p.coef[k - 1] - root * p.coef[k];
        p.coef[0] = -root * p.coef[0];
    }
    return p;
}

struct TPoleGroup {
    std::vector<TComplex> poles;
    std::vector<TComplex> residues;
};

// D(s) = Π (s − p) and N(s) = Σ r_k·Π_{j≠k} (s − p_j): N/D is the group's part
// of the partial fractions of P/E.
void arm_polynomials(const TPoleGroup& g, TComplexPoly& D, TComplexPoly& N)
{
    D = product_of_factors(g.poles);
    N = TComplexPoly{};
    N.degree = static_cast<int>(g.poles.size()) - 1;
    for (std::size_t k = 0; k < g.poles.size(); ++k) {
        std::vector<TComplex> others;
        for (std::size_t j = 0; j < g.poles.size(); ++j)
            if (j != k)
                others.push_back(g.poles[j]);
        const TComplexPoly term = product_of_factors(others);
        for (int i = 0; i <= term.degree; ++i)
            N.coef[i] += g.residues[k] * term.coef[i];
    }
}

class TLatticeSynthesis {
public:
    TLatticeSynthesis(TState& st, TUserInterface& ui, TFilter& f)
        : st_(st), ui_(ui), f_(f), prm_(st.params), n_(f.n)
    {
    }

    void run();

private:
    void fail(const std::string& message)
    {
        ui_.log_line(message);
        st_.interrupted = true;
    }
    void expand(TComplexPoly N, TComplexPoly D, TLatticeNet& block);
    bool remove(TComplexPoly& N, const TComplexPoly& D, int e, bool mode, int& counter,
                TLatticeNet& block);
    bool append(TLatticeNet& block, const std::string& name, TComplex value);
    void unbalanced(TLatticeNet& out, bool couplings);

    TState& st_;
    TUserInterface& ui_;
    TFilter& f_;
    const TParams& prm_;
    const int n_;
};

void TLatticeSynthesis::run()
{
    if (n_ < 2) {
        ui_.log_line("* Não implementada lattice de ordem 1");
        f_.outcome.lattice_unrealised = true;
        f_.lat_a.count = f_.lat_b.count = f_.lat_com.count = f_.lat_sem.count = 0;
        return;
    }
    if (f_.E.degree == f_.P.degree) {
        fail("* Realização em \"lattice\" duplamente terminada impossível: "
             "Não há zero no infinito");
        return;
    }
    const int n = std::min(n_, max_order);
    std::vector<TComplex> poles;
    for (int k = 1; k <= n; ++k)
        poles.emplace_back(f_.pole_re[k], f_.pole_im[k]);

    // By increasing arctan(Im/Re): in the left half-plane the upper poles from
    // the highest Q down, the real ones, then the lower ones, so that conjugates
    // sit at mirrored places i and n + 1 − i. Strict comparison: ties keep order.
    auto theta = [](const TComplex& p) { return std::atan(p.imag() / p.real()); };
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < n; ++i) {
            if (theta(poles[i + 1]) < theta(poles[i])) {
                std::swap(poles[i], poles[i + 1]);
                swapped = true;
            }
        }
    }

    // Residues of P/Π(s − p) at simple poles.
    std::vector<TComplex> residues(n);
    for (int k = 0; k < n; ++k) {
        TComplex value = 0;
        for (int i = f_.P.degree; i >= 0; --i)
            value = value * poles[k] + f_.P.cte * f_.P.coef[i];
        TComplex product = 1;
        for (int j = 0; j < n; ++j)
            if (j != k)
                product *= poles[k] - poles[j];
        residues[k] = value / product;
    }

    // Alternate poles between the arms; for odd n a conjugate pair stays together.
    TPoleGroup A, B;
    for (int i = 1; i <= n; ++i) {
        TPoleGroup& g = ((i % 2) ^ ((n / 2) % 2)) == 1 ? A : B;
        g.poles.push_back(poles[i - 1]);
        g.residues.push_back(residues[i - 1]);
    }
    TComplexPoly DA, NA, DB, NB;
    arm_polynomials(A, DA, NA);
    arm_polynomials(B, DB, NB);
    for (int i = 0; i <= DB.degree; ++i)
        DB.coef[i] = -DB.coef[i];
    // 1/(1+Za) − 1/(1+Zb) = P/E for odd n; for even n the arms carry a factor −j.
    const TComplex c = n % 2 != 0 ? TComplex(1) : TComplex(0, -1);
    for (int i = 0; i <= DA.degree; ++i)
        DA.coef[i] /= c;
    for (int i = 0; i <= DB.degree; ++i)
        DB.coef[i] /= c;

    expand(DA, NA, f_.lat_a);
    if (st_.interrupted)
        return;
    expand(DB, NB, f_.lat_b);
    if (st_.interrupted)
        return;
    unbalanced(f_.lat_com, true);
    unbalanced(f_.lat_sem, false);
    if (!st_.interrupted) {
        const extended err = lattice_response_error(f_, prm_.expandirz);
        if (err > realised_tolerance) {
            ui_.log_line("* Rede lattice imprecisa: erro relativo " + fmt_compact(err));
            f_.outcome.lattice_inexact = true;
        }
    }
    ui_.log_line("- Rede lattice e derivadas calculadas");
}

// Continued-fraction (Cauer) expansion of N/D about infinity: a pole at infinity
// and a constant per pass, then the remainder inverted.
void TLatticeSynthesis::expand(TComplexPoly N, TComplexPoly D, TLatticeNet& block)
{
    if (std::abs(N.degree - D.degree) >= 2) {
        fail("* Imitância inválida");
        return;
    }
    bool mode = prm_.expandirz;
    int counter = 0;
    block.count = 0;
    if (N.degree < D.degree) {
        std::swap(N, D);
        mode = !mode;
    }
    do {
        const bool pole = remove(N, D, 1, mode, counter, block);
        if (st_.interrupted)
            return;
        const bool constant = remove(N, D, 0, mode, counter, block);
        if (st_.interrupted)
            return;
        if (!pole && !constant) {
            // Nothing left that this expansion can take: it would only turn round.
            fail("* Expansão interrompida: a imitância não se reduz");
            return;
        }
        std::swap(N, D);
        mode = !mode;
    } while (D.degree >= 0);
}

bool TLatticeSynthesis::remove(TComplexPoly& N, const TComplexPoly& D, int e, bool mode,
                               int& counter, TLatticeNet& block)
{
    const int d = D.degree;
    const bool negligible = d < 0 || (std::fabs(D.coef[d].real()) < prm_.tolm &&
                                      std::fabs(D.coef[d].imag()) < prm_.tolm);
    if (negligible || N.degree - d != e) {
        ui_.log_line("* Nada a extrair");
        return false;
    }
    const TComplex v = N.coef[d + e] / D.coef[d];
    for (int i = e; i <= d + e; ++i)
        N.coef[i] -= v * D.coef[i - e];
    --N.degree;  // the top coefficient left is only rounding
    std::string letter;
    if (e == 1) {
        ++counter;
        letter = mode ? "L" : "C";
    } else {
        letter = mode ? "R" : "G";
    }
    return append(block, (letter + std::to_string(counter)).substr(0, 3), v);
}

bool TLatticeSynthesis::append(TLatticeNet& block, const std::string& name, TComplex value)
{
    if (block.count >= lattice_capacity) {
        fail("* Rede lattice com mais de " + fmt_int(lattice_capacity) + " elementos");
        return false;
    }
    if (!std::isfinite(value.real()) || !std::isfinite(value.imag())) {
        fail("* Elemento não finito na rede lattice: " + name);
        return false;
    }
    ++block.count;
    block.elements[block.count] = {name.substr(0, 4), {value.real(), value.imag()}};
    return true;
}

// The lattice's two arms folded into one unbalanced network, element by element:
// with couplings (transformers), or without (nested T and Pi sections).
void TLatticeSynthesis::unbalanced(TLatticeNet& out, bool couplings)
{
    const TLatticeNet& a = f_.lat_a;
    const TLatticeNet& b = f_.lat_b;
    out.count = 0;
    const int common = std::min(a.count, b.count);
    for (int i = 1; i <= common; ++i) {
        const TLatticeElement& ai = a.elements[i];
        const TLatticeElement& bi = b.elements[i];
        if (ai.name.substr(0, 1) != bi.name.substr(0, 1)) {
            fail("* As duas imitâncias não são da mesma forma (?!)");
            return;
        }
        const TComplex av(ai.value.re, ai.value.im);
        const TComplex bv(bi.value.re, bi.value.im);
        const std::string letter = ai.name.substr(0, 1);
        if (couplings) {
            if (!append(out, ai.name, (av + bv) / extended(2)))
                return;
            const TComplex coupling = prm_.expandirz ? (bv - av) / extended(2)
                                                     : (av - bv) / extended(2);
            if (!append(out, "M" + ai.name, coupling))
                return;
        } else {
            TComplex x = av, y = bv;
            if (letter == "C" || letter == "G")
                std::swap(x, y);
            if (!prm_.expandirz)
                std::swap(x, y);
            if (!append(out, ai.name, x))
                return;
            if (!append(out, letter + "M" + ai.name.substr(1), (y - x) / extended(2)))
                return;
        }
    }
    // The longer expansion's own elements, doubled.
    const TLatticeNet& longer = a.count > b.count ? a : b;
    for (int i = common + 1; i <= longer.count; ++i) {
        const TLatticeElement& e = longer.elements[i];
        if (!append(out, e.name, TComplex(e.value.re, e.value.im) * extended(2)))
            return;
    }
}

}  // namespace

void lattice_synthesis(TState& st, TUserInterface& ui, TFilter& filter)
{
    TLatticeSynthesis(st, ui, filter).run();
}
