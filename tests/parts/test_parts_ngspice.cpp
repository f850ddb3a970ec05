#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "exports/export_commands.h"
#include "exports/export_support.h"
#include "networks/filter_circuits.h"
#include "networks/ladder_chain.h"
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

// The netlist of a real ladder holds one loss per inductor and capacitor, in
// full, and ngspice's V(out) gives the gain along the ladder's chain within
// 1E-6 dB; w = w_per_hz·f is the circuit's frequency. Returns how many points
// were compared (those above −100 dB).
int compare_with_ngspice(const std::string& path, const TCircuit& real, extended w_per_hz, std::size_t points_wanted)
{
    const std::regex resistor(R"(^R[LC]\d+[a-z]? \S+ \S+ \d\.\d{17}e[+-]\d{2,}$)");
    int resistors = 0, elements = 0;
    std::istringstream lines(read_bytes(path));
    for (std::string line; std::getline(lines, line);)
        resistors += std::regex_match(line, resistor) ? 1 : 0;
    for (const TCircuitElement& e : real.elements)
        elements += e.kind == TElementKind::inductor || e.kind == TElementKind::capacitor ? 1 : 0;
    EXPECT_EQ(resistors, elements) << path;

    const TLadderChain chain = *ladder_chain(real);
    const std::vector<extended> values = element_values<extended>(real);
    std::string output;
    const std::vector<TAcPoint> points = simulate(path, output);
    EXPECT_EQ(points.size(), points_wanted) << output;
    int compared = 0;
    for (const TAcPoint& p : points) {
        const extended computed = 10 * std::log10(chain_gain<extended>(chain, values, w_per_hz * p.f));
        if (computed < -100)
            continue;
        const extended simulated = 20 * std::log10(2 * std::hypot(p.re, p.im) * std::sqrt(real.Rg / real.Rl));
        EXPECT_NEAR(simulated, computed, 1E-6L) << path << " at " << p.f << " Hz";
        ++compared;
    }
    return compared;
}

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
    for (int i = 1; i <= 3; ++i) {
        const auto& c = cases[i - 1];
        TExportRequest request;
        request.spice_folder = dir.path().string();
        request.scale = c.scale;
        request.parts = c.parts;
        ASSERT_EQ(export_filter_files(st, ui, i, request), 0) << ui.log_text();
        const std::string path = dir.file(export_file_name(i, "-ladder.cir"));

        const TCircuit real = real_ladder_circuit(st.table.filters[i], st.params, c.parts, c.scale);
        EXPECT_GT(compare_with_ngspice(path, real, 1 / edge_hz(c.scale), 201), 150);
    }
}

TEST_F(PartsNgspiceTest, LossyTransformedLadderSimulatesAsComputed)
{
    // Chebyshev 5 made a bandpass of 1 to 1.2 MHz at 50 ohms with lossy parts
    // (Q at the centre, by default), and a bandstop in the dual form, snapped
    // to E12 and lossy: the netlist holds each loss, and ngspice sees the
    // response computed along the chain.
    compute_table(st, {{5, 1, 5, 40}});
    const extended two_pi = 2 * 3.14159265358979323846L;
    const TTransformRequest bandpass{TTransformKind::bandpass, 1E6L, 1.2E6L, true, false, 50};
    const TTransformRequest bandstop{TTransformKind::bandstop, 1E6L, 1.2E6L, true, true, 50};
    TRealParts lossy;
    lossy.losses = {100, 1000, two_pi * std::sqrt(1.2E12L)};
    TRealParts snapped = lossy;
    snapped.series = {TESeries::E12, TESeries::E12};
    const struct {
        TTransformRequest transform;
        TRealParts parts;
    } cases[] = {{bandpass, lossy}, {bandstop, snapped}};
    for (const auto& c : cases) {
        TExportRequest request;
        request.spice_folder = dir.path().string();
        request.transform = c.transform;
        request.parts = c.parts;
        ASSERT_EQ(export_filter_files(st, ui, 1, request), 0) << ui.log_text();
        const std::string path = dir.file(export_file_name(1, "-ladder.cir"));

        const TCircuit real = real_ladder_circuit(st.table.filters[1], st.params, c.parts, {}, c.transform);
        // Each of the five lowpass elements a resonator.
        EXPECT_EQ(spread_of(real, TElementKind::inductor).count + spread_of(real, TElementKind::capacitor).count, 10);
        EXPECT_GT(compare_with_ngspice(path, real, two_pi, 401), 300);
    }
}
