/*
 * Turns a normalised ideal circuit into one built from purchasable parts. snapped_circuit scales
 * each inductor and capacitor to a real value, snaps it to its series, optionally tries a parallel
 * pair, and scales it back. lossy_circuit adds a loss resistor to each inductor and capacitor, and
 * real_circuit chains the two in that order. real_parts_description writes the chosen options as
 * header lines.
 */
#include "parts/real_parts.h"

#include <charconv>
#include <cmath>

#include "model/text_forms.h"

TCircuit snapped_circuit(const TCircuit& normalised, const TPartSeries& series, const TPartScale& scale,
                         std::optional<extended> max_error, std::vector<std::string>* pairs)
{
    TCircuit c = normalised;
    for (TCircuitElement& e : c.elements) {
        const bool inductor = e.kind == TElementKind::inductor;
        // Resistors, and any kind whose series is not given, get no series and keep their values.
        const std::optional<TESeries> s = inductor ? series.inductors
                                          : e.kind == TElementKind::capacitor ? series.capacitors
                                                                              : std::nullopt;
        if (!s || !(e.value > 0))
            continue;
        // The part as bought, and back: L·Z/W, C/(Z·W).
        const extended to_part = inductor ? scale.Z / scale.W : 1 / (scale.Z * scale.W);
        const extended ideal = e.value * to_part;
        extended part = snap_to_series(ideal, *s);
        // A pair is tried only when the single part misses by more than max_error. It is kept only
        // if its second part exists and it comes closer than the single part.
        if (max_error && std::fabs(part / ideal - 1) > *max_error) {
            const TParallelPair pair = snap_to_parallel_pair(ideal, *s, !inductor);
            if (pair.second > 0 && std::fabs(pair.value / ideal - 1) < std::fabs(part / ideal - 1)) {
                part = pair.value;
                if (pairs)
                    pairs->push_back(e.name + " = " + fmt_compact(pair.first) + " // " + fmt_compact(pair.second));
            }
        }
        // Dividing by to_part returns the snapped value to the normalised circuit's scale.
        e.value = part / to_part;
    }
    return c;
}

TCircuit lossy_circuit(const TCircuit& normalised, const TPartLosses& losses)
{
    TCircuit c = normalised;
    c.elements.clear();
    for (const TCircuitElement& e : normalised.elements) {
        if (e.kind == TElementKind::inductor && losses.QL) {
            // L from a to a new node, its resistance from there to b.
            const int middle = static_cast<int>(c.nodes.size());
            c.nodes.push_back("r" + e.name);
            c.elements.push_back({e.name, e.kind, e.a, middle, e.value});
            // With w0 = 1, QL = 100 and L = 2, the series resistor is 0.02.
            c.elements.push_back({"R" + e.name, TElementKind::resistor, middle, e.b, losses.w0 * e.value / *losses.QL});
            continue;
        }
        c.elements.push_back(e);
        if (e.kind == TElementKind::capacitor && losses.QC)
            c.elements.push_back({"R" + e.name, TElementKind::resistor, e.a, e.b, *losses.QC / (losses.w0 * e.value)});
    }
    return c;
}

TCircuit real_circuit(const TCircuit& normalised, const TRealParts& parts, const TPartScale& scale,
                      std::vector<std::string>* pairs)
{
    // Snapping comes first, so the losses follow the snapped values rather than the ideal ones.
    const TCircuit snapped = snapped_circuit(normalised, parts.series, scale, parts.pair_error, pairs);
    return lossy_circuit(snapped, parts.losses);
}

namespace {

// The shortest text that reads back as x: "100", "0.5".
std::string shortest(extended x)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, x);
    return std::string(text, result.ptr);
}

}  // namespace

std::vector<std::string> real_parts_description(const TRealParts& parts, bool normalised)
{
    std::vector<std::string> lines;
    const TPartSeries& s = parts.series;
    if (s.inductors || s.capacitors) {
        std::string line = "Valores padronizados (IEC 60063):";
        line += " L " + (s.inductors ? series_name(*s.inductors) : std::string("ideais"));
        line += ", C " + (s.capacitors ? series_name(*s.capacitors) : std::string("ideais"));
        if (parts.pair_error)
            line += ", pares em paralelo acima de " + shortest(*parts.pair_error * 100) + " %";
        lines.push_back(line);
    }
    const TPartLosses& l = parts.losses;
    if (l.QL || l.QC) {
        std::string line = "Perdas:";
        if (l.QL)
            line += " Q dos indutores " + shortest(*l.QL) + " (R em série)";
        if (l.QL && l.QC)
            line += ",";
        if (l.QC)
            line += " Q dos capacitores " + shortest(*l.QC) + " (R em paralelo)";
        // The normalised flag only picks the unit's wording; w0 is printed as given.
        line += " a " + shortest(l.w0) + (normalised ? " rad/s normalizados" : " rad/s");
        lines.push_back(line);
    }
    return lines;
}
