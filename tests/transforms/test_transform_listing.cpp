#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/text_forms.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "synthesis/listings.h"
#include "transforms/transform_listing.h"

// The transformed ladder's listing and file: the caption as asked, the values
// of the substitutions' closed forms scaled to the impedance, the counts of
// both forms and the spread of each kind.

namespace {

// Order 3 with its zero at 2 rad/s: shunt C1, the tank L2 ‖ C2 in series,
// shunt C3.
TCircuit cauer3()
{
    TCircuitBuilder b;
    b.add("C1", TElementKind::capacitor, node_in, node_ref, 0.552976L);
    b.add("L2", TElementKind::inductor, node_in, node_out, 0.730952L);
    b.add("C2", TElementKind::capacitor, node_in, node_out, 0.342020L);
    b.add("C3", TElementKind::capacitor, node_out, node_ref, 0.552976L);
    return b.finish(1, 1);
}

}  // namespace

TEST(TransformListing, CaptionsAsGiven)
{
    const struct {
        TTransformRequest request;
        const char* caption;
    } cases[] = {
        {{TTransformKind::bandpass, 144E6L, 146E6L, true}, "passa-faixa de 144 a 146 MHz"},
        {{TTransformKind::bandstop, 900, 1100, true}, "rejeita-faixa de 900 a 1100 Hz"},
        {{TTransformKind::highpass, 2.5E3L, 0, true}, "passa-altas, borda em 2.5 kHz"},
        {{TTransformKind::highpass, 3, 0, false}, "passa-altas, borda em 3 rad/s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(transform_caption(c.request), c.caption);
}

// Bandpass from 1 to 4 rad/s at 50 ohms: C1 = 0.552976 becomes C1/B ‖ B/(w0²·C1),
// B = 3, w0² = 4, impedances × 50; the file has the listing's values.
TEST(TransformListing, ListedAndSaved)
{
    TParams params;
    TTempDir dir;
    TScriptedUI ui;
    ui.yes_no("Salvar rede ladder transformada?", true).save_file(dir.file("bp.val"), TSaveFilter::networks);
    TTransformRequest request{TTransformKind::bandpass, 1, 4, false, false, 50};
    list_save_transformed_ladder(params, ui, cauer3(), request);
    EXPECT_EQ(ui.pending(), 0u);
    ASSERT_GE(ui.log.size(), 12u) << ui.log_text();
    EXPECT_EQ(ui.log[0], "Rede ladder LC d. t. passa-faixa de 1 a 4 rad/s:");
    const auto has = [&](const std::string& line) {
        return std::find(ui.log.begin(), ui.log.end(), line) != ui.log.end();
    };
    EXPECT_TRUE(has("Rg: " + listed(params, 50))) << ui.log_text();
    EXPECT_TRUE(has("C1: " + listed(params, 0.552976L / 3 / 50))) << ui.log_text();
    EXPECT_TRUE(has("L1: " + listed(params, 3 / (4 * 0.552976L) * 50))) << ui.log_text();
    EXPECT_TRUE(has("Forma usual: 4 indutores e 4 capacitores; forma dual: 4 indutores e 4 capacitores"))
        << ui.log_text();
    EXPECT_EQ(ui.log.back(), "Rede ladder transformada salva em " + dir.file("bp.val"));

    const std::string text = read_bytes(dir.file("bp.val"));
    EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2),
              "RG " + filed(params, 50) + "\r\nRL " + filed(params, 50) + "\r\n");
    EXPECT_NE(text.find("\r\nC1 " + filed(params, 0.552976L / 3 / 50) + "\r\n"), std::string::npos) << text;
    // Eight elements: two for each capacitor, four for the tank.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
}

// Under the lowpass the dual trades the capacitors for inductors; the spread
// names the largest and smallest capacitor and their ratio.
TEST(TransformListing, CountsOfBothFormsAndSpread)
{
    const TTransformRequest request{};
    const std::vector<std::string> lines = transform_summary(cauer3(), request);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Forma usual: 1 indutor e 3 capacitores; forma dual: 3 indutores e 1 capacitor");
    EXPECT_EQ(lines[1], "Dispersão dos indutores (H): maior 0.730952, menor 0.730952, razão 1");
    EXPECT_EQ(lines[2], "Dispersão dos capacitores (F): maior 0.552976, menor 0.34202, razão " +
                            short_real(0.552976L / 0.342020L));
}

// A lattice is no ladder: the log says so, and nothing is offered.
TEST(TransformListing, WhatCannotBeTransformedIsSaid)
{
    TCircuitBuilder b;
    const int x = b.new_node("x");
    b.add("L1", TElementKind::inductor, node_in, x, 1);
    b.add("L2", TElementKind::inductor, x, node_out, 1);
    b.add("C3", TElementKind::capacitor, node_in, node_out, 1);
    b.add("C4", TElementKind::capacitor, x, node_ref, 1);
    b.add("C5", TElementKind::capacitor, node_in, node_ref, 1);
    TScriptedUI ui;
    list_save_transformed_ladder(TParams{}, ui, b.finish(1, 1), {TTransformKind::highpass, 1});
    ASSERT_EQ(ui.log.size(), 1u);
    EXPECT_EQ(ui.log[0], "* Rede ladder não transformada: a rede não é uma ladder");
}
