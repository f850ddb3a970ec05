/*
 * Drives the exports of one computed filter, both from the interactive menu command and from the
 * command-line program. Each file's text is built first by a helper that throws TExportRefused
 * when the network cannot be exported. The callers catch that for each network, log the reason and
 * go on to the next, so one refusal does not stop the other files. The menu path asks a yes/no
 * question and a save path before writing, while the batch path writes straight into the requested
 * folders and counts the refusals. A transform, when given, replaces the lowpass ladder by the
 * transformed one and leaves the lattice out.
 */
#include "exports/export_commands.h"

#include <cmath>
#include <filesystem>
#include <numbers>

#include "exports/export_file.h"
#include "model/text_forms.h"
#include "synthesis/listings.h"

namespace {

// Header description of the ladder, shared by its netlist and by the Touchstone files, which
// measure that same ladder.
const std::vector<std::string> ladder_network = {
    "Rede ladder LC duplamente terminada; seções numeradas a partir do gerador,",
    "as de número par em série (L com o C de um tanque paralelo), as ímpares em",
    "paralelo (C com o L de um tanque série)"};
const std::vector<std::string> lattice_network = {
    "Lattice desbalanceada sem acoplamentos: seções T de indutores e Pi de",
    "capacitores aninhadas; _1 do lado do gerador, _2 do lado da carga, M as",
    "centrais; as terminações Rg = Rl são as da seção externa"};

// For example, number 3 with "ladder" gives "filtro3_ladder"; the file names from export_file_name
// use hyphens instead.
std::string subcircuit_name(int number, const std::string& network)
{
    return "filtro" + fmt_int(number) + "_" + network;
}

// The accepted ranges of the denormalisation factors, quoted in each refusal of an unusable scale.
std::string scale_range_text()
{
    return "impedância " + range_text(min_impedance_factor, max_impedance_factor) + " ohms, frequência " +
           range_text(min_frequency_factor, max_frequency_factor) + " (Hz ou rad/s)";
}

// A netlist that would not simulate as designed in double precision carries
// the warning in its header, and in `warning` for the log.
std::string netlist(int number, const std::string& network, std::vector<std::string> description,
                    const TFilter& f, const TCircuit& c, const TExportScale& scale, std::string& warning)
{
    // description arrives by value, so appending the warning leaves the shared ladder_network and
    // lattice_network vectors untouched; warning is assigned on every call, so it is empty when
    // this circuit needs none.
    warning = double_precision_warning(f, c);
    if (!warning.empty())
        description.push_back(warning);
    return spice_netlist(subcircuit_name(number, network), export_header(number, f, description, scale), c, scale);
}

std::string ladder_netlist(int number, const TFilter& f, const TParams& params, const TExportScale& scale,
                           std::string& warning)
{
    return netlist(number, "ladder", ladder_network, f, ladder_circuit(f, params), scale, warning);
}

std::string lattice_netlist(int number, const TFilter& f, const TParams& params, const TExportScale& scale,
                            std::string& warning)
{
    return netlist(number, "lattice", lattice_network, f, lattice_circuit(f, params), scale, warning);
}

std::string touchstone_text(int number, const TFilter& f, const TParams& params, const TExportScale& scale,
                            const TSweep& sweep)
{
    const TCircuit c = ladder_circuit(f, params);  // the same refusals as the netlist
    // The sweep is checked only after the circuit is built, so a refused circuit reports its own
    // reason first.
    check_sweep(sweep);
    // The Touchstone header carries the ladder description but not the double-precision warning
    // that the netlist adds.
    return touchstone_file(export_header(number, f, ladder_network, scale), c, scale, sweep);
}

// The transformed ladder, with the transform's refusal as an export's.
TCircuit transformed_ladder(const TFilter& f, const TParams& params, const TTransformRequest& request)
{
    const TCircuit lowpass = ladder_circuit(f, params);
    try {
        // Rethrowing the refusal as TExportRefused lets every caller handle transform and export
        // refusals with the single catch it already has.
        return transformed_circuit(lowpass, request);
    } catch (const TTransformRefused& e) {
        throw TExportRefused(e.what());
    }
}

std::string transformed_netlist(int number, const TFilter& f, const TParams& params, const TTransformRequest& request)
{
    // The transformed netlist gets the transform's bench sweep where the lowpass netlist gets the
    // export scale, and its header is the transform's description instead of ladder_network.
    return spice_netlist(subcircuit_name(number, "ladder"), export_header(number, f, transform_header(request)),
                         transformed_ladder(f, params, request), bench_sweep_of(transform_of(request)));
}

std::string transformed_touchstone(int number, const TFilter& f, const TParams& params,
                                   const TTransformRequest& request, const TSweep& sweep)
{
    const TCircuit c = transformed_ladder(f, params, request);
    check_sweep(sweep);
    return touchstone_file(export_header(number, f, transform_header(request)), c, sweep);
}

// Offers one file: the question, then the save dialog on its entry.
void offer(TUserInterface& ui, const std::string& question, TSaveFilter filter, const std::string& saved,
           const std::string& text)
{
    // Declining the question or cancelling the dialog writes and logs nothing; saved is the log
    // prefix placed before the chosen path.
    if (!ui.ask_yes_no(question))
        return;
    const auto path = ui.choose_save_file(filter);
    if (!path)
        return;
    write_export_file(*path, text);
    ui.log_line(saved + *path);
}

// The export under the transform chosen in the windows: the transformed ladder
// and its S parameters; the lattice is not transformed.
void export_transformed(const TState& st, TUserInterface& ui, int number, const TTransformRequest& transform)
{
    // Filters are indexed from 1, as the menu command asked the number in 1..nfil.
    const TFilter& f = st.table.filters[static_cast<std::size_t>(number)];
    const TParams& params = st.params;
    ui.log_line("Transformação escolhida: rede ladder " + transform_caption(transform) +
                (transform.dual ? ", forma dual" : "") + ", impedâncias x " + short_real(transform.Z));
    // Set only once the netlist text exists; otherwise the Touchstone offer below is skipped,
    // since its ladder would be refused for the same reason.
    bool ladder_exportable = false;
    try {
        const std::string text = transformed_netlist(number, f, params, transform);
        ladder_exportable = true;
        offer(ui, "Salvar netlist SPICE da rede ladder transformada?", TSaveFilter::spice,
              "Netlist SPICE da rede ladder transformada salva em ", text);
    } catch (const TExportRefused& e) {
        ui.log_line(std::string("* Netlist SPICE da rede ladder recusada: ") + e.what());
    }
    // Logged whatever the filter order, unlike the batch export, which notes this only for odd
    // orders.
    ui.log_line("- Lattice não transformada, sem netlist");
    if (!ladder_exportable || !ui.ask_yes_no("Salvar parâmetros S da rede ladder transformada (Touchstone)?"))
        return;
    // A request holding only the transform makes usual_sweep take the transform's branch rather
    // than the scale's default.
    TExportRequest request;
    request.transform = transform;
    TSweep sweep = usual_sweep(request);
    ui.ask_real("Frequência mínima (Hz)", sweep.fmin);
    ui.ask_real("Frequência máxima (Hz)", sweep.fmax);
    // Cancelling the point count returns without writing; the caller still logs the closing
    // separator.
    if (!ui.ask_int_or_cancel("Número de frequências", sweep.points, 1, max_sweep_points))
        return;
    try {
        const std::string text = transformed_touchstone(number, f, params, transform, sweep);
        if (const auto path = ui.choose_save_file(TSaveFilter::touchstone)) {
            write_export_file(*path, text);
            ui.log_line("Parâmetros S salvos em " + *path);
        }
    } catch (const TExportRefused& e) {
        ui.log_line(std::string("* Parâmetros S recusados: ") + e.what());
    }
}

}  // namespace

