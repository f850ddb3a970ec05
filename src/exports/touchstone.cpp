#include "exports/touchstone.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "exports/export_text.h"
#include "model/text_forms.h"
#include "networks/ladder_chain.h"

namespace {

// A chain matrix [A B; C D] times a common factor q of the section: the product
// of the sections' matrices is q_total·[A B; C D] of the ladder, which keeps
// every entry finite at the resonance of a tank, where its q vanishes.
struct TChain {
    TComplex A = 1, B = 0, C = 0, D = 1;
    TComplex q = 1;
};

TChain operator*(const TChain& x, const TChain& y)
{
    return {x.A * y.A + x.B * y.C, x.A * y.B + x.B * y.D, x.C * y.A + x.D * y.C, x.C * y.B + x.D * y.D,
            x.q * y.q};
}

// A series impedance Z = sL/q with q = 1 + s²LC (a parallel tank, q = 1 without
// its capacitor): [q sL; 0 q]. A shunt admittance Y = sC/q with q = 1 + s²LC (a
// series tank): [q 0; sC q].
TChain section_chain(const TLadderSection& section, TComplex s)
{
    const TComplex q = TComplex(1) + s * s * section.L * section.C;
    if (section.series)
        return {q, s * section.L, 0, q, q};
    return {q, 0, s * section.C, q, q};
}

// Power waves on the real references R1 = Rg and R2 = Rl, from a chain
// matrix q·[A B; C D].
template <class TChainOf>
TSParameters s_of_chain(const TChainOf& m, extended R1, extended R2)
{
    const TComplex den = m.A * R2 + m.B + m.C * R1 * R2 + m.D * R1;
    TSParameters S;
    S.S11 = (m.A * R2 + m.B - m.C * R1 * R2 - m.D * R1) / den;
    S.S22 = (-m.A * R2 + m.B - m.C * R1 * R2 + m.D * R1) / den;
    // The true matrix is this one over q; a reciprocal network has AD − BC = 1.
    S.S21 = 2 * std::sqrt(R1 * R2) * m.q / den;
    S.S12 = S.S21;
    return S;
}

// The file's text from the S-parameters at each frequency of the sweep (Hz).
template <class TAt>
std::string touchstone_text(const std::vector<std::string>& header, extended R1, extended R2, const TSweep& sweep,
                            const TAt& s_at)
{
    const bool version1 = R1 == R2;
    std::string text;
    const auto line = [&](const std::string& s) { text += ascii_text(s) + "\n"; };
    for (const std::string& h : header)
        line("! " + h);
    line("! Ondas de potência referidas a Rg (porta 1) e Rl (porta 2): |S21|^2 é o ganho de transdutor.");
    if (version1) {
        line("# Hz S RI R " + exact_real(R1));
    } else {
        line("[Version] 2.0");
        line("# Hz S RI R " + exact_real(R1));
        line("[Number of Ports] 2");
        line("[Two-Port Data Order] 21_12");
        line("[Number of Frequencies] " + fmt_int(sweep.points));
        line("[Reference] " + exact_real(R1) + " " + exact_real(R2));
        line("[Network Data]");
    }
    line("! f S11 S21 S12 S22 (real, imaginária)");
    for (int i = 0; i < sweep.points; ++i) {
        const extended f = sweep.points == 1
                               ? sweep.fmin
                               : sweep.fmin + (sweep.fmax - sweep.fmin) * i / (sweep.points - 1);
        const TSParameters S = s_at(f);
        std::string row = exact_real(f);
        for (const TComplex& v : {S.S11, S.S21, S.S12, S.S22})
            row += " " + exact_real(v.re) + " " + exact_real(v.im);
        line(row);
    }
    if (!version1)
        line("[End]");
    return text;
}

}  // namespace

TSParameters chain_s_parameters(TComplex A, TComplex B, TComplex C, TComplex D, TComplex q, extended R1,
                                extended R2)
{
    struct {
        TComplex A, B, C, D, q;
    } m{A, B, C, D, q};
    return s_of_chain(m, R1, R2);
}

TSParameters ladder_s_parameters(const std::vector<TLadderSection>& sections, extended Rg, extended Rl,
                                 extended w)
{
    const TComplex s(0, w);
    TChain m;
    for (std::size_t k = 1; k < sections.size(); ++k)
        m = m * section_chain(sections[k], s);
    return s_of_chain(m, Rg, Rl);
}

TSweep transform_sweep(const TTransform& t)
{
    const TBandView view = band_view(t);
    const extended hz = 2 * std::numbers::pi_v<extended>;
    return {view.wmin / hz, view.wmax / hz, 301};
}

TSweep default_sweep(const TExportScale& scale)
{
    return {0, 3 * edge_hz(scale), 301};
}

void check_sweep(const TSweep& sweep)
{
    if (sweep.points < 1 || sweep.points > max_sweep_points)
        throw TExportRefused("número de pontos fora de 1.." + fmt_int(max_sweep_points) + ": " +
                             fmt_int(sweep.points));
    if (!std::isfinite(sweep.fmin) || !std::isfinite(sweep.fmax) || sweep.fmin < 0 ||
        sweep.fmax < sweep.fmin || (sweep.points > 1 && !(sweep.fmax > sweep.fmin)))
        throw TExportRefused("faixa de frequências inválida: " + fmt_compact(sweep.fmin) + " a " +
                             fmt_compact(sweep.fmax) + " Hz");
}

std::string touchstone_file(const std::vector<std::string>& header, const TFilter& filter,
                            const TExportScale& scale, const TSweep& sweep)
{
    const std::vector<TLadderSection> sections = ladder_sections(filter);
    return touchstone_file(header, filter.Rg, filter.Rl, scale, sweep,
                           [&](extended w) { return ladder_s_parameters(sections, filter.Rg, filter.Rl, w); });
}

std::string touchstone_file(const std::vector<std::string>& header, const TCircuit& c, const TSweep& sweep)
{
    const std::optional<TLadderChain> chain = ladder_chain(c);
    if (!chain)
        throw TExportRefused("a rede não é uma ladder");
    const std::vector<extended> values = element_values<extended>(c);
    const extended hz = 2 * std::numbers::pi_v<extended>;
    return touchstone_text(header, c.Rg, c.Rl, sweep,
                           [&](extended f) { return s_of_chain(chain_matrix(*chain, values, hz * f), c.Rg, c.Rl); });
}

std::string touchstone_file(const std::vector<std::string>& header, extended Rg, extended Rl,
                            const TExportScale& scale, const TSweep& sweep,
                            const std::function<TSParameters(extended)>& s_at)
{
    // Rg = Rl compared before the scale, as the design has them.
    const extended R1 = Rg * scale.Z;
    const extended R2 = Rg == Rl ? R1 : Rl * scale.Z;
    return touchstone_text(header, R1, R2, sweep, [&](extended f) { return s_at(f / edge_hz(scale)); });
}
