/*
 * Turns the export options of the command line into a TBatchExports, checks them as a whole,
 * checks where they will write before anything is computed, and then writes the SPICE and
 * Touchstone files and the SVG plots of the computed table. take_export_option reads one option
 * and its values, moving the caller's index; check_export_options fills in what is derived from
 * several options (the scale W, the sweep's unset limits); check_export_places checks folders and
 * files; write_exports makes the folders, exports each filter and draws each plot in command-line
 * order. Between reading and checking, a sweep limit of -1 means "not given".
 */
#include "app/batch_exports.h"

#include <unistd.h>

#include <filesystem>
#include <numbers>
#include <system_error>

#include "exports/export_file.h"
#include "graphs/pole_zero.h"
#include "graphs/response.h"
#include "graphs/svg_canvas.h"
#include "model/io_error.h"
#include "model/numeric_field.h"

// The --help lines for these options, in the program's language, with defaults in parentheses.
const char* const export_options_help =
    "  --spice PASTA     escreve em PASTA, para cada filtro N calculado, a netlist\n"
    "                    SPICE da rede ladder (filtro-N-ladder.cir) e, nas ordens\n"
    "                    ímpares, a da lattice desbalanceada sem acoplamentos\n"
    "                    (filtro-N-lattice.cir): um .subckt e um banco de teste\n"
    "  --touchstone PASTA\n"
    "                    escreve em PASTA os parâmetros S da rede ladder de cada\n"
    "                    filtro (filtro-N.s2p), referidos a Rg e Rl\n"
    "  --impedance R     desnormaliza as redes pelo fator de impedância R, de 1E-6\n"
    "                    a 1E9 ohms\n"
    "  --frequency F     leva a borda da banda passante a F rad/s, de 1E-6 a 1E15\n"
    "  --hz              F em Hz (só com --frequency ou uma transformação)\n"
    "  --points N        número de frequências do arquivo Touchstone (301)\n"
    "  --fmin F1         primeira frequência do arquivo Touchstone, em Hz (0; com uma\n"
    "                    transformação, F1 - 2(F2 - F1) ou a borda/10)\n"
    "  --fmax F2         última frequência, em Hz (três vezes a borda; com uma\n"
    "                    transformação, F2 + 2(F2 - F1) ou 10 vezes a borda)\n"
    "  --plot TIPO ARQUIVO\n"
    "                    desenha em ARQUIVO, em SVG, as curvas da tabela como as\n"
    "                    janelas de gráficos; TIPO: caracteristica, modulo, fase,\n"
    "                    atraso ou polos-zeros; pode ser repetida\n";

