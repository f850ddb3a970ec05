#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "exports/export_commands.h"
#include "exports/export_support.h"
#include "exports/transform_command.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "synthesis/listings.h"

// The windows' transform command: the transformed ladder listed, the graphs
// and the export following the transform until the lowpass is chosen again.

namespace {

const char* const kind_prompt = "Transformação (0 passa-baixas, 1 passa-altas, 2 passa-faixa, 3 rejeita-faixa):";
const extended pi = std::numbers::pi_v<extended>;

// Butterworth 3 with 3.0103 dB at 1 rad/s: the ladder C1 = 1, L2 = 2, C3 = 1.
void butterworth3(TState& st)
{
    compute_table(st, {{3, 3, 3, 40, 10 * std::log10(2.0L)}});
}

bool has(const TScriptedUI& ui, const std::string& line)
{
    return std::find(ui.log.begin(), ui.log.end(), line) != ui.log.end();
}

void ask_bandpass(TScriptedUI& ui, extended f1, extended f2)
{
    ui.integer("Número do filtro:", 1)
        .integer(kind_prompt, 2)
        .real("Borda inferior da banda passante (Hz)", f1)
        .real("Borda superior da banda passante (Hz)", f2)
        .real("Impedância (ohms; Rg onde a normalizada é 1)", 50)
        .yes_no("Rede ladder dual (primeira seção em série)?", false);
}

}  // namespace

// A bandpass of 1 to 2 MHz at 50 ohms: shunt C1 = 1 becomes C = 1/(B·50) in
// parallel with L = 50·B/w0², series L2 = 2 becomes L = 2·50/B in series with
// C = B/(2·50·w0²); B = 2π·1E6, w0² = (2π)²·2E12.
TEST(TransformCommand, ListsSetsAndClearsTheGraphsTransform)
{
    TState st;
    butterworth3(st);
    TGraphState graphs;
    std::optional<TTransformRequest> chosen;
    TScriptedUI ui;
    ask_bandpass(ui, 1E6L, 2E6L);
    ui.yes_no("Salvar rede ladder transformada?", false);
    Transformar1Click(st, graphs, chosen, ui);
    EXPECT_EQ(ui.pending(), 0u);

    const extended B = 2 * pi * 1E6L, w02 = 4 * pi * pi * 2E12L;
    const std::pair<std::string, extended> elements[] = {
        {"C1: ", 1 / (B * 50)}, {"L1: ", 50 * B / w02}, {"L2: ", 2 * 50 / B}, {"C2: ", B / (100 * w02)}};
    for (const auto& [name, value] : elements) {
        const auto line = std::find_if(ui.log.begin(), ui.log.end(),
                                       [&](const std::string& l) { return l.rfind(name, 0) == 0; });
        ASSERT_NE(line, ui.log.end()) << name << "\n" << ui.log_text();
        EXPECT_NEAR(std::stold(line->substr(name.size())) / value, 1, 1E-15L) << *line;
    }
    ASSERT_TRUE(graphs.transform && chosen);
    EXPECT_EQ(graphs.transform->kind, TTransformKind::bandpass);
    EXPECT_NEAR(graphs.transform->w1 / (2 * pi * 1E6L), 1, 1E-15L);
    EXPECT_NEAR(graphs.transform->w2 / (2 * pi * 2E6L), 1, 1E-15L);
    EXPECT_TRUE(graphs.transform_hz);
    EXPECT_EQ(chosen->Z, 50);

    // Bad values change nothing; kind 0 clears the transform, proposing the last one.
    const struct {
        extended f1, f2;
        const char* fault;
    } refused[] = {
        {2E6L, 1E6L, "a frequência superior deve ser maior que a inferior"},
        {0, 1E6L, "frequência fora da faixa"},
        {1E6L, NAN, "frequência fora da faixa"},
    };
    for (const auto& r : refused) {
        TScriptedUI bad;
        ask_bandpass(bad, r.f1, r.f2);
        Transformar1Click(st, graphs, chosen, bad);
        EXPECT_NE(bad.log_text().find(std::string("* Transformação recusada: ") + r.fault), std::string::npos)
            << bad.log_text();
        ASSERT_TRUE(graphs.transform && chosen);
        EXPECT_EQ(chosen->f1, 1E6L);
    }
    TScriptedUI clear;
    clear.integer("Número do filtro:", 1).integer(kind_prompt, 0);
    Transformar1Click(st, graphs, chosen, clear);
    EXPECT_EQ(clear.proposed_ints.at(1), 2);
    EXPECT_FALSE(graphs.transform);
    EXPECT_FALSE(chosen);
}

// Under a chosen transform the export writes the transformed ladder without
// asking for a denormalisation, says so, and leaves the lattice out.
TEST(TransformCommand, ExportUsesTheChosenTransform)
{
    TState st;
    butterworth3(st);
    TTempDir dir;
    const TTransformRequest request{TTransformKind::bandpass, 1E6L, 2E6L, true, false, 50};
    TScriptedUI ui;
    ui.integer("Número do filtro:", 1)
        .yes_no("Salvar netlist SPICE da rede ladder transformada?", true)
        .save_file(dir.file("bp.cir"), TSaveFilter::spice)
        .yes_no("Salvar parâmetros S da rede ladder transformada (Touchstone)?", false);
    Exportar1Click(st, ui, request);
    EXPECT_EQ(ui.pending(), 0u);
    EXPECT_TRUE(has(ui, "Transformação escolhida: rede ladder passa-faixa de 1 a 2 MHz, impedâncias x 50"))
        << ui.log_text();
    EXPECT_TRUE(has(ui, "- Lattice não transformada, sem netlist")) << ui.log_text();
    const std::string text = read_bytes(dir.file("bp.cir"));
    EXPECT_NE(text.find("passa-faixa de 1 a 2 MHz"), std::string::npos) << text;
}
