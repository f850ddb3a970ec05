/*
 * Builds one filter's ladder with real parts and reports it. study_parts derives the normalised
 * lowpass, then the ideal ladder (the lowpass itself or its transform), then the real one with
 * snapped, lossy parts. It sets a mask on the prototype's frequencies and measures both ladders
 * against it. With a Monte Carlo request it also fills in the envelope's range when none is set,
 * and runs the samples and the sensitivities on the real ladder. log_parts turns that outcome into
 * report lines, and the helpers here format decibels and percentages.
 */
#include "parts/parts_study.h"

#include <cmath>

#include "model/text_forms.h"

namespace {

std::string db(extended x)
{
    // The ideal ladder's passband loss is zero give or take its rounding: no "-0.0000".
    if (std::fabs(x) < 5E-5L)
        x = 0;
    return text_fixed(x, 0, 4) + " dB";
}

std::string percent(extended share)
{
    // The share is a fraction, so 0.9731 prints as "97.31 %".
    return text_fixed(100 * share, 0, 2) + " %";
}

}  // namespace

TCircuit ideal_ladder(const TCircuit& lowpass, const std::optional<TTransformRequest>& transform)
{
    if (!transform)
        return lowpass;
    try {
        return transformed_circuit(lowpass, *transform);
    } catch (const TTransformRefused& e) {
        throw TExportRefused(e.what());
    }
}

TTransform ladder_transform(const std::optional<TTransformRequest>& transform)
{
    return transform ? transform_of(*transform) : TTransform{};
}

TPartScale parts_scale(const std::optional<TTransformRequest>& transform, const TPartScale& lowpass)
{
    // A default TPartScale has Z = 1 and W = 1, so snapping takes a transformed ladder's values
    // (already henrys and farads) as they stand.
    return transform ? TPartScale{} : lowpass;
}

namespace {

// The envelope's frequencies: the pass band's edges and the stop band's, with
// room beyond (a lowpass from 0 to twice its stopband edge).
void envelope_range(const TTransform& t, extended Omega_p, extended Omega_s, TMonteCarloRequest& request)
{
    // Each kind moves a prototype edge outward by a factor of 2 (2·Ωs, or Ωp/2 for the bandstop)
    // before mapping it. For the bandpass and bandstop, the two images of one prototype frequency
    // bound the range.
    switch (t.kind) {
    case TTransformKind::lowpass:
        request.envelope_bottom = 0;
        request.envelope_top = image_frequency(t, 2 * Omega_s, true);
        break;
    case TTransformKind::highpass:
        request.envelope_bottom = image_frequency(t, 2 * Omega_s, true);
        request.envelope_top = 2 * image_frequency(t, Omega_p, true);
        break;
    case TTransformKind::bandpass:
        request.envelope_bottom = image_frequency(t, 2 * Omega_s, false);
        request.envelope_top = image_frequency(t, 2 * Omega_s, true);
        break;
    case TTransformKind::bandstop:
        request.envelope_bottom = image_frequency(t, Omega_p / 2, false);
        request.envelope_top = image_frequency(t, Omega_p / 2, true);
        break;
    }
}

}  // namespace

extended own_stop_edge(const TFilter& filter, const TCircuit& lowpass)
{
    const std::optional<TLadderChain> chain = ladder_chain(lowpass);
    // Without a ladder chain the result is 0. That fails the check Ωs > Ωp in study_parts, so such
    // a filter is refused there.
    return chain ? edge_above(*chain, lowpass, 1, filter.Amin) : 0;
}

TPartsOutcome study_parts(const TFilter& filter, const TParams& params, const TPartsStudy& study,
                          TUserInterface& ui)
{
    TPartsOutcome o;
    // The order matters: the real circuit is built from the ideal one, and pairs collects a line
    // for each element made of two parts in parallel.
    o.lowpass = ladder_circuit(filter, params);
    o.ideal = ideal_ladder(o.lowpass, study.transform);
    o.real = real_circuit(o.ideal, study.parts, parts_scale(study.transform, study.scale), &o.pairs);
    const TTransform t = ladder_transform(study.transform);
    // The mask on the prototype's frequencies Ω; the transformed filter's is its image.
    extended Omega_p = 1, Omega_s = 0, Amax = filter.Amax, Amin = filter.Amin;
    if (study.mask) {
        // The mask's edges are in the ladder's rad/s, so they are mapped back to the prototype's Ω
        // before use.
        Omega_p = lowpass_edge(t, (*study.mask)[0]);
        Omega_s = lowpass_edge(t, (*study.mask)[1]);
        Amax = (*study.mask)[2];
        Amin = (*study.mask)[3];
    } else {
        Omega_s = own_stop_edge(filter, o.lowpass);
    }
    // Written as a negation so that a NaN edge is refused as well as one at or below the passband.
    if (!(Omega_s > Omega_p))
        throw TExportRefused("a atenuação mínima não é alcançada acima da banda passante");
    // The stop band's far end from the tanks of the lowpass as bought, or of
    // the prototype of a transformed one.
    o.mask = lowpass_mask(study.transform ? o.lowpass : o.real, Omega_p, Omega_s, Amax, Amin);
    o.mask.transform = t;
    o.ideal_figures = response_figures(o.ideal, o.mask);
    o.real_figures = response_figures(o.real, o.mask);
    if (study.monte_carlo) {
        TMonteCarloRequest request = *study.monte_carlo;
        // A range given in the request is kept; only an empty one (top not above bottom) is
        // replaced by the mask's edges.
        if (!(request.envelope_top > request.envelope_bottom))
            envelope_range(t, Omega_p, Omega_s, request);
        o.monte_carlo = monte_carlo(o.real, o.mask, request, ui);
        // Sensitivities are computed only alongside a Monte Carlo, on the same real circuit and
        // mask.
        o.sensitivities = passband_sensitivities(o.real, o.mask);
    }
    return o;
}

