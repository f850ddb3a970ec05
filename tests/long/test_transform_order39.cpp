// An order-39 ladder under a narrow bandpass, as it leaves the program: the
// netlist simulated by ngspice and the Touchstone file read back against
// |H(p(jw))| from the filter's P and E. Run on demand (`ctest -L long`).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "exports/export_commands.h"
#include "exports/export_support.h"
#include "networks/filter_circuits.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "transforms/transform_exports_check.h"

TEST(TransformOrder39, BandpassSimulatesAsDesigned)
{
    TState st;
    compute_table(st, {{39, 1, 1, 100, 0.1L}});  // Cauer 39, 0.1/100 dB
    const TFilter& f = st.table.filters[1];
    TScriptedUI ui;
    TTempDir dir;
    TExportRequest request;
    request.spice_folder = dir.path().string();
    request.touchstone_folder = dir.path().string();
    // The request that exports both the netlist and the Touchstone file into the temporary folder.
    request.transform = TTransformRequest{TTransformKind::bandpass, 144E6L, 146E6L, true, false, 50};
    ASSERT_EQ(export_filter_files(st, ui, 1, request), 0) << ui.log_text();
    // The transformed ladder is built here only for its terminations Rg and Rl, which scale the
    // simulated voltage below.
    const TCircuit c = transformed_circuit(ladder_circuit(f, st.params), *request.transform);
    const TTransform t = transform_of(*request.transform);
    // Evaluates |H(p(jω))|² at ω = 2π·hz and returns it in dB (10·log10 of a squared magnitude),
    // so it matches 20·log10 of a magnitude.
    const auto wanted_db = [&](extended hz) {
        return 10 * std::log10(
                        squared_magnitude(transformed_response(f, t, 2 * std::numbers::pi_v<extended> * hz)));
    };
    std::string output;
    const std::vector<TAcPoint> points = simulate(dir.file(export_file_name(1, "-ladder.cir")), output);
    ASSERT_GT(points.size(), 200u) << output;
    extended worst = 0;
    for (const TAcPoint& p : points) {
        const extended wanted = wanted_db(p.f);
        // Only frequencies where the designed response lies above −100 dB count toward the worst
        // error.
        if (wanted > -100)
            worst = std::max(worst, std::fabs(20 * std::log10(2 * std::hypot(p.re, p.im) * std::sqrt(c.Rg / c.Rl)) -
                                              wanted));
    }
    EXPECT_LE(worst, 1E-6L) << "ngspice, dB";
    // The expected power gain is handed over as 10^(dB/10), which undoes wanted_db's logarithm.
    const TTouchstoneCheck s = check_touchstone(read_bytes(dir.file(export_file_name(1, ".s2p"))),
                                                [&](extended hz) { return std::pow(10, wanted_db(hz) / 10); });
    EXPECT_LE(s.worst_lossless, 1E-12L);
    EXPECT_LE(s.worst_gain, 1E-9L);
}
