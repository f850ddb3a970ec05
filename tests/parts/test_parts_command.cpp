/*
 * Tests the parts command PecasReais1Click by queuing its answers in a TScriptedUI, in the exact
 * order the command asks, and then reading the UI's log. The fixture builds a one-filter table in
 * SetUp and gives each test a fresh UI and temporary folder. common_answers queues the four
 * opening answers. A test passes only if every queued answer is used (pending() is 0) and the log
 * holds the expected lines or messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "exports/export_support.h"
#include "exports/parts_command.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

// The window's command "Peças reais", answered from a script.

namespace {

struct PartsCommandTest : ::testing::Test {
    void SetUp() override { compute_table(st, {{5, 1, 5, 40}}); }
    // Returns the UI so that a test can chain its remaining answers after these four.
    TScriptedUI& common_answers()
    {
        return ui.integer("Número do filtro:", 1)
            .yes_no("Desnormalizar a rede (os valores padronizados são os das peças)?", false)
            .integer("Série E dos indutores (0: valores ideais)", 12)
            .integer("Série E dos capacitores (0: valores ideais)", 24);
    }
    TState st;
    TScriptedUI ui;
    TTempDir dir;
};

}  // namespace

TEST_F(PartsCommandTest, ReportsTheYieldAndSavesThePictures)
{
    // The order matters: the script answers questions in sequence, so answers swapped here would
    // be given to the wrong prompts.
    common_answers()
        .real("Q dos indutores (0: sem perdas)", 200)
        .real("Q dos capacitores (0: sem perdas)", 0)
        .real("Tolerância dos indutores (%)", 5)
        .real("Tolerância dos capacitores (%)", 5)
        .integer("Número de amostras do Monte Carlo (0: nenhum)", 1000)
        .yes_no("Salvar a envoltória da atenuação (SVG)?", true)
        .save_file(dir.file("env.svg"), TSaveFilter::svg)
        .yes_no("Salvar o histograma da atenuação máxima (SVG)?", false);
    PecasReais1Click(st, ui);
    EXPECT_EQ(ui.pending(), 0u);
    const std::string log = ui.log_text();
    // Demands a line holding a percentage with exactly two decimals, with newlines on both sides
    // so that it is a whole line.
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\nrendimento: \d+\.\d\d %\n)"))) << log;
    EXPECT_NE(log.find("Valores padronizados (IEC 60063): L E12, C E24"), std::string::npos) << log;
    EXPECT_NE(log.find("Perdas: Q dos indutores 200 (R em série) a 1 rad/s normalizados"), std::string::npos) << log;
    const std::string svg = read_bytes(dir.file("env.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
}

TEST_F(PartsCommandTest, BadAnswersStopWithAMessage)
{
    struct Case {
        extended QL, tolerance;
        std::int32_t samples;
        const char* message;
    };
    const Case cases[] = {
        {0.5L, 5, 10, "* Q inválido: "},
        {100, 100, 10, "* tolerância inválida: "},
        {100, -1, 10, "* tolerância inválida: "},
        {100, 5, 1000001, "* número de amostras fora de 0 a 1000000: 1000001"},
    };
    for (const Case& c : cases) {
        // Starts a fresh script and log, so that leftover answers or messages from the previous
        // case cannot satisfy this one.
        ui = TScriptedUI();
        common_answers().real("Q dos indutores (0: sem perdas)", c.QL);
        // Each bad answer is the last question.
        if (c.QL >= 1)
            ui.real("Q dos capacitores (0: sem perdas)", 0).real("Tolerância dos indutores (%)", c.tolerance);
        // The command stops at the first bad answer. A Q below 1 ends the script after the Q
        // question, and a tolerance outside [0, 100) ends it after the tolerance question. Only
        // cases that pass both checks go on to the sample count.
        if (c.QL >= 1 && c.tolerance >= 0 && c.tolerance < 100)
            ui.real("Tolerância dos capacitores (%)", 0).integer("Número de amostras do Monte Carlo (0: nenhum)",
                                                                c.samples);
        PecasReais1Click(st, ui);
        EXPECT_EQ(ui.pending(), 0u) << c.message;
        const std::vector<std::string>& log = ui.log;
        // rfind(message, 0) == 0 is a prefix test, so the offending value printed after the
        // message is allowed.
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(c.message, 0) == 0; }))
            << c.message << "\n" << ui.log_text();
        // Checks that no result line appears once an answer has been rejected.
        EXPECT_EQ(ui.log_text().find("rendimento"), std::string::npos);
    }
}

TEST_F(PartsCommandTest, WorksOnTheTransformChosenInTheWindows)
{
    // A bandpass of 1 to 1.2 kHz at 50 ohms: no denormalisation asked, the
    // losses at the band's centre, the yield on its own edges.
    const TTransformRequest bandpass{TTransformKind::bandpass, 1000, 1200, true, false, 50};
    // Unlike common_answers, there is no denormalisation question. pending() == 0 proves the
    // command skips it when a transform is passed in.
    ui.integer("Número do filtro:", 1)
        .integer("Série E dos indutores (0: valores ideais)", 24)
        .integer("Série E dos capacitores (0: valores ideais)", 24)
        .real("Q dos indutores (0: sem perdas)", 1000)
        .real("Q dos capacitores (0: sem perdas)", 0)
        .real("Tolerância dos indutores (%)", 1)
        .real("Tolerância dos capacitores (%)", 1)
        .integer("Número de amostras do Monte Carlo (0: nenhum)", 300)
        .yes_no("Salvar a envoltória da atenuação (SVG)?", false)
        .yes_no("Salvar o histograma da atenuação máxima (SVG)?", false);
    PecasReais1Click(st, ui, bandpass);
    EXPECT_EQ(ui.pending(), 0u);
    const std::string log = ui.log_text();
    // Truncates 2π·sqrt(1000·1200) ≈ 6882.9 to "6882" as the start of the centre frequency printed
    // in the losses line.
    const std::string centre = std::to_string(static_cast<long long>(2 * 3.14159265358979323846L * std::sqrt(1.2E6L)));
    for (const std::string& line : {std::string("Rede ladder passa-faixa de 1 a 1.2 kHz"),
                                    "Perdas: Q dos indutores 1000 (R em série) a " + centre,
                                    std::string("Bordas da banda passante (Amax): inferior ideal 1E+3, real ")})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\nrendimento: \d+\.\d\d %\n)"))) << log;
}
