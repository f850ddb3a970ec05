/*
 * Tests the reading and writing of specification files through the spec window. Salvar1Click
 * writes the stored table through the scripted save dialog, and read_specifications replaces the
 * table only when every filter in the file passes the verification's rules. The fixture's read
 * does what the menu command does: it refreshes the window with show_read_table only after a
 * replacement. Two kinds of failure are checked separately. A file that cannot be parsed throws
 * TIoError naming the file and the line. A file that parses but breaks a rule returns false and
 * logs each broken rule before the refusal. In both cases the table keeps what it held before.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/state.h"
#include "model/text_file.h"
#include "specs/spec_file.h"
#include "specs/spec_window.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace {

// Always the last log line of a refused file, after the message for each broken rule or for an
// invalid count.
const std::string refused = "Arquivo de especificações recusado; a tabela ficou como estava";

struct SpecFileTest : ::testing::Test {
    TState st;
    TScriptedUI ui;
    // The window is bound to the fixture's state and log, so its clicks change st and write to ui.
    TSpecWindow w{st, ui};
    TTempDir dir;

    // Builds a table of count default filters and verifies it; filter k gets order k (filters[1].n
    // is 1, filters[2].n is 2), which the refusal tests check to see that the table was not
    // replaced.
    void verified_table(int count)
    {
        w.NEnfil = count;
        w.Button1Click();
        w.BterminarClick();
    }
    // As the command "Ler especificações" does.
    bool read(const std::string& path)
    {
        // On failure the window is not refreshed, so it keeps what it showed before.
        const bool replaced = read_specifications(st, ui, path);
        if (replaced)
            w.show_read_table();
        return replaced;
    }
};

}  // namespace

TEST_F(SpecFileTest, OneFilterByteForByte)
{
    st.table.nfil = 1;
    TFilter& f = st.table.filters[1];
    // With n = 5 and px = py = 1 there are two extremes per band, the alternating 1 and −1 written
    // after px and after py.
    f.n = 5, f.Amax = 1, f.px = 1, f.Amin = 40, f.py = 1;
    f.fx[1] = 1, f.fx[2] = -1, f.fy[1] = 1, f.fy[2] = -1;
    const std::string path = dir.file("one.txt");
    ui.save_file(path, TSaveFilter::any);
    Salvar1Click(st, ui);
    // The file is a count line and a header, then two lines per filter: n, Amax to ten decimals,
    // px and the passband extremes; then Amin, py and the stopband extremes. Every line ends in CR
    // LF.
    EXPECT_EQ(read_bytes(path), crlf_lines({"1 filtros", " n        Amax/min px/y fx/y",
                                            " 5    1.0000000000    1  1 -1",
                                            "     40.0000000000    1  1 -1"}));
    EXPECT_EQ(ui.log.back(), "Especificações salvas no arquivo " + path);
}

TEST_F(SpecFileTest, RoundTripIsByteForByte)
{
    verified_table(8);
    // Edits in three filters check that a changed extreme, a zeroed one and a many-digit fraction
    // all survive the text format.
    st.table.filters[6].fx[2] = 0.5L;
    st.table.filters[7].fy[1] = 0;
    st.table.filters[3].Amax = 0.0123456789L;
    const std::string first = dir.file("a.txt");
    const std::string second = dir.file("b.txt");
    write_specifications(st.table, first);

    TState other;
    TScriptedUI other_ui;
    EXPECT_TRUE(read_specifications(other, other_ui, first));
    EXPECT_EQ(other.table.nfil, 8);
    EXPECT_EQ(other.table.filters[6].fx[2], 0.5L);
    // px and py come from the file: under the defaults n = 6 was saved with px = 0 and n = 8 with
    // py = 2.
    EXPECT_EQ(other.table.filters[6].px, 0);
    EXPECT_EQ(other.table.filters[8].py, 2);
    // The read derives epsilon from Amax: sqrt(10^(0.0123456789/10) − 1) = sqrt(0.0028467) ≈
    // 0.0533549.
    EXPECT_NEAR(static_cast<double>(other.table.filters[3].epsilon), 0.0533549, 1e-6);
    EXPECT_EQ(other.table.filters[8].X.degree, 8);
    write_specifications(other.table, second);
    // Writing what was read gives the same bytes, so every printed value survives the round trip.
    EXPECT_EQ(read_bytes(first), read_bytes(second));
    // A successful read logs the count and the ready message and marks the specification ready,
    // with no separate verification click.
    EXPECT_EQ(other_ui.log, (std::vector<std::string>{"Especificações lidas para 8 filtros",
                                                      "O cálculo já pode ser feito"}));
    EXPECT_TRUE(other.menu.specification_ready);
}

TEST_F(SpecFileTest, ReadsNumbersNotColumns)
{
    const std::string path = dir.file("hand.txt");
    // All numbers of a filter on line A: what follows the passband extremes is skipped.
    write_bytes(path, "2 anything\n header\n5 1 1 1 -1 99 99\n40 1 1 -1\n"
                      "  4\t0.5 0 -1 1 -1\n\n 30E0 2 1\n");
    // Set here so the test can see that a replacement clears the computed flag.
    st.table.computed = true;
    read(path);
    EXPECT_EQ(st.table.nfil, 2);
    const TFilter& f2 = st.table.filters[2];
    EXPECT_EQ(f2.n, 4);
    EXPECT_EQ(f2.Amax, 0.5L);
    EXPECT_EQ(f2.fx[2], 1);
    EXPECT_EQ(f2.Amin, 30);
    EXPECT_EQ(f2.py, 2);
    EXPECT_EQ(f2.fy[1], 1);
    EXPECT_FALSE(st.table.computed);
    // show_read_table puts the window on filter 1 of the new table (n = 5), shows the count of 2
    // and enables the verification button.
    EXPECT_EQ(w.NEnfil, 2);
    EXPECT_EQ(w.NEfil, 1);
    EXPECT_EQ(w.NEn, 5);
    EXPECT_TRUE(w.enabled.Bterminar);
}

TEST_F(SpecFileTest, InvalidCountLeavesTheTableAsItWas)
{
    verified_table(3);
    st.table.computed = true;
    // Counts outside 1 to 100 are refused before any filter is read, so a file holding only a
    // count line gives no end-of-file error.
    for (const char* count : {"0 filtros\r\n", "101 filtros\r\n", "-1 filtros\r\n"}) {
        const std::string path = dir.file("count.txt");
        write_bytes(path, count);
        ui.log.clear();
        EXPECT_FALSE(read(path));
        // An invalid count returns false and logs two lines; it throws no TIoError.
        EXPECT_EQ(ui.log, (std::vector<std::string>{"Número inválido de filtros", refused}));
        EXPECT_EQ(st.table.nfil, 3);
        // A refused read leaves computed true, unlike a replacement.
        EXPECT_TRUE(st.table.computed);
    }
}

TEST_F(SpecFileTest, SavingWritesTheStoredValuesNotTheTypedOnes)
{
    verified_table(2);
    // The typed n of 9 lives only in the window field; Salvar1Click writes the table, where filter
    // 1 still has n = 1.
    w.NEn = 9;  // typed, not stored
    const std::string path = dir.file("typed.txt");
    ui.save_file(path);
    Salvar1Click(st, ui);
    EXPECT_NE(read_bytes(path).find("\r\n 1 "), std::string::npos);
    EXPECT_EQ(read_bytes(path).find("\r\n 9 "), std::string::npos);

    // A cancelled dialog writes nothing and adds no log line.
    ui.save_file(std::nullopt);  // cancelled: nothing logged
    const auto lines = ui.log.size();
    Salvar1Click(st, ui);
    EXPECT_EQ(ui.log.size(), lines);
}

// A file that cannot be read: an I/O error that names the file, and the table
// as it was, whatever was read before the fault.
TEST_F(SpecFileTest, UnreadableFileLeavesTheTableAsItWas)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"truncated", "2 filtros\r\nh\r\n 5 1 1 1 -1\r\n 40 1 1 -1\r\n 4 1 0 -1", "fim inesperado do arquivo na linha 5"},
        {"garbage", "1 filtros\r\nh\r\n\x01\xff\xfe garbage\r\n", "número inválido \"\x01ÿþ\" na linha 3"},
        {"overflowing count", "99999999999999999999 filtros\r\n", "número inválido \"99999999999999999999\" na linha 1"},
        {"empty", "", "fim inesperado do arquivo na linha 1"},
        {"bad real", "1 filtros\r\nh\r\n 3 1,5 1 1\r\n", "número inválido \"1,5\" na linha 3"},
        {"real beyond the arithmetic", "1 filtros\r\nh\r\n 3 1E5000 1 1\r\n", "número inválido \"1E5000\" na linha 3"},
    };
    // Seven verified filters with filters[1].n = 1; after each failure both must still hold,
    // however far the read got.
    verified_table(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("hostile.txt");
        write_bytes(path, c.bytes);
        try {
            read(path);
            ADD_FAILURE() << "no error";
        } catch (const TIoError& e) {
            EXPECT_EQ(std::string(e.what()), path + ": " + c.reason);
        }
        EXPECT_EQ(st.table.nfil, 7);
        EXPECT_EQ(st.table.filters[1].n, 1);
    }
    // A missing file and a folder also throw rather than log.
    EXPECT_THROW(read(dir.file("missing.txt")), TIoError);
    EXPECT_THROW(read(dir.path().string()), TIoError);  // a folder
}

// The rules of "Verificar…", at the door: every rule a filter breaks is logged
// with the verification's message, then the whole file is refused and the table
// stays as it was. Orders and zero counts out of range are read without reaching
// past the arrays (the sanitizer build checks), and the filters after them are
// still checked.
TEST_F(SpecFileTest, FilterThatBreaksARuleRefusesTheFile)
{
    // Each case puts its own count in front; the header line after it is skipped like any header.
    const std::string head = "filtros\r\n n        Amax/min px/y fx/y\r\n";
    const std::string good = " 3 1 1 -1\r\n 40 1 -1\r\n";
    const auto order = [](int i) { return "Ordem inválida para o filtro #" + std::to_string(i); };
    const auto px = [](int i) {
        return "Número inválido de zeros de atenuação em zero (px) para o filtro #" + std::to_string(i);
    };
    const auto py = [](int i) {
        return "Número inválido de zeros de transmissão no infinito (py) para o filtro #" + std::to_string(i);
    };
    const auto amax = [](int i) {
        return "Atenuação máxima na banda passante (Amax) inválida para o filtro #" + std::to_string(i) +
               ": deve ser positiva";
    };
    const auto amin = [](int i) {
        return "Atenuação mínima na banda de rejeição (Amin) inválida para o filtro #" + std::to_string(i) +
               ": deve ser maior que Amax";
    };
    const auto extreme = [](int i) {
        return "Extremo fora do alcance do cálculo para o filtro #" + std::to_string(i) +
               ": deve ser 0 ou ter módulo de 1E-20 a 1E+2";
    };
    struct Case {
        const char* name;
        std::string filters;  // after the count and the head line
        std::vector<std::string> messages;
    };
    // Messages follow the order of the filters. Within one filter the checks run order, px, py,
    // Amax, Amin, as the negative-order and every-filter cases show. A negative order also fails
    // both the px and the py checks.
    const Case cases[] = {
        {"wrong parity of px", "2 " + head + good + " 5 1 0 1 -1\r\n 40 1 1 -1\r\n", {px(2)}},
        {"wrong parity of py", "1 " + head + " 4 1 0 1 -1\r\n 40 1 1\r\n", {py(1)}},
        {"order too high", "2 " + head + " 41 1 1 1\r\n 40 41\r\n" + good, {order(1)}},
        {"huge order", "1 " + head + " 2147483647 1 1\r\n 40 1\r\n", {order(1)}},
        {"most negative order", "1 " + head + " -2147483648 1 1\r\n 40 1\r\n", {order(1), px(1), py(1)}},
        {"negative order", "1 " + head + " -5 1 1\r\n 40 1\r\n", {order(1), px(1), py(1)}},
        {"negative px", "1 " + head + " 40 1 -100 1\r\n 40 40\r\n", {px(1)}},
        {"px above n", "1 " + head + " 3 1 41 1\r\n 40 1 -1\r\n", {px(1)}},
        {"negative py, then a sound filter", "2 " + head + " 3 1 1 1\r\n 40 -7 1\r\n" + good, {py(1)}},
        {"Amax zero", "1 " + head + " 3 0 1 -1\r\n 40 1 -1\r\n", {amax(1)}},
        {"Amax negative", "1 " + head + " 3 -1 1 -1\r\n 40 1 -1\r\n", {amax(1)}},
        {"Amin equal to Amax", "1 " + head + " 3 20 1 -1\r\n 20 1 -1\r\n", {amin(1)}},
        {"Amin below Amax", "1 " + head + " 3 20 1 -1\r\n 10 1 -1\r\n", {amin(1)}},
        {"Amin beyond the arithmetic", "1 " + head + " 3 1 1 -1\r\n 1E6 1 -1\r\n",
         {"Atenuações fora do alcance do cálculo para o filtro #1"}},
        {"Amax too small for its epsilon", "1 " + head + " 3 1E-30 1 -1\r\n 40 1 -1\r\n",
         {"Atenuações fora do alcance do cálculo para o filtro #1"}},
        {"extreme beyond reach", "2 " + head + good + " 5 1 1 1E300 -1\r\n 40 1 1 -1\r\n", {extreme(2)}},
        {"passband extreme above 100", "1 " + head + " 5 1 1 1 -200\r\n 40 1 1 -1\r\n", {extreme(1)}},
        {"stopband extreme too small", "1 " + head + " 5 1 1 1 -1\r\n 40 1 1E-300 -1\r\n", {extreme(1)}},
        {"every filter reported", "3 " + head + " 4 1 1 1\r\n 40 2 1\r\n" + good + " 3 0 1 -1\r\n 0 2\r\n",
         {px(1), py(3), amax(3), amin(3)}},
    };
    // filters[2].n = 2 in this table is the sign that no refused file replaced it.
    verified_table(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("rules.txt");
        write_bytes(path, c.filters);
        ui.log.clear();
        EXPECT_FALSE(read(path));
        std::vector<std::string> expected = c.messages;
        expected.push_back(refused);
        EXPECT_EQ(ui.log, expected);
        EXPECT_EQ(st.table.nfil, 7);
        EXPECT_EQ(st.table.filters[2].n, 2);
    }
}
