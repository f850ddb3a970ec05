/*
 * Writes a realised circuit as SPICE text: a subcircuit of its elements between ports in, out and
 * ref, then a bench with a source, Rg, Rl, an AC sweep and a control block that prints the gain. A
 * normalised circuit goes through the scale overload, which denormalises it by scale.Z and scale.W
 * and sweeps two decades around edge_hz. Circuits with final values take a TBenchSweep directly,
 * such as the one from bench_sweep_of. The scale helpers and the header lines here are also used
 * by the other exports.
 */
#include "exports/spice.h"

#include <cmath>
#include <numbers>

#include "exports/export_text.h"
#include "model/text_forms.h"
#include "model/version.h"

namespace {

// Points per decade of the test bench's sweep.
constexpr int sweep_points = 100;
// Points of the linear sweep across a band.
constexpr int band_sweep_points = 401;

std::string element_line(const TCircuit& c, const TCircuitElement& e)
{
    const std::string nodes = " " + c.nodes[static_cast<std::size_t>(e.a)] + " " +
                              c.nodes[static_cast<std::size_t>(e.b)] + " ";
    // A wire is a source of 0 V: SPICE takes no resistor of 0 ohm.
    if (e.kind == TElementKind::wire)
        return e.name + nodes + "0";
    // Every other element is written as its name, its two node names and its value in exact_real's
    // form.
    return e.name + nodes + exact_real(e.value);
}

}  // namespace

TExportScale export_scale(const TLadderDenormalisation& dn)
{
    TExportScale scale;
    scale.Z = dn.ladder_z_factor;
    scale.W = dn.ladder_w_scale;
    scale.hz = dn.ladder_hz;
    scale.w_factor = dn.ladder_w_factor;
    return scale;
}

std::string range_text(extended min, extended max)
{
    return "de " + fmt_compact(min) + " a " + fmt_compact(max);
}

bool usable_scale(const TExportScale& scale)
{
    // Because the test is x >= min && x <= max, a NaN factor falls outside the range. W must also
    // be positive and finite, as edge_hz derives the edge from it.
    const auto in = [](extended x, extended min, extended max) { return x >= min && x <= max; };
    return in(scale.Z, min_impedance_factor, max_impedance_factor) &&
           in(scale.w_factor, min_frequency_factor, max_frequency_factor) && scale.W > 0 && std::isfinite(scale.W);
}

extended edge_hz(const TExportScale& scale)
{
    // Given in Hz, the edge is the factor itself, without a trip through 2π.
    return scale.hz ? scale.w_factor : scale.W / (2 * std::numbers::pi_v<extended>);
}

std::vector<std::string> export_header(int number, const TFilter& filter, const std::vector<std::string>& network)
{
    std::vector<std::string> lines;
    lines.push_back(std::string("Ondrel, versão ") + program_version());
    lines.push_back("Filtro " + fmt_int(number) + ": ordem " + fmt_int(filter.n) + ", Amax " +
                    short_real(filter.Amax) + " dB, Amin " + short_real(filter.Amin) + " dB, px " +
                    fmt_int(filter.px) + ", py " + fmt_int(filter.py));
    lines.insert(lines.end(), network.begin(), network.end());
    return lines;
}

std::vector<std::string> export_header(int number, const TFilter& filter, const std::vector<std::string>& network,
                                       const TExportScale& scale)
{
    std::vector<std::string> lines = export_header(number, filter, network);
    // Only factors of exactly 1 count as normalised; any other pair, even 1.0000001, prints the
    // factors.
    if (scale.Z == 1 && scale.W == 1)
        lines.push_back("Normalizada: borda da banda passante em 1 rad/s, impedâncias em ohms");
    else
        lines.push_back("Desnormalizada: impedâncias x " + short_real(scale.Z) + ", borda da banda passante em " +
                        (scale.hz ? short_real(scale.w_factor) + " Hz" : short_real(scale.W) + " rad/s"));
    return lines;
}

TBenchSweep bench_sweep_of(const TTransform& t)
{
    const TBandView view = band_view(t);
    const extended hz = 2 * std::numbers::pi_v<extended>;
    const bool band = t.kind == TTransformKind::bandpass || t.kind == TTransformKind::bandstop;
    // Bandpass and bandstop get 401 linear points across band_view, while lowpass and highpass get
    // 100 points per decade. band_view's limits in rad/s are divided by 2π to give Hz.
    return {band, band ? band_sweep_points : sweep_points, view.wmin / hz, view.wmax / hz};
}

std::string spice_netlist(const std::string& name, const std::vector<std::string>& header,
                          const TCircuit& normalised, const TExportScale& scale)
{
    const extended edge = edge_hz(scale);
    // For example, an edge of 1000 Hz sweeps from 100 Hz to 10 kHz, two decades. The circuit is
    // denormalised first, so the listed values are in ohms, henrys and farads.
    return spice_netlist(name, header, denormalised(normalised, scale.Z, scale.W),
                         TBenchSweep{false, sweep_points, edge / 10, edge * 10});
}

std::string spice_netlist(const std::string& name, const std::vector<std::string>& header, const TCircuit& c,
                          const TBenchSweep& sweep)
{
    std::string text;
    const auto line = [&](const std::string& s) { text += ascii_text(s) + "\n"; };
    for (const std::string& h : header)
        line("* " + h);
    line("* Valores em ohms, henrys e farads.");
    line("* Ganho de transdutor em dB: 20*log10(2*|V(out)|*sqrt(Rg/Rl))");
    line("");
    // The subcircuit's reference port is tied to node 0 by the bench's X1 line.
    line(".subckt " + name + " in out ref");
    for (const TCircuitElement& e : c.elements)
        line(element_line(c, e));
    line(".ends " + name);
    line("");
    line(sweep.linear ? "* Banco de teste: fonte AC 1 atrás de Rg, carga Rl, a banda e duas larguras de cada lado"
                      : "* Banco de teste: fonte AC 1 atrás de Rg, carga Rl, duas décadas em torno da borda");
    line("Vs gen 0 DC 0 AC 1");
    line("Rg gen in " + exact_real(c.Rg));
    line("X1 in out 0 " + name);
    line("Rl out 0 " + exact_real(c.Rl));
    // With lin the point count is the total; with dec it is per decade, as SPICE reads the two
    // forms.
    line(std::string(".ac ") + (sweep.linear ? "lin " : "dec ") + fmt_int(sweep.points) + " " +
         exact_real(sweep.fmin) + " " + exact_real(sweep.fmax));
    line("");
    // A bench that prints what it measures: "ngspice -b" runs no analysis of
    // its own accord and writes nothing without an output command.
    line("* Rodado (ngspice -b arquivo.cir), imprime o ganho de transdutor e a fase de V(out)");
    line(".control");
    line("run");
    // The source is 1 V behind Rg. For example, with Rg = Rl and a lossless passband, V(out) is
    // 0.5 and this expression gives 0 dB.
    line("let ganho_db = db(2*v(out)*sqrt(" + exact_real(c.Rg) + "/" + exact_real(c.Rl) + "))");
    line("let fase_graus = 180/pi*cph(v(out))");
    line("print ganho_db fase_graus");
    line(".endc");
    line(".end");
    return text;
}
