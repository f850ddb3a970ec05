#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "exports/export_commands.h"
#include "exports/export_support.h"
#include "networks/filter_circuits.h"
#include "parts/ladder_chain.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

// The exported ladder with real parts, simulated by ngspice: its losses and
// standard values are in the netlist, and the simulator sees what Ondrel
// computes for it.

namespace {

struct PartsNgspiceTest : ::testing::Test {
    TState st;
    TScriptedUI ui;
    TTempDir dir;
};

}  // namespace

TEST_F(PartsNgspiceTest, LossyLadderSimulatesAsComputed)
{
    // Chebyshev 5 and Cauer 7; the Cauer also snapped to E24 at 50 ohms and 1 MHz.
    compute_table(st, {{5, 1, 5, 40}, {7, 1, 1, 50}, {7, 1, 1, 50}});
    TRealParts lossy;
    lossy.losses = {100, 1000, 1};
    TRealParts snapped = lossy;
    snapped.series = {TESeries::E24, TESeries::E24};
    const TExportScale hz{50, 2 * 3.14159265358979323846L * 1E6L, true, 1E6L};
    const struct {
        TRealParts parts;
        TExportScale scale;
    } cases[] = {{lossy, {}}, {lossy, {}}, {snapped, hz}};
    const std::regex resistor(R"(^R[LC]\d+ \S+ \S+ \d\.\d{17}e[+-]\d{2,}$)");
    for (int i = 1; i <= 3; ++i) {
        const auto& c = cases[i - 1];
        TExportRequest request;
        request.spice_folder = dir.path().string();
        request.scale = c.scale;
        request.parts = c.parts;
        ASSERT_EQ(export_filter_files(st, ui, i, request), 0) << ui.log_text();
        const std::string path = dir.file(export_file_name(i, "-ladder.cir"));

        const TFilter& f = st.table.filters[i];
        const TCircuit real = real_ladder_circuit(f, st.params, c.parts, c.scale);
        int resistors = 0, elements = 0;
        std::istringstream lines(read_bytes(path));
        for (std::string line; std::getline(lines, line);)
            resistors += std::regex_match(line, resistor) ? 1 : 0;
        for (const TCircuitElement& e : real.elements)
            elements += e.kind == TElementKind::inductor || e.kind == TElementKind::capacitor ? 1 : 0;
        EXPECT_EQ(resistors, elements) << path;  // one loss per L and C, in full

        const TLadderChain chain = *ladder_chain(real);
        const std::vector<extended> values = element_values<extended>(real);
        std::string output;
        const std::vector<TAcPoint> points = simulate(path, output);
        ASSERT_EQ(points.size(), 201u) << output;
        int compared = 0;
        for (const TAcPoint& p : points) {
            const extended w = p.f / edge_hz(c.scale);
            const extended computed = 10 * std::log10(chain_gain<extended>(chain, values, w));
            if (computed < -100)
                continue;
            const extended simulated = 20 * std::log10(2 * std::hypot(p.re, p.im) * std::sqrt(f.Rg / f.Rl));
            EXPECT_NEAR(simulated, computed, 1E-6L) << path << " at " << p.f << " Hz";
            ++compared;
        }
        EXPECT_GT(compared, 150);
    }
}
