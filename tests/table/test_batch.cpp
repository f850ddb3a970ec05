/*
 * Tests the batch front end at three levels: the batch UI's fixed answers and log output on
 * in-memory streams, compute_and_save writing a table when the computation asks to end the
 * program, and, when the executable's path is compiled in as ONDREL_BATCH_EXE, the real program
 * run in a forked child. run_program starts the child in a working folder, captures its stdout and
 * stderr in files and can send a signal once stdout holds a given text. BatchProgramTest gives
 * each test a fresh temporary folder holding a one-filter specification written in SetUp. The
 * checks pin the exit statuses the tests expect: 0 for a complete table, 1 for an interrupted one,
 * 2 for refused arguments, files or configuration, and 4 in the cases with a network not realised.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "app/batch_ui.h"
#include "model/params.h"
#include "specs/config.h"
#include "specs/spec_file.h"
#include "support/temp_dir.h"

namespace {

// In these cases only questions starting with a capital "Interromper" get yes; a lowercase one and
// all others get no. Number and real questions keep the proposed value, both file choosers
// decline, and nothing reaches either stream.
TEST(BatchUI, AnswersByRule)
{
    std::ostringstream out, err;
    TBatchUI ui(out, err);
    EXPECT_TRUE(ui.ask_yes_no("Interromper?"));
    EXPECT_TRUE(ui.ask_yes_no("Interromper (e terminar o programa)?"));
    EXPECT_FALSE(ui.ask_yes_no("Prosseguir?"));
    EXPECT_FALSE(ui.ask_yes_no("Salvar polinômio?"));
    EXPECT_FALSE(ui.ask_yes_no("interromper?"));
    std::int32_t i = 7;
    ui.ask_int("Ordem do zero", i);
    EXPECT_EQ(i, 7);
    extended x = 1E-11L;
    ui.ask_real("Tolerância para otimização", x);
    EXPECT_EQ(x, 1E-11L);
    EXPECT_FALSE(ui.choose_save_file(TSaveFilter::any));
    EXPECT_FALSE(ui.choose_open_file());
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "");
}

// answer_filter_number stores one answer for the "Número do filtro:" prompt only. A different
// prompt is left at its proposal, the first filter-number prompt takes 3, and a second one keeps
// its proposal of 1, so the stored answer is used once.
TEST(BatchUI, FilterNumberIsAnsweredOnceThenTheProposalKept)
{
    std::ostringstream out, err;
    TBatchUI ui(out, err);
    ui.answer_filter_number(3);
    std::int32_t i = 1;
    ui.ask_int("Outro número:", i);
    EXPECT_EQ(i, 1);
    // The prompt text must match exactly, colon included, for the stored answer to apply.
    ui.ask_int("Número do filtro:", i);
    EXPECT_EQ(i, 3);
    i = 1;
    ui.ask_int("Número do filtro:", i);
    EXPECT_EQ(i, 1);
}

// Lines go to `out`, each followed by a newline. A 300-character line comes out as its first 255
// characters, and the accented line passes through unchanged.
TEST(BatchUI, LogLinesGoOutInUtf8CutTo255Characters)
{
    std::ostringstream out, err;
    TBatchUI ui(out, err);
    ui.log_line("Cálculo completo");
    ui.log_line(std::string(300, 'x'));
    EXPECT_EQ(out.str(), "Cálculo completo\n" + std::string(255, 'x') + "\n");
}

// The guard counts the same question asked over and over. The yes/no loop slips another question
// in every 100 asks, so it never trips; the ask_int loop asks "Ordem" exactly
// max_repeated_questions times without a throw.
TEST(BatchUI, QuestionRepeatedWithoutEndEndsTheProgram)
{
    std::ostringstream out, err;
    TBatchUI ui(out, err);
    for (int k = 1; k <= TBatchUI::max_repeated_questions; ++k) {
        ui.ask_yes_no("Prosseguir?");
        if (k % 100 == 0)
            ui.ask_yes_no("Salvar polinômio?");  // other questions between: no loop
    }
    std::int32_t value = 0;
    for (int k = 1; k <= TBatchUI::max_repeated_questions; ++k)
        ui.ask_int("Ordem", value);
    // The next identical ask, one past the limit, throws TEndProgram, and stderr quotes the
    // question that looped.
    EXPECT_THROW(ui.ask_int("Ordem", value), TEndProgram);
    EXPECT_NE(err.str().find("\"Ordem\""), std::string::npos) << err.str();
}

// The lambda stands in for the computation: it logs a convergence problem and asks to interrupt,
// which the batch UI answers yes, so end_program is called. compute_and_save then reports false,
// yet the file is still written: the specification block, then the closing line for a table that
// was not computed.
TEST(BatchRun, TableIsWrittenWithItsHeaderWhenTheComputationEndsTheProgram)
{
    TTempDir dir;
    auto st = std::make_unique<TState>();
    st->table.nfil = 1;
    st->table.filters[1].n = 3, st->table.filters[1].px = 3, st->table.filters[1].py = 3;
    std::ostringstream out, err;
    TBatchUI ui(out, err);
    const std::string path = dir.file("t.txt");
    const bool completed = compute_and_save(*st, ui, path, [](TState&, TUserInterface& u) {
        u.log_line("* Problemas de convergência em cálculo de raízes");
        if (u.ask_yes_no("Interromper (e terminar o programa)?"))
            u.end_program();
    });
    EXPECT_FALSE(completed);
    std::string expected;
    // Each specification line ends in CR LF in the written file.
    for (const auto& line : specification_block(st->table))
        expected += line + "\r\n";
    EXPECT_EQ(read_bytes(path), expected + "Tabela n\xE3o calculada. Apenas cabe\xE7" "alho escrito\r\n");
    // stdout holds the logged line, then the saving message, then the path the table was saved to,
    // in that order.
    EXPECT_EQ(out.str(), "* Problemas de convergência em cálculo de raízes\n"
                         "Salvando a tabela de filtros...\n"
                         "Tabela salva como " + path + "\n");
}

#ifdef ONDREL_BATCH_EXE

// One run of the program in a working folder of its own.
struct TBatchRun {
    // Stays −1 unless the child exited normally; a child killed by a signal, or a failed fork,
    // leaves −1.
    int status = -1;
    std::string out, err;
};

// With a signal, it is sent once the program's output holds `after`.
struct TSignalAfter {
    // sig 0 means no signal is sent and the run just waits for the child.
    int sig = 0;
    std::string after;
};

// Builds a null-terminated argv with the executable first and forks. The child sends fds 1 and 2
// into the capture files, changes to `folder` and execs; the parent optionally signals it, waits
// for it and reads both capture files.
TBatchRun run_program(const std::filesystem::path& folder, const std::vector<std::string>& args,
                      const TSignalAfter& signal = {})
{
    TTempDir captures;
    const std::string out_path = captures.file("stdout"), err_path = captures.file("stderr");
    std::vector<std::string> argv_text{ONDREL_BATCH_EXE};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    // The char pointers point into argv_text's strings, which stay alive and unchanged until
    // execv.
    std::vector<char*> argv;
    for (auto& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 126 marks a failure to set up the child, 127 a failed exec, so a run that never started
        // shows as one of these statuses.
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(folder.c_str()) != 0)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    TBatchRun run;
    if (pid > 0 && signal.sig != 0) {
        // Polls the captured stdout every 10 ms for at most 6000 tries, about 60 seconds.
        for (int tries = 0; tries < 6000 && read_bytes(out_path).find(signal.after) == std::string::npos; ++tries)
            usleep(10000);
        // Sent after the wait even if `after` never appeared, so a stalled run is still stopped.
        kill(pid, signal.sig);
    }
    int wstatus = 0;
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
        run.status = WEXITSTATUS(wstatus);
    run.out = read_bytes(out_path);
    run.err = read_bytes(err_path);
    return run;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Members are initialised in declaration order, so `dir` exists before `spec` and `table` take
// paths inside it.
struct BatchProgramTest : ::testing::Test {
    TTempDir dir;
    const std::string spec = dir.file("spec.txt");
    const std::string table = dir.file("tabela.txt");

    void SetUp() override
    {
        // One filter of order 3 with Amax 1 and Amin 40, px and py 1, and both fx and fy 1, in the
        // CR LF layout of the specification file.
        write_bytes(spec, "1 filtros\r\n n        Amax/min px/y fx/y\r\n"
                          " 3    1.0000000000    1  1\r\n     40.0000000000    1  1\r\n");
    }
    TBatchRun run(const std::vector<std::string>& args, const TSignalAfter& signal = {})
    {
        return run_program(dir.path(), args, signal);
    }
};

// --help and --version exit 0 and write to stdout. The version line must be three dotted numbers,
// optionally followed by a parenthesised git hash of at least seven hex digits.
TEST_F(BatchProgramTest, HelpAndUsageErrors)
{
    const TBatchRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Uso: ondrel-batch [--config ARQUIVO] [--list N]... ")) << help.out;
    EXPECT_TRUE(contains(help.out, "\"Interromper\"")) << help.out;
    // The project's version, and the commit in a build from a checkout.
    const TBatchRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex(R"(ondrel \d+\.\d+\.\d+( \(git [0-9a-f]{7,}\))?\n)")))
        << version.out;
    // In order: no arguments, one path, three paths, an unknown option, --list with no number,
    // --list with a non-number, and --config given twice. Each one must exit 2 with the usage text
    // on stderr and nothing on stdout.
    const std::vector<std::vector<std::string>> wrong = {
        {}, {spec}, {spec, table, "third"}, {"--bogus", spec, table}, {spec, table, "--list"},
        {"--list", "two", spec, table}, {"--config", "a", "--config", "b", spec, table},
    };
    for (const auto& args : wrong) {
        const TBatchRun r = run(args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_TRUE(contains(r.err, "Uso: ondrel-batch")) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A refused command line never creates the table.
    EXPECT_FALSE(std::filesystem::exists(table));
}

// A missing path and a folder, given as the specification or as --config, each exit 2. stderr
// names the path, then ": ", then the reason.
TEST_F(BatchProgramTest, FileThatCannotBeReadNamesItselfAndTheReason)
{
    struct Case {
        std::vector<std::string> args;
        std::string named;
        std::string reason;
    };
    const std::string missing = dir.file("missing.txt");
    const Case cases[] = {
        {{missing, table}, missing, "não foi possível abrir o arquivo: arquivo ou pasta inexistente"},
        {{dir.path().string(), table}, dir.path().string(), "não foi possível ler o arquivo: é uma pasta"},
        {{"--config", missing, spec, table}, missing, "não foi possível abrir o arquivo: arquivo ou pasta inexistente"},
        {{"--config", dir.path().string(), spec, table}, dir.path().string(), "é uma pasta"},
    };
    for (const Case& c : cases) {
        const TBatchRun r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(contains(r.err, c.named + ": ") && contains(r.err, c.reason)) << r.err;
        EXPECT_FALSE(std::filesystem::exists(table));
    }
}

// The count "0 filtros" is rejected: the reason goes to stdout, and stderr says the specification
// file was refused.
TEST_F(BatchProgramTest, SpecificationWithAnInvalidCountIsAnError)
{
    write_bytes(spec, "0 filtros\r\n");
    const TBatchRun r = run({spec, table});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.out, "Número inválido de filtros\n")) << r.out;
    EXPECT_TRUE(contains(r.err, spec + ": arquivo de especificações recusado")) << r.err;
    EXPECT_FALSE(std::filesystem::exists(table));
}

TEST_F(BatchProgramTest, UnparsableNumberInTheSpecificationIsAnError)
{
    // A non-number where a number is expected: the error names the file and quotes the bad token.
    write_bytes(spec, "1 filtros\r\n header\r\n 3 1.0 x\r\n");
    const TBatchRun r = run({spec, table});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, spec + ": ") && contains(r.err, "\"x\"")) << r.err;
}

// These targets fail only when the table is saved. So stdout shows that saving began, but never
// the saved line.
TEST_F(BatchProgramTest, TargetThatCannotBeWrittenIsAnError)
{
    struct Case {
        std::string target;
        std::string reason;
    };
    std::vector<Case> cases = {
        {dir.file("no/folder/t.txt"), "arquivo ou pasta inexistente"},
        {dir.path().string(), "é uma pasta"},
        {spec + "/t.txt", "parte do caminho não é uma pasta"},
    };
    if (std::filesystem::exists("/dev/full"))  // opened, then every write fails
        cases.push_back({"/dev/full", "não há espaço livre no disco"});
    for (const auto& [target, reason] : cases) {
        const TBatchRun r = run({spec, target});
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_TRUE(contains(r.err, target + ": ") && contains(r.err, reason)) << r.err;
        EXPECT_TRUE(contains(r.out, "Salvando a tabela de filtros...\n")) << r.out;
        EXPECT_FALSE(contains(r.out, "Tabela salva como")) << r.out;
    }
}

TEST_F(BatchProgramTest, ReadOnlyFolderIsAnError)
{
    const std::filesystem::path locked = dir.path() / "locked";
    std::filesystem::create_directory(locked);
    // Read and execute only, so creating a file inside fails unless the process may write
    // anywhere, which access() detects and the test skips.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (access(locked.c_str(), W_OK) == 0)
        GTEST_SKIP() << "running with the right to write anywhere";
    const TBatchRun r = run({spec, (locked / "t.txt").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, "permissão negada")) << r.err;
}

// Without zedaruz.cfg in the working folder the defaults are used, with the start-up messages
// shown. Once default TParams are written there the file is read instead, and a malformed file
// named by --config exits 2 with its path on stderr.
TEST_F(BatchProgramTest, ConfigurationIsReadFromTheWorkingFolderWithTheStartUpMessages)
{
    TBatchRun r = run({spec, table});
    EXPECT_TRUE(r.out.starts_with("Lendo configuração...\n"
                                  "Arquivo de configuração \"zedaruz.cfg\" não encontrado. "
                                  "Configuração normal usada.\n"
                                  "Especificações lidas para 1 filtros\n"
                                  "O cálculo já pode ser feito\n"))
        << r.out;
    write_config(TParams{}, dir.file("zedaruz.cfg"));
    r = run({spec, table});
    EXPECT_TRUE(r.out.starts_with("Lendo configuração...\nConfiguração lida do arquivo zedaruz.cfg\n")) << r.out;
    const std::string other = dir.file("outra.cfg");
    write_bytes(other, "1.0i de 16/03/2019\r\nTRUE\r\nx\r\n");
    r = run({"--config", other, spec, table});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, other + ": ")) << r.err;
}

const std::string data_dir = ONDREL_TEST_DATA_DIR;

TEST_F(BatchProgramTest, ComputedTableIsWrittenAsTheProgramWritesItAndListed)
{
    TParams p;
    // These flags make the program offer to save more files. The batch UI declines each offer,
    // which the file count below checks.
    p.salvarf = p.salvarcte = p.salvarlattice = p.salvarcom = true;
    write_config(p, dir.file("zedaruz.cfg"));
    // --list may repeat; each listed filter is printed after the table is saved.
    const TBatchRun r = run({"--list", "2", "--list", "4", data_dir + "/whole_table_spec.txt", table});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    // The written table must match the stored reference byte for byte.
    EXPECT_EQ(read_bytes(table), read_bytes(data_dir + "/whole_table_zero_freqs.txt"));
    EXPECT_TRUE(contains(r.out, "\nCálculo completo\nSalvando a tabela de filtros...\nTabela salva como " + table +
                                    "\nFiltro no. 2:\nOrdem: 4; Amin: 3E+1; Amax: 5E-1\npx: 0; py: 2\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "Realização em lattice desbalanceada sem acoplamentos:\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "\nFiltro no. 4:\nOrdem: 3; Amin: 1E+1; Amax: 3\n")) << r.out;
    EXPECT_TRUE(r.out.ends_with("--//--\n")) << r.out;
    // Every offer to save was declined: the folder holds only what was there and the table.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    // Three entries: spec.txt from SetUp, zedaruz.cfg and the table. The specification read here
    // lies in the data folder.
    EXPECT_EQ(files, 3u);
}

// The exit status tells a script whether the table can be trusted. The filter of
// order 15 is a Butterworth filter whose ladder fails its self-check in
// extended and is synthesised again wider, alone; the order-1 filter has no lattice; Cauer 25
// at 3/20 dB misses its response at the extremes even at 320 digits, which
// counts as an imprecise network does. (A network that fails at every width is
// summed as the outcome tests show.)
TEST_F(BatchProgramTest, ExitStatusTellsWhatTheTableHolds)
{
    // Fragments joined into specifications: a leading "1 " or "2 " before `head` gives the filter
    // count, and each filter adds its two CR LF lines.
    const std::string head = "filtros\r\n n        Amax/min px/y fx/y\r\n";
    const std::string third = " 3 1 1 -1\r\n 40 1 -1\r\n";
    const std::string butterworth = "15 1 15\r\n 40 15\r\n";
    const std::string first = " 1 1 1\r\n 40 1\r\n";
    const std::string stuck = " 4 0.5 0 1 -1\r\n 30 2 1\r\n";  // the optimisation gives up
    const std::string alternating = " 1 -1 1 -1 1 -1 1 -1 1 -1 1 -1";
    const std::string cauer25 = "25 3 1" + alternating + "\r\n 20 1" + alternating + "\r\n";
    struct Case {
        const char* name;
        std::string spec;
        std::vector<std::string> options;
        int status;
        std::string summary;  // the line before the closing one, when any
    };
    const Case cases[] = {
        {"sound", "1 " + head + third, {}, 0, ""},
        {"interrupted", "1 " + head + stuck, {}, 1, ""},
        {"list out of range", "1 " + head + third, {"--list", "2"}, 2, ""},
        {"list zero", "1 " + head + third, {"--list", "0"}, 2, ""},
        {"synthesised wider", "2 " + head + third + butterworth, {}, 0, ""},
        {"not realised", "2 " + head + first + third, {}, 4,
         "* Resumo: rede não realizada em 1 filtro: 1\n"},
        // Once kept with its response inexact at 320 digits; its poles now settle at 160.
        {"computed at the predicted width", "2 " + head + first + cauer25, {}, 4,
         "* Resumo: rede não realizada em 1 filtro: 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(table);
        write_bytes(spec, c.spec);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {spec, table});
        const TBatchRun r = run(args);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        // All status-2 cases here are --list with a number the one-filter table lacks, so
        // options[1] exists. Such a run fails before computing and writes no table.
        if (c.status == 2) {
            EXPECT_TRUE(contains(r.err, "--list " + c.options[1] + ": Número inexistente (a tabela tem 1 filtro)"))
                << r.err;
            EXPECT_FALSE(contains(r.out, "Filtro no. 1")) << r.out;  // nothing computed
            EXPECT_FALSE(std::filesystem::exists(table));
            continue;
        }
        EXPECT_EQ(r.err, "");
        const std::string closing = c.status == 1 ? "Cálculo interrompido" : "Cálculo completo";
        // The summary line, when there is one, must come right before the closing line, and saving
        // must follow.
        EXPECT_TRUE(contains(r.out, "\n" + c.summary + closing + "\nSalvando a tabela de filtros...\n")) << r.out;
        EXPECT_TRUE(std::filesystem::exists(table));
    }
}

// computed_table_status looks only at filters 1 to nfil, so an outcome on filter 3 of a two-filter
// table counts as computed. In these cases an inexact flag gives batch_inexact even when a network
// is also unrealised.
TEST(BatchStatus, WorstOutcomeOfTheTable)
{
    struct Case {
        const char* name;
        TFilterOutcome outcome;
        int filter;
        TBatchStatus status;
    };
    const Case cases[] = {
        {"sound", {}, 1, batch_computed},
        {"ladder inexact", {.ladder_inexact = true}, 2, batch_inexact},
        {"lattice inexact", {.lattice_inexact = true}, 1, batch_inexact},
        {"ladder not realised", {.ladder_unrealised = true}, 2, batch_unrealised},
        {"lattice not realised", {.lattice_unrealised = true}, 1, batch_unrealised},
        {"both", {.ladder_inexact = true, .lattice_unrealised = true}, 2, batch_inexact},
        {"response inexact", {.response_inexact = true}, 1, batch_inexact},
        {"response inexact, lattice not realised", {.lattice_unrealised = true, .response_inexact = true}, 2,
         batch_inexact},
        {"beyond the table", {.ladder_inexact = true}, 3, batch_computed},
    };
    for (const Case& c : cases) {
        // A fresh table for each case keeps one case's outcome out of the next.
        auto table = std::make_unique<TFilterTable>();
        table->nfil = 2;
        table->filters[c.filter].outcome = c.outcome;
        EXPECT_EQ(computed_table_status(*table), c.status) << c.name;
    }
}

TEST_F(BatchProgramTest, ConfigurationOutsideItsRangeIsRefusedBeforeComputing)
{
    TParams params;
    // Beyond the allowed range of greater than 0 up to 1E-2, so the configuration is refused:
    // status 2, the limits and the value quoted on stderr, no filter listed and no table written.
    params.toln = 10;
    write_config(params, dir.file("zedaruz.cfg"));
    const TBatchRun r = run({spec, table});
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_TRUE(contains(r.err, "zedaruz.cfg: \"Dispersão máxima para polinômios\" (toln) deve ser maior que 0 "
                                "e até 1E-2, não 1E+1\n"))
        << r.err;
    EXPECT_FALSE(contains(r.out, "Filtro no. 1")) << r.out;
    EXPECT_FALSE(std::filesystem::exists(table));
}

TEST_F(BatchProgramTest, InterruptedComputationWritesTheHeaderAndExitsWithOne)
{
    // A stopband extreme of the sign no optimum has: the optimisation stalls at
    // every width, and the widest asks whether to stop, which the program
    // answers "Sim".
    write_bytes(spec, "1 filtros\r\n n        Amax/min px/y fx/y\r\n"
                      " 4    0.5000000000    0  1 -1\r\n     30.0000000000    2  1\r\n");
    const TBatchRun r = run({"--list", "1", spec, table});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(contains(r.out, "\nProblemas de convergência na otimização\nCálculo interrompido\n")) << r.out;
    EXPECT_TRUE(r.out.ends_with("Tabela salva como " + table + "\nFiltro no. 1:\nOrdem: 4; Amin: 3E+1; Amax: 5E-1\n"
                                "px: 0; py: 2\n* Tabela não calculada\n"))
        << r.out;
    // The written table is the specification's bytes followed by the not-computed line.
    EXPECT_EQ(read_bytes(table), read_bytes(spec) + "Tabela n\xE3o calculada. Apenas cabe\xE7" "alho escrito\r\n");
}

// SIGINT or SIGTERM in the middle of a table stops it as "Parar" does: the
// table written with its specifications only, status 1, no temporary file left.
TEST_F(BatchProgramTest, SignalStopsTheComputationAtTheNextSafePoint)
{
    // Twelve filters of order 40, so that filter 12 has not been reached when the signal arrives.
    std::string text = "12 filtros\r\n n        Amax/min px/y fx/y\r\n";
    for (int i = 1; i <= 12; ++i)
        text += "40 1 40\r\n 80 40\r\n";
    write_bytes(spec, text);
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        std::filesystem::remove(table);
        // The signal is sent once stdout shows the second filter's heading.
        const TBatchRun r = run({spec, table}, {sig, "Filtro no. 2\n"});
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_TRUE(contains(r.out, "Cálculo interrompido\nSalvando a tabela de filtros...\n")) << r.out;
        EXPECT_FALSE(contains(r.out, "Filtro no. 12\n")) << r.out;
        EXPECT_TRUE(read_bytes(table).ends_with("Tabela n\xE3o calculada. Apenas cabe\xE7" "alho escrito\r\n"));
        // Every entry left in the working folder is checked for ".tmp-" in its name.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_FALSE(contains(entry.path().filename().string(), ".tmp-")) << entry.path();
    }
}

#endif

}  // namespace