namespace {

// The kind number of the poles-and-zeros window, sent by write_plot to Grafico5Click. No kind may
// be 0, because take_export_option reads 0 as an unknown name.
constexpr int kind_poles_zeros = 5;

// The plot window's paint box at its first size.
constexpr int plot_width = 696;
constexpr int plot_height = 461;

// The names --plot accepts, with their kind numbers. The lookup goes through every entry without
// stopping, so if a name were listed twice the later entry would win.
const std::pair<const char*, int> plot_kinds[] = {
    {"caracteristica", kind_characteristic},
    {"modulo", kind_magnitude},
    {"fase", kind_phase},
    {"atraso", kind_group_delay},
    {"polos-zeros", kind_poles_zeros},
};

// Returns the argument after the option and moves i onto it, so the caller's loop goes on past the
// value. For args {"--spice"} with i 0 it throws "--spice requer um valor"; for {"--spice", "out"}
// it returns "out" and leaves i at 1.
const std::string& value_of(const std::vector<std::string>& args, std::size_t& i)
{
    if (i + 1 >= args.size())
        throw TBatchUsageError(args[i] + " requer um valor");
    return args[++i];
}

// Reads the option's value as a real in [min, max], both ends included. Writing the test as
// !(value >= min && value <= max) also refuses a NaN, for which both comparisons are false.
extended real_in_range(const std::vector<std::string>& args, std::size_t& i, extended min, extended max,
                       const std::string& unit)
{
    // Taken before value_of moves i, so that the message names the option rather than its value.
    const std::string& option = args[i];
    const std::string& text = value_of(args, i);
    extended value = 0;
    if (!parse_real_text(text, value) || !(value >= min && value <= max))
        throw TBatchUsageError(option + " requer um número " + range_text(min, max) + unit + ", não \"" + text +
                               "\"");
    return value;
}

// The first of --points, --fmin or --fmax creates the sweep with 301 points and limits of -1.
// Since --fmin and --fmax refuse negative values, -1 can only mean "not given", and
// check_export_options later replaces it with usual_sweep's limit.
TSweep& sweep_of(TBatchExports& exports)
{
    if (!exports.request.sweep)
        exports.request.sweep = TSweep{-1, -1, 301};  // limits to be set from the edge
    return *exports.request.sweep;
}

namespace fs = std::filesystem;

// The folder that holds `path`: "." for a bare name.
fs::path folder_of(const std::string& path)
{
    // "plot.svg" has an empty parent and gives "."; "out/a.svg" gives "out".
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// A folder that exists, or the errno that says why not: a missing folder is
// not made here.
int folder_fault(const fs::path& folder)
{
    // fs::status follows symlinks, so a link to a folder counts as a folder. A missing path
    // returns the error code that status reports.
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (ec)
        return ec.value();
    if (!fs::is_directory(status))
        return ENOTDIR;
    return access(folder.c_str(), W_OK) == 0 ? 0 : errno;
}

// A folder for the netlists or the S-parameters: one there, or one that can be
// made in the nearest folder that is there.
void check_export_folder(const char* option, const std::string& folder)
{
    // Walks up to the nearest path that exists, testing with symlink_status so that a dangling
    // link also stops the walk. For "a/b/c" where only "a" exists, it stops at "a". For a relative
    // "x/y" with neither part present, it stops at "x", which has no parent.
    fs::path existing = folder;
    std::error_code ec;
    while (!fs::exists(fs::symlink_status(existing, ec)) && existing.has_parent_path() &&
           existing.parent_path() != existing)
        existing = existing.parent_path();
    // Nothing along a relative path exists, so the new folders would be made in the current
    // folder, and that one is checked.
    if (!fs::exists(fs::symlink_status(existing, ec)))
        existing = ".";
    // The nearest existing ancestor, or the folder itself when it exists, must be a folder that
    // can be written. The error names the option and the folder as the user gave it.
    if (const int fault = folder_fault(existing))
        throw_io_error(std::string(option) + " " + folder, io_cannot_create_folder, fault);
}

// create_directories makes every missing level and reports no error for a folder that is already
// there. Any other failure becomes a TIoError carrying its errno.
void make_folder(const std::string& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw_io_error(folder, io_cannot_create_folder, ec.value());
}

// Draws one plot on a new canvas, with a fresh TGraphState as a newly opened graph window has. The
// exports' transform and its Hz flag are copied into that state so the curves use the same
// frequency transformation as the exported networks.
void write_plot(TState& st, TUserInterface& ui, int kind, const std::string& path, const TExportRequest& request)
{
    TSvgCanvas canvas(plot_width, plot_height);
    TGraphState graphs;  // as a graph window starts
    const std::optional<TTransformRequest>& transform = request.transform;
    if (const auto& t = transform) {
        graphs.transform = transform_of(*t);
        graphs.transform_hz = t->hz;
    }
    // The magnitude of each ladder as bought beside the ideal one; a filter
    // without a ladder has only its ideal curve.
    if (request.parts && kind == kind_magnitude)
        for (int i = 1; i <= st.table.nfil; ++i)
            try {
                // Filters are indexed from 1 to nfil, as the table stores them. The ladder is
                // built with the exports' scale and transform.
                graphs.real_ladders.push_back(
                    {i, real_ladder_circuit(st.table.filters[static_cast<std::size_t>(i)], st.params, *request.parts,
                                            request.scale, transform)});
            } catch (const TExportRefused&) {
            }
    // The drawing routines reach the table, the parameters, the graph state just built and the ui
    // through this context.
    TGraphContext c{st.table, st.params, graphs, ui};
    // kind only ever comes from plot_kinds, so each value has a case here.
    switch (kind) {
    case kind_characteristic: Grafico1Click(c, canvas); break;
    case kind_magnitude: Grafico2Click(c, canvas); break;
    case kind_phase: Grafico3Click(c, canvas); break;
    case kind_group_delay: Grafico4Click(c, canvas); break;
    case kind_poles_zeros: Grafico5Click(c, canvas); break;
    }
    // A file error here leaves write_exports, and the plots after this one are not drawn.
    write_export_file(path, canvas.svg());
    ui.log_line("Gráfico salvo em " + path);
}

}  // namespace

// Compares args[i] with each export option. On a match it reads the value or values through
// value_of, which leaves i on the last argument taken, and returns true. Otherwise it returns
// false with i unchanged, so the caller can try its other options. Each value is checked here
// alone; combinations of options are checked in check_export_options.
bool take_export_option(const std::vector<std::string>& args, std::size_t& i, TBatchExports& exports)
{
    const std::string& a = args[i];
    TExportScale& scale = exports.request.scale;
    if (a == "--spice") {
        exports.request.spice_folder = value_of(args, i);
    } else if (a == "--touchstone") {
        exports.request.touchstone_folder = value_of(args, i);
    } else if (a == "--impedance") {
        scale.Z = real_in_range(args, i, min_impedance_factor, max_impedance_factor, " (ohms)");
    } else if (a == "--frequency") {
        // The factor is kept in whatever unit --hz decides. W is only derived in
        // check_export_options, so --hz may come before or after --frequency.
        scale.w_factor = real_in_range(args, i, min_frequency_factor, max_frequency_factor, " (rad/s, ou Hz com --hz)");
        exports.frequency_given = true;
    } else if (a == "--hz") {
        scale.hz = true;
    } else if (a == "--points") {
        const std::string& text = value_of(args, i);
        std::int32_t points = 0;
        // An integer from 1 to max_sweep_points. Creating the sweep here makes --touchstone
        // required later.
        if (!parse_int_text(text, points) || points < 1 || points > max_sweep_points)
            throw TBatchUsageError("--points requer um número de 1 a " + std::to_string(max_sweep_points) +
                                   ", não \"" + text + "\"");
        sweep_of(exports).points = points;
    } else if (a == "--fmin" || a == "--fmax") {
        const std::string& text = value_of(args, i);
        extended f = 0;
        // Must be finite and not negative; 0 is accepted. Negative values stay reserved for the
        // "not given" marker of sweep_of.
        if (!parse_real_text(text, f) || f < 0 || !std::isfinite(f))
            throw TBatchUsageError(a + " requer uma frequência em Hz, não \"" + text + "\"");
        (a == "--fmin" ? sweep_of(exports).fmin : sweep_of(exports).fmax) = f;
    } else if (a == "--plot") {
        // --plot takes two values, the kind and then the file. Both are taken before the kind is
        // looked up, and a kind may be repeated with different files.
        const std::string& kind = value_of(args, i);
        const std::string& file = value_of(args, i);
        int found = 0;
        for (const auto& [name, number] : plot_kinds)
            if (kind == name)
                found = number;
        if (found == 0)
            throw TBatchUsageError("--plot: tipo de gráfico desconhecido \"" + kind +
                                   "\" (caracteristica, modulo, fase, atraso ou polos-zeros)");
        // Kept in command-line order, which is the order write_exports draws them in.
        exports.plots.emplace_back(found, file);
    } else {
        return false;
    }
    return true;
}

// Runs after every option has been read. It refuses --hz when nothing is there for it to qualify,
// derives W from the frequency factor, and for a sweep requires --touchstone and fills the unset
// limits before check_sweep validates them.
void check_export_options(TBatchExports& exports)
{
    TExportScale& scale = exports.request.scale;
    // A unit for a frequency not given would change nothing, silently.
    if (scale.hz && !exports.frequency_given && !exports.request.transform)
        throw TBatchUsageError("--hz requer --frequency: diz que a frequência dada está em Hz");
    // The ladder listing's scale: W = F·2π when F is in Hz.
    scale.W = scale.hz ? scale.w_factor * 2 * std::numbers::pi_v<extended> : scale.w_factor;
    if (!exports.request.sweep)
        return;
    if (!exports.request.touchstone_folder)
        throw TBatchUsageError("--points, --fmin e --fmax valem só com --touchstone");
    TSweep& sweep = *exports.request.sweep;
    // Computed from the whole request, so it sees the scale and the transform whatever order the
    // options came in.
    const TSweep usual = usual_sweep(exports.request);
    if (sweep.fmin < 0)
        sweep.fmin = usual.fmin;
    if (sweep.fmax < 0)
        sweep.fmax = usual.fmax;
    try {
        // A refusal from check_sweep becomes a usage error with the same message, so the command
        // line is blamed.
        check_sweep(sweep);
    } catch (const TExportRefused& e) {
        throw TBatchUsageError(e.what());
    }
}

// A path that is a folder is refused with EISDIR. A plot whose folder --spice or --touchstone will
// make, and which does not exist yet, is accepted. Any other plot needs an existing folder that
// can be written.
void check_plot_place(const TBatchExports& exports, const std::string& option, const std::string& path)
{
    // A plot may go into the folder that --spice or --touchstone makes.
    const auto made = [&](const fs::path& folder) {
        for (const auto& f : {exports.request.spice_folder, exports.request.touchstone_folder})
            if (f && fs::path(*f).lexically_normal() == folder.lexically_normal())
                return true;
        return false;
    };
    std::error_code ec;
    if (fs::is_directory(path, ec))
        throw_io_error(option + " " + path, io_cannot_create, EISDIR);
    // The folder names are compared after lexical normalisation, so "out/./sub" matches "out/sub".
    // A made folder that already exists falls through and must be writable.
    if (made(folder_of(path)) && !fs::exists(folder_of(path), ec))
        return;
    if (const int fault = folder_fault(folder_of(path)))
        throw_io_error(option + " " + path, io_cannot_create, fault);
}

// Called before computing, so a bad place stops the run before any time is spent on it.
void check_export_places(const TBatchExports& exports)
{
    if (exports.request.spice_folder)
        check_export_folder("--spice", *exports.request.spice_folder);
    if (exports.request.touchstone_folder)
        check_export_folder("--touchstone", *exports.request.touchstone_folder);
    for (const auto& [kind, path] : exports.plots)
        check_plot_place(exports, "--plot", path);
}

// Makes the folders first, then exports the files of filters 1 to nfil, then draws the plots. The
// refusals of all filters are added up and returned.
int write_exports(TState& st, TUserInterface& ui, const TBatchExports& exports)
{
    const TExportRequest& request = exports.request;
    // When both options name the same folder, the second call finds it already there and does
    // nothing.
    for (const auto& folder : {request.spice_folder, request.touchstone_folder})
        if (folder)
            make_folder(*folder);
    int refused = 0;
    if (request.spice_folder || request.touchstone_folder)
        for (int i = 1; i <= st.table.nfil; ++i)
            refused += export_filter_files(st, ui, i, request);
    for (const auto& [kind, path] : exports.plots)
        write_plot(st, ui, kind, path, request);
    return refused;
}
