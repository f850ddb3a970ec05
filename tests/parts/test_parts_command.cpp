#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <regex>
#include <vector>

#include "exports/export_support.h"
#include "exports/parts_command.h"
#include "model/text_forms.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

// The window's command "Peças reais", answered from a script.

namespace {

struct PartsCommandTest : ::testing::Test {
    void SetUp() override { compute_table(st, {{5, 1, 5, 40}}); }
    TScriptedUI& common_answers()
    {
        return ui.integer("Número do filtro:", 1)
            .yes_no("Desnormalizar a rede (os valores padronizados são os das peças)?", false)
            .integer("Série E dos indutores (0: valores ideais)", 12)
            .integer("Série E dos capacitores (0: valores ideais)", 24);
    }
    // The four questions of the mask, their proposals kept.
    TScriptedUI& keep_mask() { return ui.keep("").keep("").keep("").keep(""); }
    TState st;
    TScriptedUI ui;
    TTempDir dir;
};

// The proposals of the last four questions: the mask's.
std::vector<extended> proposed_mask(const TScriptedUI& ui)
{
    return {ui.proposed_reals.end() - 4, ui.proposed_reals.end()};
}

// Where a Chebyshev of order n reaches Amin: cosh(acosh(√((10^(Amin/10) − 1)/(10^(Amax/10) − 1)))/n).
extended chebyshev_stop_edge(int n, extended Amax, extended Amin)
{
    const extended k = std::sqrt((std::pow(10.0L, Amin / 10) - 1) / (std::pow(10.0L, Amax / 10) - 1));
    return std::cosh(std::acosh(k) / n);
}

}  // namespace

TEST_F(PartsCommandTest, ReportsTheYieldAndSavesThePictures)
{
    common_answers()
        .real("Q dos indutores (0: sem perdas)", 200)
        .real("Q dos capacitores (0: sem perdas)", 0)
        .real("Tolerância dos indutores (%)", 5)
        .real("Tolerância dos capacitores (%)", 5)
        .integer("Número de amostras do Monte Carlo (0: nenhum)", 1000);
    keep_mask()
        .yes_no("Salvar a envoltória da atenuação (SVG)?", true)
        .save_file(dir.file("env.svg"), TSaveFilter::svg)
        .yes_no("Salvar o histograma da atenuação máxima (SVG)?", false);
    PecasReais1Click(st, ui);
    EXPECT_EQ(ui.pending(), 0u);
    const std::string log = ui.log_text();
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
        ui = TScriptedUI();
        common_answers().real("Q dos indutores (0: sem perdas)", c.QL);
        // Each bad answer is the last question.
        if (c.QL >= 1)
            ui.real("Q dos capacitores (0: sem perdas)", 0).real("Tolerância dos indutores (%)", c.tolerance);
        if (c.QL >= 1 && c.tolerance >= 0 && c.tolerance < 100)
            ui.real("Tolerância dos capacitores (%)", 0).integer("Número de amostras do Monte Carlo (0: nenhum)",
                                                                c.samples);
        PecasReais1Click(st, ui);
        EXPECT_EQ(ui.pending(), 0u) << c.message;
        const std::vector<std::string>& log = ui.log;
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(c.message, 0) == 0; }))
            << c.message << "\n" << ui.log_text();
        EXPECT_EQ(ui.log_text().find("rendimento"), std::string::npos);
    }
}

TEST_F(PartsCommandTest, WorksOnTheTransformChosenInTheWindows)
{
    // A bandpass of 1 to 1.2 kHz at 50 ohms: no denormalisation asked, the
    // losses at the band's centre, the yield on its own edges.
    const TTransformRequest bandpass{TTransformKind::bandpass, 1000, 1200, true, false, 50};
    ui.integer("Número do filtro:", 1)
        .integer("Série E dos indutores (0: valores ideais)", 24)
        .integer("Série E dos capacitores (0: valores ideais)", 24)
        .real("Q dos indutores (0: sem perdas)", 1000)
        .real("Q dos capacitores (0: sem perdas)", 0)
        .real("Tolerância dos indutores (%)", 1)
        .real("Tolerância dos capacitores (%)", 1)
        .integer("Número de amostras do Monte Carlo (0: nenhum)", 300);
    keep_mask()
        .yes_no("Salvar a envoltória da atenuação (SVG)?", false)
        .yes_no("Salvar o histograma da atenuação máxima (SVG)?", false);
    PecasReais1Click(st, ui, bandpass);
    EXPECT_EQ(ui.pending(), 0u);
    const std::string log = ui.log_text();
    const std::string centre = std::to_string(static_cast<long long>(2 * 3.14159265358979323846L * std::sqrt(1.2E6L)));
    for (const std::string& line : {std::string("Rede ladder passa-faixa de 1 a 1.2 kHz"),
                                    "Perdas: Q dos indutores 1000 (R em série) a " + centre,
                                    std::string("Bordas da banda passante (Amax): inferior ideal 1E+3, real ")})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\nrendimento: \d+\.\d\d %\n)"))) << log;
}

