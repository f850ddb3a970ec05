#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "exports/export_commands.h"
#include "exports/export_support.h"
#include "exports/export_text.h"
#include "model/version.h"
#include "networks/filter_circuits.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "table/accuracy_support.h"

// The netlists and S-parameters of computed filters, checked against the
// filters' own P(s)/E(s): the netlists by ngspice, the S-parameters by the
// identities of a lossless two-port.

namespace {

const extended two_pi = 2 * std::numbers::pi_v<extended>;

// -A(w) in dB: 10·log10 |P/E|².
extended design_db(const TFilter& f, extended w)
{
    return 10 * std::log10(design_gain(f, w));
}

struct ExportCase {
    const char* name;
    TExportCase spec;
    TExportScale scale;
};

TExportScale in_hz(extended Z, extended F)
{
    return {Z, two_pi * F, true, F};
}

// Cauer of orders 5 and 7, an even-order Chebyshev (Rg ≠ Rl), an approximation
// between Butterworth and Cauer of order 9, and a Cauer ladder for 50 ohms and
// a passband edge at 1 MHz.
const std::vector<ExportCase> export_cases = {
    {"Cauer 5", {5, 1, 1, 40}, {}},
    {"Cauer 7", {7, 1, 1, 40}, {}},
    {"Chebyshev 6", {6, 0, 6, 40}, {}},
    {"intermediária 9", {9, 3, 3, 60}, {}},
    {"Cauer 5 em 50 ohms, 1 MHz", {5, 1, 1, 50}, in_hz(50, 1E6L)},
};

struct ExportsTest : ::testing::Test {
    TState st;
    TScriptedUI ui;
    TTempDir dir;

    // The files of filter `number`, written as the command-line program writes them.
    int export_files(int number, const TExportScale& scale)
    {
        TExportRequest request;
        request.spice_folder = dir.path().string();
        request.touchstone_folder = dir.path().string();
        request.scale = scale;
        return export_filter_files(st, ui, number, request);
    }
    std::string file(int number, const std::string& suffix) const
    {
        return dir.file(export_file_name(number, suffix));
    }
};

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool plain_ascii_lf(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\r')
            return false;
    return !text.empty() && text.back() == '\n';
}

}  // namespace

TEST_F(ExportsTest, NetlistsSimulateAsDesignedInNgspice)
{
    std::vector<TExportCase> specs;
    for (const ExportCase& c : export_cases)
        specs.push_back(c.spec);
    compute_table(st, specs);

    const std::regex value_line(R"(^[LCR]\S* \S+ \S+ -?\d\.\d{17}e[+-]\d{2,}$)");
    for (int i = 1; i <= st.table.nfil; ++i) {
        const ExportCase& c = export_cases[static_cast<std::size_t>(i - 1)];
        const TFilter& f = st.table.filters[i];
        ASSERT_EQ(export_files(i, c.scale), 0) << c.name << "\n" << ui.log_text();
        std::vector<std::string> netlists = {file(i, "-ladder.cir")};
        if (f.n % 2 != 0)
            netlists.push_back(file(i, "-lattice.cir"));
        for (const std::string& path : netlists) {
            const std::string text = read_bytes(path);
            EXPECT_TRUE(plain_ascii_lf(text)) << path;
            int values = 0;
            for (const std::string& line : lines_of(text))
                values += std::regex_match(line, value_line) ? 1 : 0;
            EXPECT_GE(values, f.n + 2) << path;  // every element, Rg and Rl, in full

            std::string output;
            const std::vector<TAcPoint> points = simulate(path, output);
            ASSERT_EQ(points.size(), 201u) << path << "\n" << output;  // two decades, 100 points each
            int compared = 0;
            for (const TAcPoint& p : points) {
                const extended w = p.f / edge_hz(c.scale);
                const extended wanted = design_db(f, w);
                if (wanted < -100)
                    continue;
                const extended simulated =
                    20 * std::log10(2 * std::hypot(p.re, p.im) * std::sqrt(f.Rg / f.Rl));
                EXPECT_NEAR(simulated, wanted, 1E-6L) << path << " at " << p.f << " Hz";
                ++compared;
            }
            EXPECT_GT(compared, 150) << path;
        }
    }
}

