/*
 * Each test inherits the fixture's temporary folder and its run(), which writes a specification,
 * starts ondrel-batch on it, and gives back the exit status with the captured log and error text.
 * The tests then check that status (0 for success, 2 for a usage or place error, 4 for a refused
 * export), the messages, and which files exist under the output folder `out`. Tests that must
 * leave an earlier table untouched write that table before running and compare it afterwards.
 */
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "exports/batch_run.h"
#include "exports/export_support.h"
#include "support/temp_dir.h"

// ondrel-batch writing the exports of a whole table: the files, the exit status
// of a refusal, and the options it refuses to take.

namespace {

struct BatchExportsTest : TBatchRunTest {
    // Names are relative to `out`, the folder given to --spice and --touchstone in these tests.
    bool exists(const std::string& name) const { return std::filesystem::exists(out + "/" + name); }
};

}  // namespace

TEST_F(BatchExportsTest, EveryFilterGetsItsFilesAndThePlotsTheirImages)
{
    const std::string spec = read_bytes(std::string(ONDREL_TEST_DATA_DIR) + "/whole_table_spec.txt");
    // Each --plot takes a kind and a path, so both images land in `out` beside the netlists and
    // S-parameters.
    const int status = run(spec, {"--spice", out, "--touchstone", out, "--impedance", "50", "--frequency", "1000",
                                  "--hz", "--points", "11", "--fmax", "5000", "--plot", "modulo", out + "/m.svg",
                                  "--plot", "polos-zeros", out + "/pz.svg"});
    ASSERT_EQ(status, 0) << log << err;
    // Filter 2 is of order 4: a ladder, and no lattice.
    for (const char* name : {"filtro-1-ladder.cir", "filtro-1-lattice.cir", "filtro-1.s2p", "filtro-2-ladder.cir",
                             "filtro-2.s2p", "filtro-3-lattice.cir", "filtro-4-lattice.cir", "m.svg", "pz.svg"})
        EXPECT_TRUE(exists(name)) << name << "\n" << log;
    // An even order gets no lattice file, and the log names the reason instead.
    EXPECT_FALSE(exists("filtro-2-lattice.cir"));
    EXPECT_TRUE(contains(log, "- Filtro 2: ordem par, sem netlist da lattice (elementos imaginários)\n")) << log;

    const std::string netlist = read_bytes(out + "/filtro-3-ladder.cir");
    EXPECT_TRUE(contains(netlist, "* Desnormalizada: impedancias x 50, borda da banda passante em 1000 Hz\n"));
    EXPECT_TRUE(contains(netlist, "Rg gen in 5.00000000000000000e+01\n"));
    const std::string sparameters = read_bytes(out + "/filtro-2.s2p");
    EXPECT_TRUE(contains(sparameters, "[Number of Frequencies] 11\n")) << sparameters;
    // With --hz, --points 11 and --fmax 5000, the last row starts with 5000 Hz in 17 significant
    // digits; the leading newline makes it match only at the start of a row.
    EXPECT_TRUE(contains(sparameters, "\n5.00000000000000000e+03 ")) << sparameters;

    // xmllint --noout prints nothing and exits 0 only when the file is well-formed XML.
    for (const char* image : {"m.svg", "pz.svg"})
        EXPECT_EQ(run_command(std::string(ONDREL_XMLLINT) + " --noout " + out + "/" + image), 0) << image;
    EXPECT_TRUE(contains(read_bytes(out + "/m.svg"), "<title>Módulo</title>"));
}

// A ladder that the synthesis could not realise: its netlist and its
// S-parameters are refused, the lattice is written, and the exit status is 4.
TEST_F(BatchExportsTest, RefusedExportExitsWithFour)
{
    // The specification uses CRLF line endings, in the layout of the table file.
    const std::string spec = "1 filtros\r\n n        Amax/min px/y fx/y\r\n"
                             " 11    1.0000000000   11\r\n     60.0000000000    1 -1  1 -1  1 -1\r\n";
    // Status 4 means an export was refused while the other files were still written.
    ASSERT_EQ(run(spec, {"--spice", out, "--touchstone", out}), 4) << log << err;
    EXPECT_TRUE(contains(log, "* Filtro 1: netlist SPICE da rede ladder recusada: ")) << log;
    EXPECT_TRUE(contains(log, "* Filtro 1: parâmetros S recusados: ")) << log;
    EXPECT_FALSE(exists("filtro-1-ladder.cir"));
    EXPECT_FALSE(exists("filtro-1.s2p"));
    EXPECT_TRUE(exists("filtro-1-lattice.cir")) << log;
}

TEST_F(BatchExportsTest, WrongExportOptionsAreUsageErrors)
{
    const std::string spec = "1 filtros\r\n n        Amax/min px/y fx/y\r\n"
                             " 3    1.0000000000    1  1\r\n     40.0000000000    1  1\r\n";
    // Each argument list fails on its own: a plot kind not taken, a plot with no path, a negative
    // impedance, a non-numeric frequency, zero points, --points without --touchstone, and fmin
    // above fmax.
    const std::vector<std::vector<std::string>> wrong = {
        {"--plot", "ganho", "x.svg"},       {"--plot", "modulo"},
        {"--impedance", "-50"},             {"--frequency", "zero"},
        {"--touchstone", out, "--points", "0"}, {"--points", "11"},
        {"--touchstone", out, "--fmin", "10", "--fmax", "5"},
    };
    for (const auto& args : wrong) {
        EXPECT_EQ(run(spec, args), 2) << args[0] << "\n" << err;
        EXPECT_TRUE(contains(err, "Uso: ondrel-batch")) << err;
        // A usage error stops before the output folder is created or the table file is written.
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(dir.file("tabela.txt")));
    }
}

