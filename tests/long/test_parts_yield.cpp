#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <numbers>
#include <regex>
#include <sstream>

#include "exports/export_commands.h"
#include "exports/export_support.h"
#include "networks/filter_circuits.h"
#include "parts/monte_carlo.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

// The yield of a Chebyshev 5 with 5 % parts against a loosened mask, Ondrel's
// Monte Carlo against ngspice's own on the exported netlist (its sunif
// deviates, 2 000 runs). Seconds of simulation: under the label `long`.

namespace {

// The mask: at most Amax up to 1 rad/s, at least Amin at 2 rad/s and above.
// A Chebyshev's attenuation grows beyond its passband, so Amin at 2 rad/s
// is the whole stop band.
constexpr extended Amax = 1.45L;
constexpr extended Amin = 44.5L;
constexpr extended tolerance = 0.05L;
constexpr int ngspice_runs = 2000;

// The control block that replaces the netlist's own and its ".end": each run alters every
// inductor and capacitor of the subcircuit X1 (nominal value written inline),
// sweeps 0..2 rad/s in 800 steps (the passband is the first half) and counts
// the runs that meet the mask.
std::string monte_carlo_control(const TCircuit& c)
{
    const extended hz = 1 / (2 * std::numbers::pi_v<extended>);
    std::ostringstream s;
    s.precision(18);
    s << "\n.control\nset rndseed=11\nlet run = 0\nlet good = 0\ndowhile run < " << ngspice_runs << "\n";
    for (const TCircuitElement& e : c.elements) {
        if (e.kind != TElementKind::inductor && e.kind != TElementKind::capacitor)
            continue;
        const char kind = e.kind == TElementKind::inductor ? 'l' : 'c';
        std::string name = e.name;
        for (char& ch : name)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        s << "alter " << kind << ".x1." << name << " = " << e.value << "*(1+" << tolerance << "*sunif(0))\n";
    }
    s << "ac lin 801 0 " << 2 * hz << "\n"
      << "let a = -db(2*mag(v(out))*sqrt(" << c.Rg / c.Rl << "))\n"
      << "let ap = vecmax(a[0,400])\n"
      << "if ap le " << Amax << " & a[800] ge " << Amin << "\nlet good = good + 1\nend\n"
      << "let run = run + 1\ndestroy all\nend\necho \"aprovadas: $&good\"\n.endc\n.end\n";
    return s.str();
}

}  // namespace

TEST(PartsYieldNgspice, ChebyshevFiveWithFivePercentParts)
{
    TState st;
    compute_table(st, {{5, 1, 5, 40}});
    const TFilter& f = st.table.filters[1];
    const TCircuit ladder = ladder_circuit(f, st.params);

    TMonteCarloRequest request;
    request.samples = 20000;
    request.tolerances = {tolerance, tolerance, TDistribution::uniform};
    request.seed = 2024;
    request.envelope_samples = 0;
    TPartsMask mask;
    mask.Amax = Amax;
    mask.Amin = Amin;
    mask.bands = {{0, 1, true}, {2, 20, false}};
    TScriptedUI ui;
    const TMonteCarloResult ours = monte_carlo(ladder, mask, request, ui);
    const extended p = ours.yield.share;
    ASSERT_GT(p, 0.2L);
    ASSERT_LT(p, 0.8L);

    TTempDir dir;
    TExportRequest files;
    files.spice_folder = dir.path().string();
    ASSERT_EQ(export_filter_files(st, ui, 1, files), 0);
    std::string netlist = read_bytes(dir.file(export_file_name(1, "-ladder.cir")));
    // The bench's own control block gives way to the Monte Carlo's.
    const std::size_t control = netlist.rfind("\n.control\n");
    ASSERT_NE(control, std::string::npos);
    netlist.replace(control, std::string::npos, monte_carlo_control(ladder));
    write_bytes(dir.file("mc.cir"), netlist);
    run_command(std::string(ONDREL_NGSPICE) + " -b " + dir.file("mc.cir") + " > " + dir.file("out.txt") + " 2>&1");
    const std::string output = read_bytes(dir.file("out.txt"));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(output, m, std::regex(R"(aprovadas: (\d+))"))) << output.substr(0, 3000);
    const extended q = std::stold(m[1]) / ngspice_runs;

    // Two independent binomial estimates of one yield: their difference has
    // the variance p(1 − p)/N1 + p(1 − p)/N2.
    const extended sigma = std::sqrt(p * (1 - p) / request.samples + p * (1 - p) / ngspice_runs);
    EXPECT_NEAR(p, q, 3 * sigma) << "Ondrel " << p << ", ngspice " << q;
    std::cout << "rendimento: Ondrel " << p << " (" << request.samples << " amostras), ngspice " << q << " ("
              << ngspice_runs << " execuções), desvio padrão da diferença " << sigma << "\n";
}