// The unbalanced lattice of Cauer 21 (1/100 dB) has right values, but solved in
// double precision its node equations miss |P/E|² by some 3e-4 in the stopband:
// its netlist is written with a warning in its header and in the log, and
// ngspice confirms it (3e-2 dB off, where the ladder is within 1e-12 dB); the
// ladder has no warning, and the warning is no refusal.
TEST_F(ExportsTest, NetlistThatDoublePrecisionCannotSimulateCarriesAWarning)
{
    compute_table(st, {{21, 1, 1, 100}});
    const TWidthScope width(40);
    const TFilter& f = st.table.filters[1];
    ASSERT_EQ(export_files(1, {}), 0) << ui.log_text();
    const std::string warning = "* AVISO: em precisao dupla, como num simulador, o ganho desta rede se afasta";
    int logged = 0;
    for (const std::string& line : ui.log)
        logged += line.rfind("* Filtro 1: AVISO: em precisão dupla", 0) == 0 ? 1 : 0;
    EXPECT_EQ(logged, 1) << ui.log_text();
    for (const auto& [suffix, warned] : {std::pair{"-ladder.cir", false}, std::pair{"-lattice.cir", true}}) {
        const std::string path = file(1, suffix);
        const std::string text = read_bytes(path);
        EXPECT_EQ(text.find(warning) != std::string::npos, warned) << text.substr(0, 800);
        std::string output;
        extended worst = 0;
        for (const TAcPoint& p : simulate(path, output)) {
            // From the poles and zeros: the coefficients of order 21 in extended miss by 5e-4 dB.
            const extended wanted = -to_extended(accuracy::attenuation(f, accuracy::W(p.f / edge_hz(TExportScale{}))));
            worst = std::max(worst, std::fabs(20 * std::log10(2 * std::hypot(p.re, p.im)) - wanted));
        }
        EXPECT_EQ(worst > 1E-5L, warned) << path << ": " << static_cast<double>(worst) << " dB\n" << output;
    }
}