void log_parts(TUserInterface& ui, int number, const TPartsStudy& study, const TPartsOutcome& o)
{
    ui.log_line("Peças reais do filtro no. " + fmt_int(number) + ":");
    if (study.transform)
        ui.log_line("Rede ladder " + transform_caption(*study.transform) + (study.transform->dual ? ", forma dual" : ""));
    for (const std::string& line : real_parts_description(study.parts, !study.transform))
        ui.log_line(line);
    for (const std::string& p : o.pairs)
        ui.log_line("Par em paralelo: " + p);
    const TResponseFigures& a = o.ideal_figures;
    const TResponseFigures& r = o.real_figures;
    ui.log_line("Atenuação máxima na banda passante: ideal " + db(a.worst_pass) + ", real " + db(r.worst_pass));
    ui.log_line("Perda de inserção (mínima na banda passante): ideal " + db(a.least_pass) + ", real " +
                db(r.least_pass));
    ui.log_line("Atenuação na borda da banda de rejeição: ideal " + db(a.at_stop_edge) + ", real " +
                db(r.at_stop_edge));
    // A real edge of 0 or less means the real ladder never crosses Amax. Otherwise the deviation
    // is relative to the ideal edge: ideal 1.0, real 0.98 gives "-2.000 %".
    const auto edge = [&](extended ideal, extended real) {
        if (!(real > 0))
            return "ideal " + fmt_compact(ideal * study.w_factor) + ", real nenhuma (acima de Amax em toda a banda)";
        return "ideal " + fmt_compact(ideal * study.w_factor) + ", real " + fmt_compact(real * study.w_factor) + " (" +
               text_fixed(100 * (real / ideal - 1), 0, 3) + " %)";
    };
    // A positive lower edge marks a band with two passband edges; otherwise only the upper one is
    // reported.
    if (a.pass_edge_low > 0)
        ui.log_line("Bordas da banda passante (Amax): inferior " + edge(a.pass_edge_low, r.pass_edge_low) +
                    "; superior " + edge(a.pass_edge, r.pass_edge));
    else
        ui.log_line("Borda da banda passante (Amax): " + edge(a.pass_edge, r.pass_edge));
    // Both the request (for the tolerances and seed) and the result are needed to report the run.
    if (!o.monte_carlo || !study.monte_carlo)
        return;
    const TMonteCarloRequest& request = *study.monte_carlo;
    const TMonteCarloResult& mc = *o.monte_carlo;
    ui.log_line("Monte Carlo: " + std::to_string(mc.done) + " amostras, L ±" +
                text_fixed(100 * request.tolerances.L, 0, 2) + " %, C ±" +
                text_fixed(100 * request.tolerances.C, 0, 2) + " %, " +
                (request.tolerances.distribution == TDistribution::normal ? "normal" : "uniforme") + ", semente " +
                std::to_string(request.seed) + "; grade de " + fmt_int(mc.intervals) + " intervalos por banda");
    if (mc.stopped)
        ui.log_line("* Monte Carlo interrompido: rendimento das amostras feitas");
    ui.log_line("rendimento: " + percent(mc.yield.share));
    ui.log_line("intervalo de confiança de 95 %: " + percent(mc.yield.low) + " a " + percent(mc.yield.high));
    ui.log_line("Sensibilidade da atenuação máxima na banda passante (dB por 1 % do elemento):");
    for (const TSensitivity& s : o.sensitivities)
        ui.log_line("  " + s.name + ": " + text_fixed(s.dB_per_percent, 0, 4));
}
