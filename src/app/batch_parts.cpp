/*
 * Reads the real-parts options (E series, losses, a yield mask, Monte Carlo), checks them against
 * each other and against the export request, and after computation lists each filter's ladder with
 * real parts and runs the parts study, logging the results and drawing its SVG plots.
 * take_parts_option reads one option into TBatchParts. check_parts_options reads the export
 * request's scale and transform, so the export options must already have been taken. It hands the
 * parts to exports.request.parts only when some are set, and from then on the exports and the
 * magnitude plot use them.
 */
#include "app/batch_parts.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "exports/export_file.h"
#include "networks/filter_circuits.h"
#include "graphs/parts_plots.h"
#include "graphs/svg_canvas.h"
#include "exports/real_ladder.h"
#include "model/numeric_field.h"
#include "model/text_forms.h"
#include "parts/parts_study.h"

// The --help lines for these options, in the program's language.
const char* const parts_options_help =
    "  --series S        ajusta indutores e capacitores da rede ladder aos valores\n"
    "                    padronizados da série S (E6, E12, E24, E48, E96, E192), ou\n"
    "                    cada tipo à sua: --series L=E12,C=E24\n"
    "  --q L=QL[,C=QC][@F]\n"
    "                    perdas: Q dos indutores (R em série) e dos capacitores (R em\n"
    "                    paralelo) na frequência F (a borda da banda passante, ou o\n"
    "                    centro da banda)\n"
    "  --mask FP FS AMAX AMIN\n"
    "                    a máscara do rendimento: até AMAX dB até FP, ao menos AMIN dB\n"
    "                    a partir de FS (nas unidades das exportações; sem ela, a do\n"
    "                    filtro); num passa-altas FS < FP; num passa-faixa ou\n"
    "                    rejeita-faixa as bordas superiores, as inferiores por\n"
    "                    simetria geométrica em torno do centro\n"
    "  --monte-carlo N   N amostras (1 a 1000000) com as tolerâncias de --tolerance;\n"
    "                    escreve \"rendimento: X %\" de cada filtro\n"
    "  --tolerance L=5,C=2\n"
    "                    tolerâncias em % (mais de 0, menos de 100)\n"
    "  --distribution uniform|normal\n"
    "                    distribuição dos valores (uniform; normal: sigma = tol/3)\n"
    "  --seed S          semente dos números aleatórios (1)\n"
    "  --plot envoltoria ARQUIVO, --plot histograma ARQUIVO\n"
    "                    desenha em SVG a envoltória da atenuação das amostras com a\n"
    "                    máscara, ou o histograma da atenuação máxima na banda\n"
    "                    passante (com --monte-carlo; ARQUIVO-N.svg do filtro N\n"
    "                    quando a tabela tem vários)\n"
    "Com --series ou --q, --list, --spice, --touchstone e --plot modulo levam a rede\n"
    "ladder com as peças reais, também a transformada por --highpass, --bandpass,\n"
    "--bandstop ou --dual.\n";