TEST_F(ExportsTest, TouchstoneIsLosslessAndMatchesTheDesign)
{
    std::vector<TExportCase> specs;
    for (const ExportCase& c : export_cases)
        specs.push_back(c.spec);
    compute_table(st, specs);

    for (int i = 1; i <= st.table.nfil; ++i) {
        const ExportCase& c = export_cases[static_cast<std::size_t>(i - 1)];
        const TFilter& f = st.table.filters[i];
        ASSERT_EQ(export_files(i, c.scale), 0) << c.name << "\n" << ui.log_text();
        const std::string text = read_bytes(file(i, ".s2p"));
        EXPECT_TRUE(plain_ascii_lf(text)) << c.name;
        const std::vector<std::string> lines = lines_of(text);
        const bool equal_terminations = f.Rg == f.Rl;
        EXPECT_EQ(equal_terminations, c.spec.n % 2 != 0) << c.name;

        // Version 1 names the one reference; version 2 names both ports'.
        const auto has = [&](const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        const std::string R1 = exact_real(f.Rg * c.scale.Z);
        const std::string R2 = exact_real(f.Rl * c.scale.Z);
        EXPECT_TRUE(has("# Hz S RI R " + R1)) << c.name;
        EXPECT_EQ(has("[Version] 2.0"), !equal_terminations) << c.name;
        EXPECT_EQ(has("[Reference] " + R1 + " " + R2), !equal_terminations) << c.name;
        EXPECT_EQ(has("[End]"), !equal_terminations) << c.name;

        const std::regex number(R"(-?\d\.\d{16,}e[+-]\d+)");
        int rows = 0;
        for (const std::string& line : lines) {
            if (line.empty() || line[0] == '!' || line[0] == '#' || line[0] == '[')
                continue;
            std::istringstream fields(line);
            std::vector<extended> v(9);
            std::string token;
            for (extended& x : v) {
                ASSERT_TRUE(fields >> token) << line;
                ASSERT_TRUE(std::regex_match(token, number)) << token;  // 17 digits at least
                x = std::stold(token);
            }
            ++rows;
            const extended S11 = v[1] * v[1] + v[2] * v[2];
            const extended S21 = v[3] * v[3] + v[4] * v[4];
            const extended S22 = v[7] * v[7] + v[8] * v[8];
            EXPECT_NEAR(S11 + S21, 1, 1E-12L) << c.name << ": " << line;
            EXPECT_NEAR(S22, S11, 1E-12L) << c.name << ": " << line;
            EXPECT_EQ(v[3], v[5]);  // reciprocal
            EXPECT_EQ(v[4], v[6]);
            const extended wanted = design_gain(f, v[0] / edge_hz(c.scale));
            if (wanted > 1E-10L) {  // attenuation below 100 dB
                EXPECT_NEAR(S21 / wanted, 1, 1E-12L) << c.name << ": " << line;
            }
        }
        EXPECT_EQ(rows, 301) << c.name;
    }
}

namespace {

// Butterworth of order 3: shunt C 1, series L 2, shunt C 1 between 1-ohm
// terminations; E(s) = s³ + 2s² + 2s + 1, P(s) = 1.
TFilter butterworth3()
{
    TFilter f;
    f.n = 3, f.px = 3, f.py = 3, f.Amax = 3, f.Amin = 10;
    f.E.degree = 3;
    f.E.coef[0] = 1, f.E.coef[1] = 2, f.E.coef[2] = 2, f.E.coef[3] = 1;
    f.F.degree = 3;
    f.F.coef[3] = 1;
    f.P.degree = 0;
    f.P.coef[0] = 1;
    f.Rg = 1, f.Rl = 1;
    f.lad_c[1] = 1, f.lad_l[2] = 2, f.lad_c[3] = 1;
    return f;
}

}  // namespace

// The whole netlist of a small ladder, denormalised to 50 ohms and 1 kHz:
// C = 1/(50·2π·1000) F and L = 2·50/(2π·1000) H.
TEST_F(ExportsTest, LadderNetlistText)
{
    st.table.filters[1] = butterworth3();
    st.table.nfil = 1;
    st.table.computed = true;
    TExportRequest request;
    request.spice_folder = dir.path().string();
    request.scale = in_hz(50, 1000);
    // The lattice of this filter was not computed: refused, nothing written.
    ASSERT_EQ(export_filter_files(st, ui, 1, request), 1) << ui.log_text();
    EXPECT_EQ(ui.log.back(), "* Filtro 1: netlist SPICE da lattice recusada: a lattice desbalanceada sem "
                             "acoplamentos deste filtro não foi realizada");
    EXPECT_FALSE(std::filesystem::exists(file(1, "-lattice.cir")));
    EXPECT_EQ(read_bytes(file(1, "-ladder.cir")),
              "* Ondrel, versao " + std::string(program_version()) + "\n"
              "* Filtro 1: ordem 3, Amax 3 dB, Amin 10 dB, px 3, py 3\n"
              "* Rede ladder LC duplamente terminada; secoes numeradas a partir do gerador,\n"
              "* as de numero par em serie (L com o C de um tanque paralelo), as impares em\n"
              "* paralelo (C com o L de um tanque serie)\n"
              "* Desnormalizada: impedancias x 50, borda da banda passante em 1000 Hz\n"
              "* Valores em ohms, henrys e farads.\n"
              "* Ganho de transdutor em dB: 20*log10(2*|V(out)|*sqrt(Rg/Rl))\n"
              "\n"
              ".subckt filtro1_ladder in out ref\n"
              "C1 in ref 3.18309886183790672e-06\n"
              "L2 in out 1.59154943091895336e-02\n"
              "C3 out ref 3.18309886183790672e-06\n"
              ".ends filtro1_ladder\n"
              "\n"
              "* Banco de teste: fonte AC 1 atras de Rg, carga Rl, duas decadas em torno da borda\n"
              "Vs gen 0 DC 0 AC 1\n"
              "Rg gen in 5.00000000000000000e+01\n"
              "X1 in out 0 filtro1_ladder\n"
              "Rl out 0 5.00000000000000000e+01\n"
              ".ac dec 100 1.00000000000000000e+02 1.00000000000000000e+04\n"
              "\n"
              "* Rodado (ngspice -b arquivo.cir), imprime o ganho de transdutor e a fase de V(out)\n"
              ".control\n"
              "run\n"
              "let ganho_db = db(2*v(out)*sqrt(5.00000000000000000e+01/5.00000000000000000e+01))\n"
              "let fase_graus = 180/pi*cph(v(out))\n"
              "print ganho_db fase_graus\n"
              ".endc\n"
              ".end\n");

    // Run as it is written, the test bench prints the transducer gain over its
    // sweep: |P/E|² = 1/(1 + (f/1000)^6) for E = s³ + 2s² + 2s + 1, at each row.
    const std::string output_path = dir.file("saida.txt");
    run_command(std::string(ONDREL_NGSPICE) + " -b " + file(1, "-ladder.cir") + " > " + output_path + " 2> " +
                dir.file("notas.txt"));
    const std::string output = read_bytes(output_path);
    EXPECT_NE(output.find("frequency       ganho_db        fase_graus"), std::string::npos) << output;
    int rows = 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        int index = 0;
        extended f = 0, gain = 0, phase = 0;
        if (line.empty() || line[0] < '0' || line[0] > '9' || !(fields >> index >> f >> gain >> phase))
            continue;
        const extended wanted = -10 * std::log10(1 + std::pow(f / 1000, 6.0L));
        EXPECT_NEAR(gain, wanted, 1E-5L * std::fabs(wanted) + 1E-9L) << "at " << f << " Hz";
        ++rows;
    }
    EXPECT_EQ(rows, 201) << output;
}

