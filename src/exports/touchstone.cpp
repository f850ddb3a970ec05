/*
 * Computes the two-port S-parameters of a ladder from its chain matrix and writes them as
 * Touchstone text. touchstone_file turns the circuit into a chain with ladder_chain, evaluates
 * chain_matrix at each swept frequency converted to normalised rad/s through edge_hz, and converts
 * the matrix with s_of_chain. touchstone_text lays out the header, the option line and the rows.
 * The sweep helpers supply and check the frequency grid that the writers take.
 */
#include "exports/touchstone.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "exports/export_text.h"
#include "model/text_forms.h"
#include "networks/ladder_chain.h"

namespace {

// Power waves on the real references R1 = Rg and R2 = Rl, from a chain
// matrix q·[A B; C D].
template <class TChainOf>
TSParameters s_of_chain(const TChainOf& m, extended R1, extended R2)
{
    // This is the common denominator of the four entries. For example, a straight wire (A = D = q
    // = 1, B = C = 0) with R1 = R2 = 50 gives den 100, S11 = S22 = 0 and S21 = 2·50/100 = 1.
    const TComplex den = m.A * R2 + m.B + m.C * R1 * R2 + m.D * R1;
    TSParameters S;
    S.S11 = (m.A * R2 + m.B - m.C * R1 * R2 - m.D * R1) / den;
    S.S22 = (-m.A * R2 + m.B - m.C * R1 * R2 + m.D * R1) / den;
    // The true matrix is this one over q; a reciprocal network has AD − BC = 1.
    S.S21 = 2 * std::sqrt(R1 * R2) * m.q / den;
    // S12 is copied from S21 rather than computed.
    S.S12 = S.S21;
    return S;
}

// The file's text from the S-parameters at each frequency of the sweep (Hz).
template <class TAt>
std::string touchstone_text(const std::vector<std::string>& header, extended R1, extended R2, const TSweep& sweep,
                            const TAt& s_at)
{
    // Equal references allow the version 1 layout with a single R. Otherwise version 2 lists both
    // in [Reference], and the order 21_12 matches the S11 S21 S12 S22 order of each row.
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
        // The points are evenly spaced; for example, 0 to 3000 Hz with 301 points steps by 10 Hz.
        // A single point takes fmin, which avoids dividing by points − 1 = 0.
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

std::string touchstone_file(const std::vector<std::string>& header, const TCircuit& normalised,
                            const TExportScale& scale, const TSweep& sweep)
{
    const std::optional<TLadderChain> chain = ladder_chain(normalised);
    if (!chain)
        throw TExportRefused("a rede não é uma ladder");
    const std::vector<extended> values = element_values<extended>(normalised);
    const extended Rg = normalised.Rg, Rl = normalised.Rl;
    // Rg = Rl compared before the scale, as the design has them.
    const extended R1 = Rg * scale.Z;
    // Taking R1 for R2 when the design's terminations are equal keeps them equal after scaling, so
    // the version 1 layout is chosen.
    const extended R2 = Rg == Rl ? R1 : Rl * scale.Z;
    return touchstone_text(header, R1, R2, sweep, [&](extended f) {
        // The chain is evaluated unscaled with Rg and Rl. Scaling impedances by Z multiplies B by
        // Z, C by 1/Z and both references by Z, which multiplies every numerator and den by Z and
        // leaves S unchanged.
        return s_of_chain(chain_matrix(*chain, values, f / edge_hz(scale)), Rg, Rl);
    });
}

std::string touchstone_file(const std::vector<std::string>& header, const TCircuit& c, const TSweep& sweep)
{
    // Values final: the scale that leaves them so, w = 2π·f.
    return touchstone_file(header, c, TExportScale{}, sweep);
}