namespace {

// Returns the argument after the option and leaves i on it. With nothing after the option it
// throws, naming the option.
const std::string& value_of(const std::vector<std::string>& args, std::size_t& i)
{
    if (i + 1 >= args.size())
        throw TBatchUsageError(args[i] + " requer um valor");
    return args[++i];
}

// Keeps empty pieces: "a,,b" gives {"a", "", "b"} and "" gives {""}. When no separator is left, at
// is npos, and substr then takes the rest of the text.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

// "L=5,C=2": each kind at most once; at least one.
template <class Take>
void kinds(const std::string& option, const std::string& text, Take take)
{
    bool seen_L = false, seen_C = false;
    for (const std::string& item : split(text, ',')) {
        const std::size_t eq = item.find('=');
        const std::string kind = item.substr(0, eq);
        if (eq == std::string::npos || (kind != "L" && kind != "C"))
            throw TBatchUsageError(option + ": esperado L=... ou C=..., não \"" + item + "\"");
        bool& seen = kind == "L" ? seen_L : seen_C;
        if (seen)
            throw TBatchUsageError(option + ": " + kind + " dado mais de uma vez");
        seen = true;
        // The kind is passed as its letter, with the text after the first '=' as its value.
        take(kind[0], item.substr(eq + 1));
    }
}

// The lower bound is open or closed as low_open says; the upper bound is always open. Infinities
// and NaN are refused. For example, Q is taken from [1, 1E9) and a tolerance from (0, 100).
extended real_in(const std::string& option, const std::string& text, extended low, bool low_open, extended high,
                 const std::string& range)
{
    extended v = 0;
    if (!parse_real_text(text, v) || !std::isfinite(v) || (low_open ? !(v > low) : !(v >= low)) || !(v < high))
        throw TBatchUsageError(option + " requer " + range + ", não \"" + text + "\"");
    return v;
}

// Text without '=' gives one series for both kinds. Otherwise each kind gets its own series, and a
// kind not named stays unset.
void take_series(const std::string& text, TBatchParts& b)
{
    const auto series = [&](const std::string& name) {
        const std::optional<TESeries> s = series_by_name(name);
        if (!s)
            throw TBatchUsageError("--series: série desconhecida \"" + name +
                                   "\" (E6, E12, E24, E48, E96 ou E192)");
        return *s;
    };
    if (text.find('=') == std::string::npos) {
        b.parts.series.inductors = b.parts.series.capacitors = series(text);
        return;
    }
    kinds("--series", text, [&](char kind, const std::string& name) {
        (kind == 'L' ? b.parts.series.inductors : b.parts.series.capacitors) = series(name);
    });
}

// Splits the text at '@'. Without '@', at is npos and substr(0, at) is the whole text.
void take_q(const std::string& text, TBatchParts& b)
{
    const std::size_t at = text.find('@');
    // The frequency is kept in the exports' units; check_parts_options converts it to ladder
    // rad/s.
    if (at != std::string::npos)
        b.q_frequency = real_in("--q", text.substr(at + 1), 0, true, 1E300L, "uma frequência positiva depois de @");
    kinds("--q", text.substr(0, at), [&](char kind, const std::string& value) {
        const extended Q = real_in("--q", value, 1, false, 1E9L, "um Q de 1 a 1E9");
        (kind == 'L' ? b.parts.losses.QL : b.parts.losses.QC) = Q;
    });
}

// The percentages become fractions: L=5 gives 0.05. A kind not named keeps the default of
// TPartTolerances.
void take_tolerance(const std::string& text, TBatchParts& b)
{
    TPartTolerances t;
    kinds("--tolerance", text, [&](char kind, const std::string& value) {
        const extended percent = real_in("--tolerance", value, 0, true, 100, "uma tolerância em % de mais de 0 e menos de 100");
        (kind == 'L' ? t.L : t.C) = percent / 100;
    });
    b.tolerances = t;
}

// Refuses an option whose slot is already set, that is, one given a second time.
template <class T>
void once(const std::optional<T>& slot, const std::string& option)
{
    if (slot)
        throw TBatchUsageError(option + " dado mais de uma vez");
}

// The rad/s of one unit of the exports' frequencies on a transformed ladder.
extended transform_unit(const TExportRequest& request)
{
    // 2π when the transform's frequencies are in Hz, and 1 otherwise.
    return request.transform && request.transform->hz ? 2 * std::numbers::pi_v<extended> : 1;
}

// Frequencies of the exports' units in the rad/s of the ladder whose parts are
// bought: for the lowpass its normalised rad/s, F over the factor of
// --frequency (Hz with --hz), 1 without it; for a transformed ladder rad/s.
extended ladder_frequency(extended f, const TExportRequest& request)
{
    // For example, with no transform and --frequency 1000, an Fp of 1000 becomes 1 normalised
    // rad/s. With a transform in Hz, 50 becomes about 314.16 rad/s.
    if (request.transform)
        return f * transform_unit(request);
    return f / request.scale.w_factor;
}

// FILE for a table of one filter, FILE-N.svg (before the extension) otherwise.
std::string plot_path(const std::string& path, int number, int nfil)
{
    // With three filters, "env.svg" gives "env-2.svg" for filter 2 and "out/plot" gives
    // "out/plot-2.svg". In "a.b/plot" the dot comes before the slash, so it is not an extension
    // and the result is "a.b/plot-2.svg".
    if (nfil == 1)
        return path;
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("/\\");
    const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = has_extension ? path.substr(0, dot) : path;
    return stem + "-" + fmt_int(number) + (has_extension ? path.substr(dot) : std::string(".svg"));
}

}  // namespace

