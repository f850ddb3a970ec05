/*
 * Runs the batch program on a specification text through the shared batch-run fixture, with
 * options for standard part series, inductor and capacitor Q, a mask, Monte Carlo tolerances,
 * exports and plots. The tests check the yield and listing lines in the log, the values and loss
 * resistors in the netlist, and the paths in the plots. They also check the exit status when a
 * ladder cannot be realised, and that each refused option exits with status 2 and writes neither
 * the table nor the output directory.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "exports/batch_run.h"
#include "exports/export_support.h"
#include "model/text_forms.h"
#include "support/temp_dir.h"

// ondrel-batch with real parts: the listing beside the ideal ladder, the yield
// line, the exports of the real ladder, and the options it refuses.

namespace {

// Cauer 5 and Chebyshev 5, Amax 1 dB, Amin 40 dB.
const std::string two_filters = "2 filtros\r\n n        Amax/min px/y fx/y\r\n"
                                " 5    1.0000000000    1  1 -1\r\n     40.0000000000    1  1 -1\r\n"
                                " 5    1.0000000000    1  1 -1\r\n     40.0000000000    5\r\n";

// Adds nothing to the fixture; it only names these tests.
struct BatchPartsTest : TBatchRunTest {};

}  // namespace

TEST_F(BatchPartsTest, RealLadderListedExportedAndItsYield)
{
    // The Q of C is given at 1000 with @, and --list 2 lists the second filter.
    const int status =
        run(two_filters, {"--series", "L=E12,C=E24", "--q", "L=100,C=1000@1000", "--impedance", "50", "--frequency",
                          "1000", "--hz", "--mask", "1000", "1600", "1.5", "30", "--monte-carlo", "2000",
                          "--tolerance", "L=5,C=2", "--seed", "9", "--list", "2", "--spice", out, "--touchstone", out,
                          "--plot", "envoltoria", out + "/env.svg", "--plot", "histograma", out + "/hist.svg"});
    ASSERT_EQ(status, 0) << log << err;
    // The mask and Monte Carlo apply to each filter, so there is one yield line per filter, each a
    // percentage with two decimals.
    const std::regex yield_line(R"(\nrendimento: \d{1,3}\.\d\d %\n)");
    EXPECT_EQ(std::distance(std::sregex_iterator(log.begin(), log.end(), yield_line), std::sregex_iterator()), 2)
        << log;
    for (const char* line : {"Peças reais do filtro no. 1:", "Valores padronizados (IEC 60063): L E12, C E24",
                             "Atenuação máxima na banda passante: ideal ", "Rede ladder do filtro no. 2 com peças reais:",
                             "intervalo de confiança de 95 %: ", "Sensibilidade da atenuação máxima"})
        EXPECT_TRUE(contains(log, line)) << line << "\n" << log;

    // The netlist holds the standard values (a capacitor of E24 prints as
    // d.d000000000000000e-NN) and the resistors of the losses.
    const std::string netlist = read_bytes(out + "/filtro-2-ladder.cir");
    // Group 2 holds the sixteen digits after the first two significant digits of C1.
    const std::regex capacitor(R"(\nC1 in ref (\d\.\d)(\d{16})e-\d\d\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(netlist, m, capacitor)) << netlist;
    // An E24 value has two significant digits, so the rest is zeros, or nines when the binary
    // value falls just below it.
    EXPECT_TRUE(m[2] == "0000000000000000" || m[2] == "9999999999999999") << m[0];
    // Each loss resistor is named R followed by the name of its part.
    EXPECT_TRUE(contains(netlist, "\nRL2 ")) << netlist;
    EXPECT_TRUE(contains(netlist, "\nRC1 ")) << netlist;
    EXPECT_TRUE(contains(netlist, "* Perdas: Q dos indutores 100")) << netlist;
    EXPECT_TRUE(std::filesystem::exists(out + "/filtro-2.s2p"));
    // Each plot is written once per filter, with -1 and -2 added to the name, and each must be
    // well-formed XML.
    for (const char* image : {"/env-1.svg", "/env-2.svg", "/hist-1.svg", "/hist-2.svg"})
        EXPECT_EQ(run_command(std::string(ONDREL_XMLLINT) + " --noout " + out + image), 0) << image;
}

TEST_F(BatchPartsTest, TransformedRealLadderListedExportedAndItsYield)
{
    // The Chebyshev 5 as a bandpass of 900 to 1100 Hz at 50 ohms, its mask on
    // the upper edges in Hz.
    const int status = run(two_filters, {"--bandpass", "900", "1100", "--hz", "--impedance", "50", "--series", "E24",
                                         "--q", "L=100,C=1000", "--mask", "1110", "1400", "1.5", "30",
                                         "--monte-carlo", "500", "--tolerance", "L=1,C=1", "--list", "2", "--spice",
                                         out, "--touchstone", out, "--plot", "modulo", out + "/modulo.svg",
                                         "--plot", "fase", out + "/fase.svg", "--plot", "atraso", out + "/atraso.svg",
                                         "--plot", "envoltoria", out + "/env.svg"});
    ASSERT_EQ(status, 0) << log << err;
    for (const char* line : {"Rede ladder passa-faixa de 900 a 1100 Hz", "Bordas da banda passante (Amax): inferior ideal ",
                             "Rede ladder do filtro no. 2 passa-faixa de 900 a 1100 Hz com peças reais:",
                             "rendimento: ", "Valores padronizados (IEC 60063): L E24, C E24"})
        EXPECT_TRUE(contains(log, line)) << line << "\n" << log;
    // A zero loss must not print with a minus sign after rounding.
    EXPECT_FALSE(contains(log, "-0.0000 dB")) << "a rounding's sign on a zero loss\n" << log;

    // Each inductor's loss is w0·L/Q at the band's centre, w0 = 2π·sqrt(900·1100).
    const std::string netlist = read_bytes(out + "/filtro-2-ladder.cir");
    // w0 = 2π·√990000 ≈ 2π·994.987 ≈ 6251.8 rad/s.
    const extended w0 = 2 * 3.14159265358979323846L * std::sqrt(990000.0L);
    // An inductor line is its name (a letter may follow the number), two nodes and its value in
    // group 4.
    const std::regex inductor(R"(\n(L\d+[a-z]?) (\S+) (\S+) (\S+)\n)");
    int inductors = 0;
    for (auto m = std::sregex_iterator(netlist.begin(), netlist.end(), inductor); m != std::sregex_iterator(); ++m) {
        const std::smatch& l = *m;
        // The loss resistor of that inductor is R plus its name, and its last field is the
        // resistance.
        const std::regex loss("\nR" + l[1].str() + " \\S+ \\S+ (\\S+)\n");
        std::smatch r;
        ASSERT_TRUE(std::regex_search(netlist, r, loss)) << l[1] << "\n" << netlist;
        // R / (w0·L/100) must be 1 to within 1e-15, Q being 100.
        EXPECT_NEAR(std::stold(r[1].str()) / (w0 * std::stold(l[4].str()) / 100), 1, 1E-15L) << l[1];
        ++inductors;
    }
    // The fifth-order ladder has five inductors.
    EXPECT_EQ(inductors, 5) << netlist;
    EXPECT_TRUE(std::filesystem::exists(out + "/filtro-2.s2p"));
    // Each filter's ideal curve (dotted) and its real ladder's: four curves,
    // each a path of hundreds of segments, in the magnitude, the phase and the
    // delay.
    for (const char* plot : {"/modulo.svg", "/fase.svg", "/atraso.svg"}) {
        const std::string svg = read_bytes(out + plot);
        EXPECT_EQ(run_command(std::string(ONDREL_XMLLINT) + " --noout " + out + plot), 0) << plot;
        int curves = 0, dotted = 0;
        const std::regex path(R"(<path[^>]*>)");
        for (auto m = std::sregex_iterator(svg.begin(), svg.end(), path); m != std::sregex_iterator(); ++m) {
            const std::string p = m->str();
            // Each " L" is one line segment, so a path with more than 200 is a curve rather than
            // an axis or a mark.
            std::size_t segments = 0;
            for (std::size_t at = p.find(" L"); at != std::string::npos; at = p.find(" L", at + 1))
                ++segments;
            if (segments > 200) {
                ++curves;
                dotted += contains(p, "stroke-dasharray=\"1 2\"") ? 1 : 0;
            }
        }
        EXPECT_EQ(curves, 4) << plot;
        // Of the four curves, the two dotted ones are the ideal ones.
        EXPECT_EQ(dotted, 2) << plot;
    }
    // The envelope in Hz from the lower image of twice the stopband edge's Ω:
    // Ωs = (1400² − 900·1100)/(200·1400), the image (sqrt((2ΩsB)² + 4·w0²) − 2ΩsB)/2.
    const extended twice = 2 * (1400.0L * 1400 - 990000) / (200 * 1400);
    // (√(1385.7² + 3960000) − 1385.7)/2 ≈ 519.6 Hz, whose partner 519.6 + 1385.7 ≈ 1905.3 Hz gives
    // a product of about 990000.
    const extended lowest = (std::sqrt(twice * 200 * twice * 200 + 4 * 990000) - twice * 200) / 2;
    const std::string envelope = read_bytes(out + "/env-2.svg");
    EXPECT_TRUE(contains(envelope, " " + text_fixed(lowest, 0, 2) + "</text>")) << text_fixed(lowest, 0, 2);
}

TEST_F(BatchPartsTest, ExitStatusIsTheOneWithoutRealParts)
{
    // The order-11 ladder cannot be realised: 4 with or without real parts.
    const std::string spec = "1 filtros\r\n n        Amax/min px/y fx/y\r\n"
                             " 11    1.0000000000   11\r\n     60.0000000000    1 -1  1 -1  1 -1\r\n";
    // Status 4 reports the ladder that cannot be realised, and adding real parts and Monte Carlo
    // leaves that status unchanged.
    ASSERT_EQ(run(spec, {"--spice", out}), 4) << log << err;
    ASSERT_EQ(run(spec, {"--spice", out, "--series", "E24", "--monte-carlo", "10", "--tolerance", "L=5"}), 4)
        << log << err;
    // The log still says what happened to filter 1's real parts.
    EXPECT_TRUE(contains(log, "* Filtro 1: peças reais: ")) << log;
}

TEST_F(BatchPartsTest, BadOptionsWriteNothing)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each bad option set comes with the text its error message must contain.
    const Case cases[] = {
        {{"--series", "E25"}, "série desconhecida \"E25\""},
        {{"--series", "L=E12,X=E24"}, "esperado L=... ou C=..."},
        {{"--series", "L=E12,L=E24"}, "L dado mais de uma vez"},
        {{"--q", "L=0.5"}, "--q requer um Q de 1 a 1E9"},
        {{"--q", "C=-100"}, "--q requer um Q de 1 a 1E9"},
        {{"--q", "L=100@0"}, "frequência positiva depois de @"},
        {{"--mask", "2", "1", "1", "40"}, "--mask: a borda da banda de rejeição (FS) deve ser maior"},
        {{"--mask", "1", "2", "1"}, "--mask: São precisos quatro números"},
        {{"--mask", "1", "2", "50", "40"}, "--mask: A atenuação mínima (Amin) deve ser maior que a máxima"},
        {{"--mask", "-1", "2", "1", "40"}, "--mask: Fp deve ser um número positivo"},
        // A transformed filter's mask: a highpass has FS below FP; a band gives
        // its upper edges, above the centre (here 994.987 Hz).
        {{"--highpass", "1000", "--hz", "--mask", "1000", "1600", "1", "40"}, "--mask: num passa-altas"},
        {{"--bandpass", "900", "1100", "--hz", "--mask", "990", "1300", "1", "40"},
         "--mask: num passa-faixa FP e FS são as bordas superiores da banda passante e da de rejeição: o centro "
         "da banda (994.987 Hz) < FP < FS"},
        {{"--bandpass", "900", "1100", "--hz", "--mask", "1100", "1050", "1", "40"}, "--mask: num passa-faixa"},
        {{"--bandstop", "900", "1100", "--mask", "1200", "990", "1", "40"}, "--mask: num rejeita-faixa"},
        {{"--bandstop", "900", "1100", "--mask", "1000", "1200", "1", "40"}, "--mask: num rejeita-faixa"},
        {{"--monte-carlo", "0", "--tolerance", "L=5"}, "de 1 a 1000000"},
        {{"--monte-carlo", "1000001", "--tolerance", "L=5"}, "de 1 a 1000000"},
        {{"--monte-carlo", "100"}, "--monte-carlo requer --tolerance"},
        {{"--monte-carlo", "100", "--tolerance", "L=0"}, "tolerância em % de mais de 0 e menos de 100"},
        {{"--monte-carlo", "100", "--tolerance", "C=100"}, "tolerância em % de mais de 0 e menos de 100"},
        {{"--monte-carlo", "100", "--tolerance", "L=-5"}, "tolerância em %"},
        {{"--tolerance", "L=5"}, "valem só com --monte-carlo"},
        {{"--monte-carlo", "100", "--tolerance", "L=5", "--distribution", "gauss"}, "uniform ou normal"},
        {{"--monte-carlo", "100", "--tolerance", "L=5", "--seed", "-1"}, "--seed requer um inteiro"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // --spice is added so that any run that went ahead would create the output directory.
        args.insert(args.end(), {"--spice", out});
        EXPECT_EQ(run(two_filters, args), 2) << c.message << "\n" << log;
        EXPECT_TRUE(contains(err, c.message)) << err;
        // Neither the table nor the output directory may exist after a refusal.
        EXPECT_FALSE(std::filesystem::exists(dir.file("tabela.txt"))) << c.message;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.message;
    }
}
