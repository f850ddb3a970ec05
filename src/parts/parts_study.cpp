#include "parts/parts_study.h"

#include "model/text_forms.h"

namespace {

std::string db(extended x)
{
    return text_fixed(x, 0, 4) + " dB";
}

std::string percent(extended share)
{
    return text_fixed(100 * share, 0, 2) + " %";
}

}  // namespace

TPartsOutcome study_parts(const TFilter& filter, const TParams& params, const TPartsStudy& study,
                          TUserInterface& ui)
{
    TPartsOutcome o;
    o.ideal = ladder_circuit(filter, params);
    o.real = real_circuit(o.ideal, study.parts, study.scale, &o.pairs);
    extended Fp = 1, Fs = 0, Amax = filter.Amax, Amin = filter.Amin;
    if (study.mask) {
        Fp = (*study.mask)[0];
        Fs = (*study.mask)[1];
        Amax = (*study.mask)[2];
        Amin = (*study.mask)[3];
    } else if (const std::optional<TLadderChain> chain = ladder_chain(o.ideal)) {
        Fs = edge_above(*chain, o.ideal, 1, filter.Amin);
    }
    if (!(Fs > Fp))
        throw TExportRefused("a atenuação mínima não é alcançada acima da banda passante");
    o.mask = lowpass_mask(o.real, Fp, Fs, Amax, Amin);
    o.ideal_figures = response_figures(o.ideal, o.mask);
    o.real_figures = response_figures(o.real, o.mask);
    if (study.monte_carlo) {
        TMonteCarloRequest request = *study.monte_carlo;
        // Unless chosen, the envelope shows up to twice the stopband edge.
        if (!(request.envelope_top > 0))
            request.envelope_top = 2 * Fs;
        o.monte_carlo = monte_carlo(o.real, o.mask, request, ui);
        o.sensitivities = passband_sensitivities(o.real, o.mask);
    }
    return o;
}

void log_parts(TUserInterface& ui, int number, const TPartsStudy& study, const TPartsOutcome& o)
{
    ui.log_line("Peças reais do filtro no. " + fmt_int(number) + ":");
    for (const std::string& line : real_parts_description(study.parts))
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
    ui.log_line("Borda da banda passante (Amax): ideal " + fmt_compact(a.pass_edge * study.w_factor) + ", real " +
                fmt_compact(r.pass_edge * study.w_factor) + " (" +
                text_fixed(100 * (r.pass_edge / a.pass_edge - 1), 0, 3) + " %)");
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