// Like take_export_option, it returns true on a match with i on the last argument taken, and false
// with i unchanged otherwise. Most options may be given only once.
bool take_parts_option(const std::vector<std::string>& args, std::size_t& i, TBatchParts& b)
{
    const std::string& a = args[i];
    if (a == "--series") {
        // If either kind is set, --series has already been seen; --q is checked the same way.
        once(b.parts.series.inductors ? b.parts.series.inductors : b.parts.series.capacitors, a);
        take_series(value_of(args, i), b);
    } else if (a == "--q") {
        once(b.parts.losses.QL ? b.parts.losses.QL : b.parts.losses.QC, a);
        take_q(value_of(args, i), b);
    } else if (a == "--mask") {
        once(b.mask, a);
        std::vector<std::string> texts;
        // Takes up to four following arguments that do not start with "--". A short list goes on
        // to parse_mask_values, which writes the error.
        while (texts.size() < 4 && i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
            texts.push_back(args[++i]);
        std::string error;
        const std::optional<TMask> mask = parse_mask_values(texts, error);
        if (!mask)
            throw TBatchUsageError("--mask: " + error);
        b.mask = *mask;
    } else if (a == "--monte-carlo") {
        once(b.samples, a);
        const std::string& text = value_of(args, i);
        std::int32_t n = 0;
        if (!parse_int_text(text, n) || n < 1 || n > max_samples)
            throw TBatchUsageError("--monte-carlo requer um número de amostras de 1 a 1000000, não \"" + text + "\"");
        b.samples = n;
    } else if (a == "--tolerance") {
        once(b.tolerances, a);
        take_tolerance(value_of(args, i), b);
    } else if (a == "--distribution") {
        once(b.distribution, a);
        const std::string& text = value_of(args, i);
        if (text != "uniform" && text != "normal")
            throw TBatchUsageError("--distribution: uniform ou normal, não \"" + text + "\"");
        b.distribution = text == "normal" ? TDistribution::normal : TDistribution::uniform;
    } else if (a == "--plot" && i + 1 < args.size() &&
               (args[i + 1] == "envoltoria" || args[i + 1] == "histograma")) {
        const bool envelope = args[++i] == "envoltoria";
        b.plots.emplace_back(envelope, value_of(args, i));
    } else if (a == "--seed") {
        once(b.seed, a);
        const std::string& text = value_of(args, i);
        char* end = nullptr;
        errno = 0;
        // strtoull would accept leading spaces or a sign, so the first character must be a digit.
        // *end must be the terminator, so the whole text is a number, and ERANGE refuses anything
        // above 2^64 - 1.
        const unsigned long long s = std::strtoull(text.c_str(), &end, 10);
        if (text.empty() || text[0] < '0' || text[0] > '9' || *end != '\0' || errno == ERANGE)
            throw TBatchUsageError("--seed requer um inteiro de 0 a 18446744073709551615, não \"" + text + "\"");
        b.seed = s;
    } else {
        return false;
    }
    return true;
}

// Monte Carlo needs tolerances, and its companion options need Monte Carlo. The mask edges are
// checked as ladder frequencies under the ladder's transform.
void check_parts_options(TBatchParts& b, TBatchExports& exports)
{
    if (b.samples && !b.tolerances)
        throw TBatchUsageError("--monte-carlo requer --tolerance");
    if (!b.samples && (b.tolerances || b.distribution || b.seed || !b.plots.empty()))
        throw TBatchUsageError(
            "--tolerance, --distribution, --seed e --plot envoltoria/histograma valem só com --monte-carlo");
    const TExportRequest& request = exports.request;
    const TTransform t = ladder_transform(request.transform);
    if (b.mask) {
        const std::string error =
            mask_edges_error(t, ladder_frequency(b.mask->Fp, request), ladder_frequency(b.mask->Fs, request),
                             transform_unit(request), request.transform && request.transform->hz ? "Hz" : "rad/s");
        if (!error.empty())
            throw TBatchUsageError("--mask: " + error);
    }
    // Losses at @F, or at the passband edge (the centre of a band).
    b.parts.losses.w0 = b.q_frequency ? ladder_frequency(*b.q_frequency, request) : centre_of(t);
    if (b.parts.any())
        exports.request.parts = b.parts;
}

// Each file is checked like an export plot, and the error names which --plot it came from.
void check_parts_places(const TBatchParts& b, const TBatchExports& exports)
{
    for (const auto& [envelope, file] : b.plots)
        check_plot_place(exports, envelope ? "--plot envoltoria" : "--plot histograma", file);
}

// Logs the real-parts ladder of filter number. A transformed ladder already has final values;
// otherwise the values are denormalised by Z and W. A refused ladder is logged with its reason,
// and the run goes on.
void list_real_ladder(const TState& st, TUserInterface& ui, int number, const TBatchExports& exports)
{
    const std::optional<TRealParts>& parts = exports.request.parts;
    if (!parts)
        return;
    const TExportScale& scale = exports.request.scale;
    const std::optional<TTransformRequest>& transform = exports.request.transform;
    try {
        std::vector<std::string> pairs;
        const TFilter& filter = st.table.filters[static_cast<std::size_t>(number)];
        const TCircuit real = real_circuit(ideal_ladder(ladder_circuit(filter, st.params), transform), *parts,
                                           parts_scale(transform, {scale.Z, scale.W}), &pairs);
        // A transformed ladder's values are final already.
        const TCircuit shown = transform ? real : denormalised(real, scale.Z, scale.W);
        ui.log_line("Rede ladder do filtro no. " + fmt_int(number) +
                    (transform ? " " + transform_caption(*transform) + (transform->dual ? ", forma dual," : "") : "") +
                    " com peças reais:");
        for (const std::string& line : real_parts_description(*parts, !transform))
            ui.log_line(line);
        ui.log_line("Rg = " + fmt_compact(shown.Rg) + "   Rl = " + fmt_compact(shown.Rl));
        // Wires have no value, so they are not listed.
        for (const TCircuitElement& e : shown.elements)
            if (e.kind != TElementKind::wire)
                ui.log_line(e.name + " = " + fmt_compact(e.value));
        for (const std::string& p : pairs)
            ui.log_line("Par em paralelo: " + p);
    } catch (const TExportRefused& e) {
        ui.log_line("* Filtro " + fmt_int(number) + ": rede ladder com peças reais recusada: " + e.what());
    }
}

// Does nothing without real parts, Monte Carlo or a mask. It builds one study for every filter and
// runs study_parts on each; a refused filter is logged and skipped. For each filter with a Monte
// Carlo result, one file is written per requested plot.
void report_parts(const TState& st, TUserInterface& ui, const TBatchParts& b, const TBatchExports& exports)
{
    if (!b.parts.any() && !b.samples && !b.mask)
        return;
    const TExportRequest& exported = exports.request;
    const TExportScale& scale = exported.scale;
    TPartsStudy study;
    // exports.request.parts holds the parts only when some are set; otherwise b.parts, which sets
    // none, is used.
    study.parts = exported.parts ? *exported.parts : b.parts;
    study.scale = {scale.Z, scale.W};
    study.transform = exported.transform;
    // The frequency factor stored with the study and passed to draw_envelope: 1 over the
    // transform's unit for a transformed ladder, and the --frequency factor otherwise.
    study.w_factor = exported.transform ? 1 / transform_unit(exported) : scale.w_factor;
    if (b.mask)
        study.mask = std::vector<extended>{ladder_frequency(b.mask->Fp, exported),
                                           ladder_frequency(b.mask->Fs, exported), b.mask->Amax, b.mask->Amin};
    if (b.samples) {
        TMonteCarloRequest request;
        request.samples = *b.samples;
        request.tolerances = *b.tolerances;
        if (b.distribution)
            request.tolerances.distribution = *b.distribution;
        request.seed = b.seed ? *b.seed : 1;
        // Envelope samples are kept only when a plot will use them.
        request.envelope_samples = b.plots.empty() ? 0 : 2000;
        study.monte_carlo = request;
    }
    for (int i = 1; i <= st.table.nfil; ++i) {
        const TFilter& f = st.table.filters[static_cast<std::size_t>(i)];
        TPartsOutcome o;
        try {
            o = study_parts(f, st.params, study, ui);
        } catch (const TExportRefused& e) {
            ui.log_line("* Filtro " + fmt_int(i) + ": peças reais: " + e.what());
            continue;
        }
        log_parts(ui, i, study, o);
        if (!o.monte_carlo)
            continue;
        for (const auto& [envelope, file] : b.plots) {
            // Drawn at the same size as export_plot's canvases.
            TSvgCanvas canvas(696, 461);  // the size of the graph windows' paint box
            if (envelope)
                draw_envelope(canvas, o.monte_carlo->envelope, o.mask, study.w_factor);
            else
                draw_histogram(canvas, o.monte_carlo->worst_pass, o.mask.Amax);
            const std::string path = plot_path(file, i, st.table.nfil);
            write_export_file(path, canvas.svg());
            ui.log_line("Gráfico salvo em " + path);
        }
    }
}
