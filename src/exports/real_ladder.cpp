/*
 * Builds a filter's ladder with real parts and writes it as a SPICE netlist or a Touchstone file.
 * real_ladder_circuit chains ladder_circuit, then ideal_ladder with the optional transform, then
 * real_circuit scaled by parts_scale; the writers take that circuit back with the same parts,
 * scale and transform. Both writers call check_own_response before producing any text, and
 * network_lines supplies the header's description of the network.
 */
#include "exports/real_ladder.h"

#include <cmath>
#include <optional>

#include "model/text_forms.h"
#include "networks/filter_circuits.h"
#include "networks/ladder_chain.h"
#include "parts/parts_study.h"

namespace {

std::vector<std::string> network_lines(const TRealParts& parts, const std::optional<TTransformRequest>& transform)
{
    std::vector<std::string> lines = {
        "Rede ladder LC duplamente terminada com peças reais; seções numeradas a partir do",
        "gerador, as de número par em série, as ímpares em paralelo; R<elemento>: a perda",
        "do elemento (em série com um indutor, em paralelo com um capacitor)"};
    // With a transform, the lowpass wording is replaced by transform_header's lines, and
    // real_parts_description receives false, since the ladder is not the plain lowpass one.
    if (transform) {
        lines = transform_header(*transform);
        lines.push_back("Com peças reais; R<elemento>: a perda do elemento (em série com um indutor, em paralelo"
                        " com um capacitor)");
    }
    for (const std::string& l : real_parts_description(parts, !transform))
        lines.push_back(l);
    return lines;
}

}  // namespace

TCircuit real_ladder_circuit(const TFilter& filter, const TParams& params, const TRealParts& parts,
                             const TExportScale& scale, const std::optional<TTransformRequest>& transform)
{
    return real_circuit(ideal_ladder(ladder_circuit(filter, params), transform), parts, parts_scale(transform, {scale.Z, scale.W}));
}

void check_own_response(const TCircuit& c, const TTransform& t)
{
    const std::optional<TLadderChain> chain = ladder_chain(c);
    if (!chain)
        throw TExportRefused("a rede com peças reais não é uma ladder");
    const std::vector<extended> values = element_values<extended>(c);
    extended worst = 0;
    // Fourteen normalised frequencies from 0.05 to 10, dense near the edge at 1. Each is passed to
    // image_frequency for every index below image_count(t), the first with true, so the check
    // follows the band of the filter that t makes.
    for (const extended Omega : {0.05L, 0.25L, 0.5L, 0.7L, 0.85L, 0.95L, 1.0L, 1.05L, 1.2L, 1.5L, 2.0L, 3.0L, 5.0L, 10.0L})
        for (int i = 0; i < image_count(t); ++i) {
            const extended w = image_frequency(t, Omega, i == 0);
            const extended nodal = transducer_gain(c, w);
            const extended along = chain_gain<extended>(*chain, values, w);
            // This is the relative error against the chain's gain, with its divisor held at 1E-30
            // or more so that a zero gain does not divide by zero. For example, nodal 0.501 and
            // chain 0.5 give 0.002. A NaN error makes worst infinite, which the test below
            // refuses.
            const extended e = std::fabs(nodal - along) / std::fmax(along, extended(1E-30L));
            worst = std::isnan(e) ? std::numeric_limits<extended>::infinity() : std::fmax(worst, e);
        }
    if (!(worst <= circuit_tolerance))
        throw TExportRefused("a rede com peças reais não confere com a própria resposta (erro relativo " +
                             fmt_compact(worst) + ")");
}

std::string real_ladder_netlist(const std::string& name, int number, const TFilter& filter, const TCircuit& real,
                                const TRealParts& parts, const TExportScale& scale,
                                const std::optional<TTransformRequest>& transform)
{
    // The check comes first, so a refused circuit yields no text. A transformed ladder has final
    // values, so its header gets no denormalisation line and its bench sweeps the transform's
    // band; the lowpass is denormalised by scale.
    check_own_response(real, ladder_transform(transform));
    if (transform)
        return spice_netlist(name, export_header(number, filter, network_lines(parts, transform)), real,
                             bench_sweep_of(transform_of(*transform)));
    return spice_netlist(name, export_header(number, filter, network_lines(parts, transform), scale), real, scale);
}

std::string real_ladder_touchstone(int number, const TFilter& filter, const TCircuit& real,
                                   const TRealParts& parts, const TExportScale& scale, const TSweep& sweep,
                                   const std::optional<TTransformRequest>& transform)
{
    check_own_response(real, ladder_transform(transform));
    check_sweep(sweep);
    if (transform)
        return touchstone_file(export_header(number, filter, network_lines(parts, transform)), real, sweep);
    return touchstone_file(export_header(number, filter, network_lines(parts, transform), scale), real, scale, sweep);
}