// The mask is asked in the units shown, the filter's own proposed: the
// Chebyshev 5's passband edge and the closed form of where it reaches 40 dB,
// normalised, or their upper images under a bandpass of 1 to 1.2 kHz, in Hz.
// One given mask moves the stopband figure to its own edge.
TEST_F(PartsCommandTest, ProposesTheFiltersOwnMask)
{
    const extended Omega_s = chebyshev_stop_edge(5, 1, 40);
    common_answers().real("Q dos indutores (0: sem perdas)", 0).real("Q dos capacitores (0: sem perdas)", 0);
    ui.real("Tolerância dos indutores (%)", 0).real("Tolerância dos capacitores (%)", 0);
    ui.integer("Número de amostras do Monte Carlo (0: nenhum)", 0);
    ui.keep("Máscara: FP, borda da banda passante (rad/s)")
        .real("Máscara: FS, borda da banda de rejeição (rad/s)", 1.5L)
        .keep("Máscara: AMAX, atenuação máxima na banda passante (dB)")
        .keep("Máscara: AMIN, atenuação mínima na banda de rejeição (dB)");
    PecasReais1Click(st, ui);
    EXPECT_EQ(ui.pending(), 0u);
    std::vector<extended> proposed = proposed_mask(ui);
    EXPECT_EQ(proposed[0], 1);
    EXPECT_NEAR(proposed[1] / Omega_s, 1, 1E-15L);
    EXPECT_EQ(proposed[2], 1);
    EXPECT_EQ(proposed[3], 40);
    // At Ω = 1.5: 10·log10(1 + ε²·T5(1.5)²), T5(x) = cosh(5·acosh x).
    const extended T5 = std::cosh(5 * std::acosh(1.5L));
    const extended A = 10 * std::log10(1 + (std::pow(10.0L, 0.1L) - 1) * T5 * T5);
    EXPECT_NE(ui.log_text().find("Atenuação na borda da banda de rejeição: ideal " + text_fixed(A, 0, 4) + " dB"),
              std::string::npos)
        << A << "\n" << ui.log_text();

    ui = TScriptedUI();
    ui.integer("Número do filtro:", 1)
        .integer("Série E dos indutores (0: valores ideais)", 0)
        .integer("Série E dos capacitores (0: valores ideais)", 0)
        .real("Q dos indutores (0: sem perdas)", 0)
        .real("Q dos capacitores (0: sem perdas)", 0)
        .real("Tolerância dos indutores (%)", 0)
        .real("Tolerância dos capacitores (%)", 0)
        .integer("Número de amostras do Monte Carlo (0: nenhum)", 0)
        .keep("Máscara: FP, borda superior da banda passante (Hz)")
        .keep("Máscara: FS, borda superior da banda de rejeição (Hz)")
        .keep("")
        .keep("");
    PecasReais1Click(st, ui, TTransformRequest{TTransformKind::bandpass, 1000, 1200, true, false, 50});
    EXPECT_EQ(ui.pending(), 0u);
    proposed = proposed_mask(ui);
    // The upper root of f² − Ω·B·f − f0² = 0, B = 200 Hz, f0² = 1.2E6 Hz².
    const auto upper = [](extended Omega) { return (Omega * 200 + std::sqrt(Omega * 200 * Omega * 200 + 4.8E6L)) / 2; };
    EXPECT_NEAR(proposed[0] / upper(1), 1, 1E-15L);
    EXPECT_NEAR(proposed[1] / upper(Omega_s), 1, 1E-15L);
}

// A mask that --mask refuses is refused with its message, and nothing studied.
TEST_F(PartsCommandTest, RefusesTheMasksThatTheCommandLineRefuses)
{
    const TTransformRequest bandpass{TTransformKind::bandpass, 1000, 1200, true, false, 50};
    struct Case {
        std::optional<TTransformRequest> transform;
        extended Fp, Fs, Amax, Amin;
        const char* message;
    };
    const Case cases[] = {
        {std::nullopt, 1, 2, 3, 3, "* máscara: A atenuação mínima (Amin) deve ser maior que a máxima (Amax)"},
        {std::nullopt, -1, 2, 1, 40, "* máscara: Fp deve ser um número positivo"},
        {std::nullopt, 1, std::numeric_limits<extended>::infinity(), 1, 40, "* máscara: Fs deve ser um número positivo"},
        {std::nullopt, 1, 0.9L, 1, 40,
         "* máscara: a borda da banda de rejeição (FS) deve ser maior que a da banda passante (FP)"},
        {bandpass, 1050, 1300, 1, 40,
         "* máscara: num passa-faixa FP e FS são as bordas superiores da banda passante e da de rejeição: o centro "
         "da banda (1095.45 Hz) < FP < FS"},
    };
    for (const Case& c : cases) {
        ui = TScriptedUI();
        ui.integer("Número do filtro:", 1);
        if (!c.transform)
            ui.yes_no("Desnormalizar a rede (os valores padronizados são os das peças)?", false);
        ui.integer("", 0).integer("", 0).real("", 0).real("", 0).real("", 0).real("", 0).integer("", 0);
        ui.real("", c.Fp).real("", c.Fs).real("", c.Amax).real("", c.Amin);
        const std::optional<TRealLadderCurve> real = PecasReais1Click(st, ui, c.transform);
        EXPECT_EQ(ui.pending(), 0u) << c.message;
        EXPECT_FALSE(real.has_value()) << c.message;
        const std::vector<std::string>& log = ui.log;
        EXPECT_TRUE(std::find(log.begin(), log.end(), c.message) != log.end()) << c.message << "\n" << ui.log_text();
        EXPECT_EQ(ui.log_text().find("Peças reais do filtro"), std::string::npos) << c.message;
    }
}
