#include "app/batch_exports.h"

#include <filesystem>
#include <numbers>

#include "exports/export_file.h"
#include "graphs/pole_zero.h"
#include "graphs/response.h"
#include "graphs/svg_canvas.h"
#include "model/numeric_field.h"

const char* const export_options_help =
    "  --spice PASTA     escreve em PASTA, para cada filtro N calculado, a netlist\n"
    "                    SPICE da rede ladder (filtro-N-ladder.cir) e, nas ordens\n"
    "                    ímpares, a da lattice desbalanceada sem acoplamentos\n"
    "                    (filtro-N-lattice.cir): um .subckt e um banco de teste\n"
    "  --touchstone PASTA\n"
    "                    escreve em PASTA os parâmetros S da rede ladder de cada\n"
    "                    filtro (filtro-N.s2p), referidos a Rg e Rl\n"
    "  --impedance R     desnormaliza as redes pelo fator de impedância R\n"
    "  --frequency F     leva a borda da banda passante a F rad/s\n"
    "  --hz              F em Hz\n"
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

constexpr int kind_poles_zeros = 5;

// The plot window's paint box at its first size.
constexpr int plot_width = 696;
constexpr int plot_height = 461;

const std::pair<const char*, int> plot_kinds[] = {
    {"caracteristica", kind_characteristic},
    {"modulo", kind_magnitude},
    {"fase", kind_phase},
    {"atraso", kind_group_delay},
    {"polos-zeros", kind_poles_zeros},
};

const std::string& value_of(const std::vector<std::string>& args, std::size_t& i)
{
    if (i + 1 >= args.size())
        throw TBatchUsageError(args[i] + " requer um valor");
    return args[++i];
}

extended positive_real(const std::vector<std::string>& args, std::size_t& i)
{
    const std::string& option = args[i];
    const std::string& text = value_of(args, i);
    extended value = 0;
    if (!parse_real_text(text, value) || !(value > 0) || !std::isfinite(value))
        throw TBatchUsageError(option + " requer um número positivo, não \"" + text + "\"");
    return value;
}

TSweep& sweep_of(TBatchExports& exports)
{
    if (!exports.request.sweep)
        exports.request.sweep = TSweep{-1, -1, 301};  // limits to be set from the edge
    return *exports.request.sweep;
}

void write_plot(TState& st, TUserInterface& ui, int kind, const std::string& path,
                const std::optional<TTransformRequest>& transform)
{
    TSvgCanvas canvas(plot_width, plot_height);
    TGraphState graphs;  // as a graph window starts
    if (const auto& t = transform) {
        graphs.transform = transform_of(*t);
        graphs.transform_hz = t->hz;
    }
    TGraphContext c{st.table, st.params, graphs, ui};
    switch (kind) {
    case kind_characteristic: Grafico1Click(c, canvas); break;
    case kind_magnitude: Grafico2Click(c, canvas); break;
    case kind_phase: Grafico3Click(c, canvas); break;
    case kind_group_delay: Grafico4Click(c, canvas); break;
    case kind_poles_zeros: Grafico5Click(c, canvas); break;
    }
    write_export_file(path, canvas.svg());
    ui.log_line("Gráfico salvo em " + path);
}

}  // namespace

bool take_export_option(const std::vector<std::string>& args, std::size_t& i, TBatchExports& exports)
{
    const std::string& a = args[i];
    TExportScale& scale = exports.request.scale;
    if (a == "--spice") {
        exports.request.spice_folder = value_of(args, i);
    } else if (a == "--touchstone") {
        exports.request.touchstone_folder = value_of(args, i);
    } else if (a == "--impedance") {
        scale.Z = positive_real(args, i);
    } else if (a == "--frequency") {
        scale.w_factor = positive_real(args, i);
        exports.frequency_given = true;
    } else if (a == "--hz") {
        scale.hz = true;
    } else if (a == "--points") {
        const std::string& text = value_of(args, i);
        std::int32_t points = 0;
        if (!parse_int_text(text, points) || points < 1 || points > max_sweep_points)
            throw TBatchUsageError("--points requer um número de 1 a " + std::to_string(max_sweep_points) +
                                   ", não \"" + text + "\"");
        sweep_of(exports).points = points;
    } else if (a == "--fmin" || a == "--fmax") {
        const std::string& text = value_of(args, i);
        extended f = 0;
        if (!parse_real_text(text, f) || f < 0 || !std::isfinite(f))
            throw TBatchUsageError(a + " requer uma frequência em Hz, não \"" + text + "\"");
        (a == "--fmin" ? sweep_of(exports).fmin : sweep_of(exports).fmax) = f;
    } else if (a == "--plot") {
        const std::string& kind = value_of(args, i);
        const std::string& file = value_of(args, i);
        int found = 0;
        for (const auto& [name, number] : plot_kinds)
            if (kind == name)
                found = number;
        if (found == 0)
            throw TBatchUsageError("--plot: tipo de gráfico desconhecido \"" + kind +
                                   "\" (caracteristica, modulo, fase, atraso ou polos-zeros)");
        exports.plots.emplace_back(found, file);
    } else {
        return false;
    }
    return true;
}

void check_export_options(TBatchExports& exports)
{
    TExportScale& scale = exports.request.scale;
    // The ladder listing's scale: W = F·2π when F is in Hz.
    scale.W = scale.hz ? scale.w_factor * 2 * std::numbers::pi_v<extended> : scale.w_factor;
    if (!exports.request.sweep)
        return;
    if (!exports.request.touchstone_folder)
        throw TBatchUsageError("--points, --fmin e --fmax valem só com --touchstone");
    TSweep& sweep = *exports.request.sweep;
    const TSweep usual = usual_sweep(exports.request);
    if (sweep.fmin < 0)
        sweep.fmin = usual.fmin;
    if (sweep.fmax < 0)
        sweep.fmax = usual.fmax;
    try {
        check_sweep(sweep);
    } catch (const TExportRefused& e) {
        throw TBatchUsageError(e.what());
    }
}

int write_exports(TState& st, TUserInterface& ui, const TBatchExports& exports)
{
    const TExportRequest& request = exports.request;
    for (const auto& folder : {request.spice_folder, request.touchstone_folder})
        if (folder)
            std::filesystem::create_directories(*folder);
    int refused = 0;
    if (request.spice_folder || request.touchstone_folder)
        for (int i = 1; i <= st.table.nfil; ++i)
            refused += export_filter_files(st, ui, i, request);
    for (const auto& [kind, path] : exports.plots)
        write_plot(st, ui, kind, path, request.transform);
    return refused;
}