TSweep usual_sweep(const TExportRequest& request)
{
    // With the dual lowpass, the edge is taken in Hz: f1 as given when hz is set, else converted
    // from rad/s. For example, f1 = 1000 rad/s gives about 159.2 Hz and a sweep from 0 to about
    // 477.5 Hz in 301 points.
    if (!request.transform)
        return default_sweep(request.scale);
    const TTransformRequest& t = *request.transform;
    if (t.kind == TTransformKind::lowpass) {  // the dual: as the lowpass at its edge
        const extended edge = t.hz ? t.f1 : t.f1 / (2 * std::numbers::pi_v<extended>);
        return {0, 3 * edge, 301};
    }
    // Every other kind takes transform_sweep of the transform.
    return transform_sweep(transform_of(t));
}

std::string export_file_name(int number, const std::string& suffix)
{
    // For example, number 3 with "-ladder.cir" gives "filtro-3-ladder.cir".
    return "filtro-" + fmt_int(number) + suffix;
}

void Exportar1Click(TState& st, TUserInterface& ui, const std::optional<TTransformRequest>& transform)
{
    const TFilterTable& table = st.table;
    // The prompt's proposed value, 1, is the first filter of a table indexed from 1.
    std::int32_t i = 1;
    // Asked in the range of the table, and the person may cancel.
    if (table.nfil < 1) {
        ui.log_line("Número inexistente");
        return;
    }
    // The nfil check above comes first, because a range from 1 to an nfil below 1 would be empty.
    if (!ui.ask_int_or_cancel("Número do filtro:", i, 1, table.nfil))
        return;
    const TFilter& f = table.filters[static_cast<std::size_t>(i)];
    ui.log_line("Exportação do filtro no. " + fmt_int(i) + ":");
    // The header line is logged before these checks, so each refusal below follows the filter's
    // number in the log.
    if (!table.computed) {
        ui.log_line("* Tabela não calculada");
        return;
    }
    if (!has_results(table, i)) {
        ui.log_line(no_results_line(i));
        return;
    }
    // The transform branch skips the denormalisation question, since the transformed ladder has
    // its own impedance and frequencies.
    if (transform) {
        export_transformed(st, ui, i, *transform);
        ui.log_line("--//--");
        return;
    }
    ask_denormalisation(st, ui, "Desnormalizar as redes?");
    const TExportScale scale = export_scale(st.ladder);
    // An unusable scale stops every export of this filter, not just one network.
    if (!usable_scale(scale)) {
        ui.log_line("* Fatores de desnormalização fora do alcance: " + scale_range_text());
        return;
    }
    const TParams& params = st.params;

    bool ladder_exportable = false;
    std::string warning;
    // Each netlist call assigns warning, so the lattice's log line never repeats the ladder's
    // warning; it is logged only after the text exists, so a refusal logs none.
    const auto log_warning = [&] {
        if (!warning.empty())
            ui.log_line("* " + warning);
    };
    try {
        const std::string text = ladder_netlist(i, f, params, scale, warning);
        ladder_exportable = true;
        log_warning();
        offer(ui, "Salvar netlist SPICE da rede ladder?", TSaveFilter::spice, "Netlist SPICE da rede ladder salva em ",
              text);
    } catch (const TExportRefused& e) {
        ui.log_line(std::string("* Netlist SPICE da rede ladder recusada: ") + e.what());
    }
    try {
        const std::string text = lattice_netlist(i, f, params, scale, warning);
        log_warning();
        offer(ui, "Salvar netlist SPICE da lattice desbalanceada sem acoplamentos?", TSaveFilter::spice,
              "Netlist SPICE da lattice salva em ", text);
    } catch (const TExportRefused& e) {
        ui.log_line(std::string("* Netlist SPICE da lattice recusada: ") + e.what());
    }
    // Only the ladder has S parameters, and a ladder refused above would be refused again here, so
    // the question is not asked then.
    if (ladder_exportable && ui.ask_yes_no("Salvar parâmetros S da rede ladder (Touchstone)?")) {
        // The sweep proposed from the scale is edited by the person before the file is built;
        // touchstone_text checks it.
        TSweep sweep = default_sweep(scale);
        ui.ask_real("Frequência mínima (Hz)", sweep.fmin);
        ui.ask_real("Frequência máxima (Hz)", sweep.fmax);
        // Cancelling the point count ends the command with the closing separator and writes no
        // Touchstone file.
        if (!ui.ask_int_or_cancel("Número de frequências", sweep.points, 1, max_sweep_points)) {
            ui.log_line("--//--");
            return;
        }
        try {
            const std::string text = touchstone_text(i, f, params, scale, sweep);
            if (const auto path = ui.choose_save_file(TSaveFilter::touchstone)) {
                write_export_file(*path, text);
                ui.log_line("Parâmetros S salvos em " + *path);
            }
        } catch (const TExportRefused& e) {
            ui.log_line(std::string("* Parâmetros S recusados: ") + e.what());
        }
    }
    ui.log_line("--//--");
}