// Values ngspice cannot use, and a unit for a frequency not given: refused with
// the range before anything is read.
TEST_F(BatchExportsTest, OptionsOutOfRangeAreRefusedWithTheRange)
{
    const std::string spec = "1 filtros\r\n n        Amax/min px/y fx/y\r\n"
                             " 3    1.0000000000    1 -1\r\n     40.0000000000    1 -1\r\n";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--spice", out, "--impedance", "1e400"}, "--impedance requer um número de 1E-6 a 1E+9 (ohms), não \"1e400\""},
        {{"--spice", out, "--impedance", "1e-400"}, "--impedance requer um número de 1E-6 a 1E+9 (ohms), não \"1e-400\""},
        {{"--spice", out, "--frequency", "2E15"}, "--frequency requer um número de 1E-6 a 1E+15 (rad/s, ou Hz com --hz)"},
        {{"--spice", out, "--frequency", "1e-7", "--hz"}, "--frequency requer um número de 1E-6 a 1E+15"},
        {{"--spice", out, "--hz"}, "--hz requer --frequency"},
        {{"--touchstone", out, "--impedance", "50", "--hz"}, "--hz requer --frequency"},
    };
    for (const Case& c : cases) {
        // c.args[2] only labels the failure; every case has at least three arguments.
        EXPECT_EQ(run(spec, c.args), 2) << c.args[2] << "\n" << err;
        EXPECT_TRUE(contains(err, "ondrel-batch: " + c.message)) << err;
        // An empty log shows the range check ran before the specification was read.
        EXPECT_EQ(log, "");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // The ends of the ranges are taken.
    EXPECT_EQ(run(spec, {"--spice", out, "--impedance", "1E9", "--frequency", "1E-6", "--hz"}), 0) << log << err;
    EXPECT_TRUE(exists("filtro-1-ladder.cir"));
}

// A place an export cannot go is refused before anything is computed, in
// Portuguese: the table already there stays as it was, and no folder is made
// for a plot.
TEST_F(BatchExportsTest, ExportPlacesAreCheckedBeforeComputing)
{
    const std::string spec = "1 filtros\r\n n        Amax/min px/y fx/y\r\n"
                             " 3    1.0000000000    1 -1\r\n     40.0000000000    1 -1\r\n";
    const std::string file = dir.file("arquivo.cir");
    const std::string missing = dir.file("inexistente");
    write_bytes(file, "antigo\n");
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const Case cases[] = {
        {{"--spice", file}, "--spice " + file + ": não foi possível criar a pasta: parte do caminho não é uma pasta"},
        {{"--touchstone", file + "/s"}, "--touchstone " + file + "/s: não foi possível criar a pasta: "},
        {{"--plot", "modulo", missing + "/x.svg"},
         "--plot " + missing + "/x.svg: não foi possível criar o arquivo: arquivo ou pasta inexistente"},
        {{"--plot", "fase", dir.path().string()}, "é uma pasta"},
        {{"--spice", out, "--plot", "modulo", file + "/x.svg"}, "parte do caminho não é uma pasta"},
    };
    for (const Case& c : cases) {
        // The old table is written again before each case, so a case that overwrote it cannot be
        // hidden by the next one.
        write_bytes(dir.file("tabela.txt"), "antiga\r\n");
        EXPECT_EQ(run(spec, c.args), 2) << c.args[0] << "\n" << log << err;
        // Each refusal starts with the option's name; only the end of the reason is compared,
        // since system messages may differ.
        EXPECT_TRUE(err.starts_with("ondrel-batch: --") && contains(err, c.reason)) << err;
        EXPECT_EQ(log, "");  // nothing read, nothing computed
        EXPECT_EQ(read_bytes(dir.file("tabela.txt")), "antiga\r\n");
        EXPECT_EQ(read_bytes(file), "antigo\n");
        EXPECT_FALSE(std::filesystem::exists(missing));
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// S-parameters onto a full disk (a file system of 64 KiB mounted for the test):
// status 2, and the table that was there is still there.
TEST_F(BatchExportsTest, FullDiskForAnExportLeavesTheTableAsItWas)
{
    const std::string small = dir.file("pequeno");
    std::filesystem::create_directory(small);
    // Mounting needs privileges; without them the test is skipped rather than failed.
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here (needs root): " << std::strerror(errno);
    // The guard unmounts when the test body ends, including after a failed expectation, and so
    // before the fixture removes its temporary folder.
    struct TUnmount {
        std::string at;
        ~TUnmount() { umount(at.c_str()); }
    } unmount{small};
    const std::string spec = "1 filtros\r\n n        Amax/min px/y fx/y\r\n"
                             " 3    1.0000000000    1 -1\r\n     40.0000000000    1 -1\r\n";
    write_bytes(dir.file("tabela.txt"), "antiga\r\n");
    // 3000 frequencies: some 300 KiB of S-parameters.
    EXPECT_EQ(run(spec, {"--touchstone", small + "/s", "--points", "3000"}), 2) << log << err;
    EXPECT_TRUE(contains(err, small + "/s/filtro-1.s2p: ") && contains(err, "não há espaço livre no disco")) << err;
    EXPECT_EQ(read_bytes(dir.file("tabela.txt")), "antiga\r\n");
    EXPECT_FALSE(contains(log, "Tabela salva")) << log;
    // The half-written file must be gone from the folder, leaving it empty.
    EXPECT_TRUE(std::filesystem::is_empty(small + "/s"));  // no temporary left
}
