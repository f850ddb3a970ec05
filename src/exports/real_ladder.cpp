#include "exports/real_ladder.h"

#include <cmath>
#include <optional>

#include "networks/filter_circuits.h"
#include "model/text_forms.h"
#include "parts/ladder_chain.h"

namespace {

std::vector<std::string> network_lines(const TRealParts& parts)
{
    std::vector<std::string> lines = {
        "Rede ladder LC duplamente terminada com peças reais; seções numeradas a partir do",
        "gerador, as de número par em série, as ímpares em paralelo; R<elemento>: a perda",
        "do elemento (em série com um indutor, em paralelo com um capacitor)"};
    for (const std::string& l : real_parts_description(parts))
        lines.push_back(l);
    return lines;
}

}  // namespace

TCircuit real_ladder_circuit(const TFilter& filter, const TParams& params, const TRealParts& parts,
                             const TExportScale& scale)
{
    return real_circuit(ladder_circuit(filter, params), parts, {scale.Z, scale.W});
}

void check_own_response(const TCircuit& c)
{
    const std::optional<TLadderChain> chain = ladder_chain(c);
    if (!chain)
        throw TExportRefused("a rede com peças reais não é uma ladder");
    const std::vector<extended> values = element_values<extended>(c);
    extended worst = 0;
    for (const extended w : {0.05L, 0.25L, 0.5L, 0.7L, 0.85L, 0.95L, 1.0L, 1.05L, 1.2L, 1.5L, 2.0L, 3.0L, 5.0L, 10.0L}) {
        const extended nodal = transducer_gain(c, w);
        const extended along = chain_gain<extended>(*chain, values, w);
        const extended e = std::fabs(nodal - along) / std::fmax(along, extended(1E-30L));
        worst = std::isnan(e) ? std::numeric_limits<extended>::infinity() : std::fmax(worst, e);
    }
    if (!(worst <= circuit_tolerance))
        throw TExportRefused("a rede com peças reais não confere com a própria resposta (erro relativo " +
                             fmt_compact(worst) + ")");
}

std::string real_ladder_netlist(const std::string& name, int number, const TFilter& filter, const TCircuit& real,
                                const TRealParts& parts, const TExportScale& scale)
{
    check_own_response(real);
    return spice_netlist(name, export_header(number, filter, network_lines(parts), scale), real, scale);
}

std::string real_ladder_touchstone(int number, const TFilter& filter, const TCircuit& real,
                                   const TRealParts& parts, const TExportScale& scale, const TSweep& sweep)
{
    check_own_response(real);
    check_sweep(sweep);
    const TLadderChain chain = *ladder_chain(real);
    const std::vector<extended> values = element_values<extended>(real);
    return touchstone_file(export_header(number, filter, network_lines(parts), scale), real.Rg, real.Rl, scale,
                           sweep, [&](extended w) {
                               const TChainMatrix m = chain_matrix(chain, values, w);
                               return chain_s_parameters(m.A, m.B, m.C, m.D, m.q, real.Rg, real.Rl);
                           });
}
