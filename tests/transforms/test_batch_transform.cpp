/*
 * Runs the batch program on a one-filter spec with transform options and checks its log, its
 * exported ladder netlist and Touchstone file, and its SVG plots. Each test passes only options;
 * the fixture adds the fixed Cauer spec. Rejected options must give exit status 2 and the expected
 * message on err, and must write nothing.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exports/batch_run.h"
#include "exports/export_support.h"
#include "support/temp_dir.h"

// ondrel-batch with a transform: the files of the transformed ladder, and the
// options it refuses, each with its Portuguese reason, exit status 2 and no
// file written.

namespace {

// Cauer 5 (40 dB) alone.
const std::string cauer5_spec = "1 filtros\r\n n        Amax/min px/y fx/y\r\n"
                                " 5    1.0000000000    1  1 -1\r\n     40.0000000000    1  1 -1\r\n";

// Binds every run to the Cauer 5 spec, so each test supplies only the command-line options.
struct BatchTransformTest : TBatchRunTest {
    int run(const std::vector<std::string>& args) { return TBatchRunTest::run(cauer5_spec, args); }
};

}  // namespace

TEST_F(BatchTransformTest, BandpassListedAndExported)
{
    // Frequencies are given in Hz, the dual form is chosen, and filter 1 is listed while SPICE and
    // Touchstone files both go to the folder out.
    ASSERT_EQ(run({"--bandpass", "144e6", "146e6", "--hz", "--impedance", "50", "--dual", "--list", "1", "--spice",
                   out, "--touchstone", out}),
              0)
        << log << err;
    EXPECT_TRUE(contains(log, "Rede ladder LC d. t. passa-faixa de 144 a 146 MHz, forma dual:\n")) << log;
    EXPECT_TRUE(contains(log, "Dispersão dos indutores (H): maior ")) << log;
    EXPECT_TRUE(contains(log, "- Filtro 1: lattice não transformada, sem netlist\n")) << log;
    EXPECT_FALSE(std::filesystem::exists(out + "/filtro-1-lattice.cir"));
    const std::string netlist = read_bytes(out + "/filtro-1-ladder.cir");
    EXPECT_TRUE(contains(netlist, "* Rede ladder LC duplamente terminada passa-faixa de 144 a 146 MHz, forma dual"))
        << netlist;
    // The bench sweeps the band and two widths each side: 140 to 150 MHz.
    EXPECT_TRUE(contains(netlist, ".ac lin 401 1.40000000000000000e+08 1.50000000000000000e+08\n")) << netlist;
    const std::string s2p = read_bytes(out + "/filtro-1.s2p");
    // The Touchstone sweep must share the bench's limits: the 2 MHz band from 144 to 146 MHz plus
    // two widths on each side gives 140 and 150 MHz.
    EXPECT_TRUE(contains(s2p, "\n1.40000000000000000e+08 ")) << s2p.substr(0, 2000);
    EXPECT_TRUE(contains(s2p, "\n1.50000000000000000e+08 "));
}

TEST_F(BatchTransformTest, BadTransformOptionsAreUsageErrors)
{
    const struct {
        std::vector<std::string> args;
        const char* message;
    } wrong[] = {
        {{"--bandpass", "2e6", "1e6"}, "--bandpass requer F1 < F2, não 2e6 e 1e6"},
        {{"--bandstop", "1e6", "1e6"}, "--bandstop requer F1 < F2"},
        {{"--highpass", "0"}, "--highpass: frequência 0 fora da faixa de 1E-3 a 1E+12 (rad/s, ou Hz com --hz)"},
        {{"--highpass", "-5"}, "fora da faixa"},
        {{"--highpass", "abc"}, "--highpass requer frequências numéricas, não \"abc\""},
        {{"--highpass", "1e13"}, "fora da faixa"},
        {{"--bandpass", "1e6"}, "--bandpass requer duas frequências"},
        {{"--highpass", "1e6", "--bandpass", "1e6", "2e6"}, "dê uma só transformação"},
        {{"--highpass", "1e6", "--frequency", "1e6"}, "--frequency não vale com uma transformação"},
        {{"--highpass", "1e6", "--impedance", "1e7"}, "--impedance fora da faixa de 1E-3 a 1E+6 ohms"},
        {{"--highpass", "1e6", "--impedance", "0"}, "--impedance requer um número de 1E-6 a 1E+9 (ohms)"},
        {{"--highpass", "1e6", "--plot", "caracteristica", "c.svg"},
         "--plot caracteristica: a função característica normalizada é a do passa-baixas"},
    };
    for (const auto& w : wrong) {
        std::vector<std::string> args = w.args;
        // Adding --spice out means any accepted case would create out, so its absence shows each
        // rejection happens before any export.
        args.insert(args.end(), {"--spice", out});
        EXPECT_EQ(run(args), 2) << w.args[0] << "\n" << err;
        EXPECT_TRUE(contains(err, w.message)) << err;
        EXPECT_FALSE(std::filesystem::exists(out));
        // The rejection must also come before any listing table is written.
        EXPECT_FALSE(std::filesystem::exists(dir.file("tabela.txt")));
    }
}

// The plots of the transformed filter: on the real axis in Hz, the band's
// edges marked, the delay in seconds scaled to the filter.
TEST_F(BatchTransformTest, PlotsOfTheTransformedFilter)
{
    // The plot paths lie inside out, so the folder is created before the run.
    std::filesystem::create_directories(out);
    ASSERT_EQ(run({"--bandstop", "9e6", "11e6", "--hz", "--plot", "modulo", out + "/m.svg", "--plot", "atraso",
                   out + "/a.svg", "--plot", "polos-zeros", out + "/pz.svg"}),
              0)
        << log << err;
    // The magnitude and delay plots have a frequency axis and dashed band edges; the pole-zero
    // plot is only checked to exist.
    for (const char* name : {"m.svg", "a.svg"}) {
        const std::string svg = read_bytes(out + "/" + name);
        EXPECT_TRUE(contains(svg, ">Hz<")) << name;
        EXPECT_TRUE(contains(svg, "stroke-dasharray")) << name;  // the band's edges
    }
    EXPECT_TRUE(std::filesystem::exists(out + "/pz.svg"));
}
