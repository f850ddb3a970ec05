#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "exports/export_commands.h"
#include "exports/export_support.h"
#include "networks/filter_circuits.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "transforms/transform_exports_check.h"

// The transformed ladders as they leave the program, at MHz and 50 ohms: each
// netlist's test bench simulated by ngspice, each Touchstone file read back,
// both against |H(p(jw))|² from the filter's own P and E.

namespace {

const std::vector<TExportCase> filters = {
    {7, 1, 1, 60, 0.1L},  // Cauer: tanks
    {6, 0, 6, 40, 0.5L},  // Chebyshev: Rl ≠ Rg
    {4, 4, 4, 20, 1},     // Butterworth
    {9, 3, 3, 60, 1},     // between Butterworth and Cauer
};

struct Row {
    int filter;  // 1-based, in `filters`
    TTransformRequest request;
};

TTransformRequest in_mhz(TTransformKind kind, extended f1, extended f2, bool dual)
{
    return {kind, f1 * 1E6L, f2 * 1E6L, true, dual, 50};
}

// Every filter under each transform and its dual: a highpass at 10 MHz, a
// bandpass of 144 to 146 MHz (narrow) or 10 to 20 MHz (wide), a bandstop of 9
// to 11 MHz.
std::vector<Row> rows()
{
    std::vector<Row> r;
    for (int i = 1; i <= static_cast<int>(filters.size()); ++i)
        for (const bool dual : {false, true}) {
            r.push_back({i, in_mhz(TTransformKind::highpass, 10, 0, dual)});
            r.push_back({i, i % 2 == 1 ? in_mhz(TTransformKind::bandpass, 144, 146, dual)
                                       : in_mhz(TTransformKind::bandpass, 10, 20, dual)});
            r.push_back({i, in_mhz(TTransformKind::bandstop, 9, 11, dual)});
        }
    return r;
}

}  // namespace

TEST(TransformExports, SimulateAndReadBackAsDesigned)
{
    TState st;
    compute_table(st, filters);
    TScriptedUI ui;
    TTempDir dir;
    int row_number = 0;
    for (const Row& row : rows()) {
        const TFilter& f = st.table.filters[row.filter];
        const std::string folder = dir.file("row" + std::to_string(++row_number));
        std::filesystem::create_directories(folder);
        TExportRequest request;
        request.spice_folder = folder;
        request.touchstone_folder = folder;
        request.transform = row.request;
        const std::string name = "ordem " + std::to_string(f.n) + ", " + transform_caption(row.request) +
                                 (row.request.dual ? ", dual" : "");
        ASSERT_EQ(export_filter_files(st, ui, row.filter, request), 0) << name << "\n" << ui.log_text();
        const TCircuit c = transformed_circuit(ladder_circuit(f, st.params), row.request);
        const TTransform t = transform_of(row.request);
        const auto wanted_db = [&](extended hz) {
            return 10 * std::log10(squared_magnitude(
                            transformed_response(f, t, 2 * std::numbers::pi_v<extended> * hz)));
        };

        std::string output;
        const std::vector<TAcPoint> points = simulate(folder + "/" + export_file_name(row.filter, "-ladder.cir"), output);
        ASSERT_GT(points.size(), 200u) << name << "\n" << output;
        int compared = 0;
        extended worst = 0;
        for (const TAcPoint& p : points) {
            const extended wanted = wanted_db(p.f);
            if (!(wanted > -100))
                continue;
            const extended simulated = 20 * std::log10(2 * std::hypot(p.re, p.im) * std::sqrt(c.Rg / c.Rl));
            worst = std::max(worst, std::fabs(simulated - wanted));
            ++compared;
        }
        EXPECT_LE(worst, 1E-6L) << name << ": ngspice, dB";
        EXPECT_GT(compared, 100) << name;

        const TTouchstoneCheck s = check_touchstone(read_bytes(folder + "/" + export_file_name(row.filter, ".s2p")),
                                                    [&](extended hz) { return std::pow(10, wanted_db(hz) / 10); });
        EXPECT_EQ(s.rows, 301) << name;
        EXPECT_GE(s.fmin, t.w1 / (20 * std::numbers::pi_v<extended>)) << name << ": never from 0 Hz";
        EXPECT_LE(s.worst_lossless, 1E-12L) << name << ": |S11|² + |S21|²";
        EXPECT_LE(s.worst_gain, 1E-9L) << name << ": |S21|²/|H|²";
    }
}