int export_filter_files(const TState& st, TUserInterface& ui, int number, const TExportRequest& request)
{
    // number is not range-checked here, unlike in the menu command.
    const TFilter& f = st.table.filters[static_cast<std::size_t>(number)];
    const TParams& params = st.params;
    const std::string filter = "Filtro " + fmt_int(number) + ": ";
    // Checked once before any file and thrown rather than counted, so nothing of this filter is
    // written.
    if (!usable_scale(request.scale))
        throw TExportRefused("fatores de desnormalização fora do alcance: " + scale_range_text());
    int refused = 0;
    std::string warning;  // of a netlist; it does not count as a refusal
    // The text is made first: a refusal writes nothing.
    const auto write = [&](const std::string& folder, const std::string& suffix, const std::string& saved,
                           const std::string& refusal, const auto& make_text) {
        // make_text may throw TExportRefused before anything is written; a TIoError from
        // write_export_file is not caught here and leaves the whole call.
        try {
            const std::string text = make_text();
            const std::string path = (std::filesystem::path(folder) / export_file_name(number, suffix)).string();
            write_export_file(path, text);
            ui.log_line(filter + saved + path);
            // A warning set by the netlist just made is logged after its saved line, then cleared
            // so the next file does not repeat it.
            if (!warning.empty())
                ui.log_line("* " + filter + warning);
            warning.clear();
        } catch (const TExportRefused& e) {
            ui.log_line("* " + filter + refusal + e.what());
            // Each refused network counts once; this count is the return value.
            ++refused;
        }
    };
    const auto& transform = request.transform;
    // The ladder as bought, checked against its own response.
    const auto real_netlist = [&] {
        // With parts, the ladder is rebuilt from the bought values; the optional transform is
        // passed as it stands, so one lambda serves both the lowpass and the transformed ladder.
        const TCircuit real = real_ladder_circuit(f, params, *request.parts, request.scale, transform);
        return real_ladder_netlist(subcircuit_name(number, "ladder"), number, f, real, *request.parts, request.scale,
                                   transform);
    };
    const auto ladder_text = [&] {
        // Without parts, the ideal lowpass ladder, whose netlist may set warning.
        if (request.parts)
            return real_netlist();
        return ladder_netlist(number, f, params, request.scale, warning);
    };
    // With a transform, only the transformed ladder is written; the lattice note is logged for odd
    // orders only, as an even order has no lattice anyway.
    if (request.spice_folder && transform) {
        write(*request.spice_folder, "-ladder.cir", "netlist SPICE da rede ladder " +
              transform_caption(*transform) + " salva em ", "netlist SPICE da rede ladder recusada: ", [&] {
                  if (request.parts)
                      return real_netlist();
                  return transformed_netlist(number, f, params, *transform);
              });
        if (f.n % 2 != 0)
            ui.log_line("- " + filter + "lattice não transformada, sem netlist");
    } else if (request.spice_folder) {
        write(*request.spice_folder, "-ladder.cir", "netlist SPICE da rede ladder salva em ",
              "netlist SPICE da rede ladder recusada: ", ladder_text);
        // Only odd orders get a lattice file; an even order is logged, not counted as refused.
        if (f.n % 2 != 0)
            write(*request.spice_folder, "-lattice.cir", "netlist SPICE da lattice salva em ",
                  "netlist SPICE da lattice recusada: ",
                  [&] { return lattice_netlist(number, f, params, request.scale, warning); });
        else
            ui.log_line("- " + filter + "ordem par, sem netlist da lattice (elementos imaginários)");
    }
    if (request.touchstone_folder) {
        // A sweep given in the request wins; otherwise usual_sweep picks the scale's default or
        // the transform's sweep.
        const TSweep sweep = request.sweep ? *request.sweep : usual_sweep(request);
        write(*request.touchstone_folder, ".s2p", "parâmetros S salvos em ", "parâmetros S recusados: ", [&] {
            // Parts take precedence, with the transform handed to real_ladder_circuit; without
            // parts, the ideal transformed or lowpass ladder.
            if (request.parts) {
                const TCircuit real = real_ladder_circuit(f, params, *request.parts, request.scale, transform);
                return real_ladder_touchstone(number, f, real, *request.parts, request.scale, sweep, transform);
            }
            if (transform)
                return transformed_touchstone(number, f, params, *transform, sweep);
            return touchstone_text(number, f, params, request.scale, sweep);
        });
    }
    return refused;
}
