/*
 * Runs the real-parts study of one computed filter from the menu. It asks the filter number, then
 * takes the chosen transform or asks for the denormalisation, then asks the E series, Q values,
 * tolerances and Monte Carlo sample count. Each answer is validated as it comes, and an invalid
 * one, thrown as TBadAnswer, ends the command with its message before the study runs. study_parts
 * then computes the outcome and log_parts reports it. A completed Monte Carlo also offers its
 * envelope and histogram as SVG images.
 */
#include "exports/parts_command.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "exports/export_file.h"
#include "exports/spice.h"
#include "graphs/parts_plots.h"
#include "graphs/svg_canvas.h"
#include "model/text_forms.h"
#include "networks/filter_circuits.h"
#include "parts/parts_study.h"
#include "synthesis/listings.h"

namespace {

// Thrown by the ask helpers and caught once in PecasReais1Click, which logs the message and ends
// the command.
struct TBadAnswer {
    std::string message;
};

// 0: ideal values; 6, 12, ... 192: that series.
std::optional<TESeries> ask_series(TUserInterface& ui, const std::string& prompt)
{
    std::int32_t number = 0;
    ui.ask_int(prompt, number);
    if (number == 0)
        return std::nullopt;
    // The number becomes the series name, so 24 looks up "E24"; a number with no series, including
    // a negative one, is refused.
    const std::optional<TESeries> s = series_by_name("E" + fmt_int(number));
    if (!s)
        throw TBadAnswer{"série desconhecida: E" + fmt_int(number) + " (6, 12, 24, 48, 96 ou 192; 0: valores ideais)"};
    return s;
}

// 0: lossless; else at least 1.
std::optional<extended> ask_q(TUserInterface& ui, const std::string& prompt)
{
    extended Q = 0;
    ui.ask_real(prompt, Q);
    if (Q == 0)
        return std::nullopt;
    // Written as a negated range so that a NaN answer is refused too; 0 was already taken as
    // lossless.
    if (!(Q >= 1 && Q < 1E9L))
        throw TBadAnswer{"Q inválido: " + fmt_compact(Q) + " (de 1 a 1E9; 0: sem perdas)"};
    return Q;
}

// In %: 0 (exact) up to, not including, 100.
extended ask_tolerance(TUserInterface& ui, const std::string& prompt, extended proposed)
{
    extended t = proposed;
    ui.ask_real(prompt, t);
    if (!(t >= 0 && t < 100))
        throw TBadAnswer{"tolerância inválida: " + fmt_compact(t) + " % (de 0 a menos de 100)"};
    // Returned as a fraction, so the proposed 5 % becomes 0.05.
    return t / 100;
}

void offer_image(TUserInterface& ui, const std::string& question, TSvgCanvas& canvas)
{
    if (!ui.ask_yes_no(question))
        return;
    if (const auto path = ui.choose_save_file(TSaveFilter::svg)) {
        write_export_file(*path, canvas.svg());
        ui.log_line("Gráfico salvo em " + *path);
    }
}

}  // namespace

void PecasReais1Click(TState& st, TUserInterface& ui, const std::optional<TTransformRequest>& transform)
{
    std::int32_t i = 1;
    ui.ask_int("Número do filtro:", i);
    // Here the number is asked freely and checked afterwards, which also covers an empty table.
    if (i < 1 || i > st.table.nfil) {
        ui.log_line("Número inexistente");
        return;
    }
    const TFilter& f = st.table.filters[static_cast<std::size_t>(i)];
    if (!st.table.computed) {
        ui.log_line("* Tabela não calculada");
        return;
    }
    TPartsStudy study;
    if (transform) {
        // The transformed ladder's values are those of the parts already.
        ui.log_line("Transformação escolhida: rede ladder " + transform_caption(*transform) +
                    (transform->dual ? ", forma dual" : "") + ", impedâncias x " + short_real(transform->Z));
        study.transform = transform;
        // w_factor is 1/(2π) for a transform given in Hz and 1 otherwise; without a transform it
        // comes from the export scale.
        study.w_factor = transform->hz ? 1 / (2 * std::numbers::pi_v<extended>) : 1;
    } else {
        ask_denormalisation(st, ui, "Desnormalizar a rede (os valores padronizados são os das peças)?");
        const TExportScale scale = export_scale(st.ladder);
        study.scale = {scale.Z, scale.W};
        study.w_factor = scale.w_factor;
    }
    // The losses at the passband edge, or at the centre of a band.
    study.parts.losses.w0 = centre_of(ladder_transform(transform));
    // All the answers are gathered before the study, so one bad answer leaves it unrun.
    try {
        study.parts.series.inductors = ask_series(ui, "Série E dos indutores (0: valores ideais)");
        study.parts.series.capacitors = ask_series(ui, "Série E dos capacitores (0: valores ideais)");
        study.parts.losses.QL = ask_q(ui, "Q dos indutores (0: sem perdas)");
        study.parts.losses.QC = ask_q(ui, "Q dos capacitores (0: sem perdas)");
        TMonteCarloRequest request;
        request.tolerances.L = ask_tolerance(ui, "Tolerância dos indutores (%)", 5);
        request.tolerances.C = ask_tolerance(ui, "Tolerância dos capacitores (%)", 2);
        std::int32_t samples = 10000;
        ui.ask_int("Número de amostras do Monte Carlo (0: nenhum)", samples);
        if (samples < 0 || samples > max_samples)
            throw TBadAnswer{"número de amostras fora de 0 a 1000000: " + fmt_int(samples)};
        // A Monte Carlo with both tolerances at zero would vary nothing, so it is refused rather
        // than run.
        if (samples > 0 && request.tolerances.L == 0 && request.tolerances.C == 0)
            throw TBadAnswer{"o Monte Carlo precisa de alguma tolerância"};
        request.samples = samples;
        // With 0 samples no Monte Carlo is requested, whatever the tolerances.
        if (samples > 0)
            study.monte_carlo = request;
    } catch (const TBadAnswer& e) {
        ui.log_line("* " + e.message);
        return;
    }
    TPartsOutcome o;
    try {
        // A refusal from study_parts ends the command before anything about the parts is logged.
        o = study_parts(f, st.params, study, ui);
    } catch (const TExportRefused& e) {
        ui.log_line(std::string("* Peças reais: ") + e.what());
        return;
    }
    log_parts(ui, i, study, o);
    // Images are offered only for a Monte Carlo that ran to its end; a stopped one gets none.
    if (o.monte_carlo && !o.monte_carlo->stopped) {
        TSvgCanvas envelope(696, 461);  // the size of the graph windows' paint box
        draw_envelope(envelope, o.monte_carlo->envelope, o.mask, study.w_factor);
        offer_image(ui, "Salvar a envoltória da atenuação (SVG)?", envelope);
        TSvgCanvas histogram(696, 461);
        draw_histogram(histogram, o.monte_carlo->worst_pass, o.mask.Amax);
        offer_image(ui, "Salvar o histograma da atenuação máxima (SVG)?", histogram);
    }
    ui.log_line("--//--");
}