// Every refusal says why and writes nothing for that network.
TEST_F(ExportsTest, RefusalsWriteNothing)
{
    struct Case {
        const char* name;
        TExportCase spec;
        bool permitir;
        void (*spoil)(TFilter&);
        std::string ladder_reason;  // the start of the refusal's reason
    };
    const std::vector<Case> cases = {
        {"zeros fora do eixo", {5, 1, 1, 40}, false,
         [](TFilter& f) {
             for (int t = 1; t <= f.P.degree; ++t)
                 f.zero_re[t] = t % 2 != 0 ? 0.2L : -0.2L;
         },
         "a rede ladder precisa de resistências extras (zero de transmissão fora do eixo imaginário em "},
        {"elemento faltando", {5, 1, 1, 40}, false, [](TFilter& f) { f.lad_c[3] = 0; },
         "falta o elemento da seção 3 da rede ladder"},
        {"elementos negativos", {11, 11, 1, 60}, true, [](TFilter&) {},
         "a rede ladder tem elementos negativos ("},
        {"ladder não realizada", {11, 11, 1, 60}, false, [](TFilter&) {},
         "a rede ladder deste filtro não foi realizada"},
    };
    for (const Case& c : cases) {
        TState state;
        state.params.permitir = c.permitir;
        compute_table(state, {c.spec});
        c.spoil(state.table.filters[1]);
        TTempDir folder;
        TScriptedUI log;
        TExportRequest request;
        request.spice_folder = folder.path().string();
        request.touchstone_folder = folder.path().string();
        const int refused = export_filter_files(state, log, 1, request);
        const bool lattice = std::filesystem::exists(folder.file("filtro-1-lattice.cir"));
        EXPECT_EQ(refused, lattice ? 2 : 3) << c.name << "\n" << log.log_text();
        const std::string log_text = log.log_text();
        EXPECT_NE(log_text.find("* Filtro 1: netlist SPICE da rede ladder recusada: " + c.ladder_reason),
                  std::string::npos)
            << c.name << "\n" << log_text;
        EXPECT_NE(log_text.find("* Filtro 1: parâmetros S recusados: " + c.ladder_reason), std::string::npos)
            << c.name << "\n" << log_text;
        EXPECT_FALSE(std::filesystem::exists(folder.file("filtro-1-ladder.cir"))) << c.name;
        EXPECT_FALSE(std::filesystem::exists(folder.file("filtro-1.s2p"))) << c.name;
        // Nothing half-written either.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename(), "filtro-1-lattice.cir") << c.name;
    }
}

// The menu command: the filter, the denormalisation as the ladder listing asks
// it, then each file on its own entry of the save dialog. An even order has no
// lattice to offer.
TEST_F(ExportsTest, MenuCommandOffersEachFile)
{
    compute_table(st, {{6, 0, 6, 40}});
    st.ladder.ladder_w_factor = 2;  // the last answer is proposed
    const std::string ladder = dir.file("escada.cir");
    const std::string sparameters = dir.file("escada.s2p");
    ui.integer("Número do filtro:", 1)
        .yes_no("Desnormalizar as redes?", true)
        .yes_no("Desnormalizar para frequências em Hz?", true)
        .real("Fator de desnormalização em impedância", 75)
        .keep("Fator de desnormalização em frequência")
        .yes_no("Salvar netlist SPICE da rede ladder?", true)
        .save_file(ladder, TSaveFilter::spice)
        .yes_no("Salvar parâmetros S da rede ladder (Touchstone)?", true)
        .real("Frequência mínima (Hz)", 1)
        .real("Frequência máxima (Hz)", 5)
        .integer("Número de frequências", 5)
        .save_file(sparameters, TSaveFilter::touchstone);
    Exportar1Click(st, ui);
    EXPECT_EQ(ui.pending(), 0u) << ui.log_text();
    EXPECT_EQ(ui.proposed_reals, (std::vector<extended>{1, 2, 0, 6}));  // 0 to three times the edge
    EXPECT_EQ(ui.proposed_ints, (std::vector<std::int32_t>{1, 301}));
    EXPECT_EQ(ui.log, (std::vector<std::string>{
                          "Exportação do filtro no. 1:",
                          "Netlist SPICE da rede ladder salva em " + ladder,
                          "* Netlist SPICE da lattice recusada: lattice de ordem par: seus elementos são "
                          "imaginários (resistências ou acoplamentos imaginários), só realizáveis em simulação "
                          "ativa",
                          "Parâmetros S salvos em " + sparameters,
                          "--//--",
                      }));
    const std::string netlist = read_bytes(ladder);
    EXPECT_NE(netlist.find("* Desnormalizada: impedancias x 75, borda da banda passante em 2 Hz\n"),
              std::string::npos);
    EXPECT_NE(netlist.find(".ac dec 100 2.00000000000000000e-01 2.00000000000000000e+01\n"), std::string::npos);
    // Five frequencies from 1 to 5 Hz.
    int rows = 0;
    for (const std::string& line : lines_of(read_bytes(sparameters)))
        rows += !line.empty() && line[0] >= '0' && line[0] <= '9' ? 1 : 0;
    EXPECT_EQ(rows, 5);

    // A number outside the table is asked again; the prompt may be cancelled;
    // a table not computed exports nothing.
    ui.log.clear();
    ui.proposed_ints.clear();
    st.table.computed = false;
    ui.integer("Número do filtro:", 2).integer("Número do filtro:", 1);
    Exportar1Click(st, ui);
    EXPECT_EQ(ui.proposed_ints, (std::vector<std::int32_t>{1, 2}));
    ui.cancel("Número do filtro:");
    Exportar1Click(st, ui);
    EXPECT_EQ(ui.pending(), 0u);
    EXPECT_EQ(ui.log, (std::vector<std::string>{"Exportação do filtro no. 1:", "* Tabela não calculada"}));
}
