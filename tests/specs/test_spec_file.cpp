#include <gtest/gtest.h>

#include <string>

#include "model/state.h"
#include "model/text_file.h"
#include "specs/spec_file.h"
#include "specs/spec_window.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace {

struct SpecFileTest : ::testing::Test {
    TState st;
    TScriptedUI ui;
    TSpecWindow w{st, ui};
    TTempDir dir;

    void verified_table(int count)
    {
        w.NEnfil = count;
        w.Button1Click();
        w.BterminarClick();
    }
    void read(const std::string& path) { read_specifications(st, ui, path, &w); }
};

}  // namespace

TEST_F(SpecFileTest, OneFilterByteForByte)
{
    st.table.nfil = 1;
    TFilter& f = st.table.filters[1];
    f.n = 5, f.Amax = 1, f.px = 1, f.Amin = 40, f.py = 1;
    f.fx[1] = 1, f.fx[2] = -1, f.fy[1] = 1, f.fy[2] = -1;
    const std::string path = dir.file("one.txt");
    ui.save_file(path, TSaveFilter::any);
    Salvar1Click(st, ui);
    EXPECT_EQ(read_bytes(path), crlf_lines({"1 filtros", " n        Amax/min px/y fx/y",
                                            " 5    1.0000000000    1  1 -1",
                                            "     40.0000000000    1  1 -1"}));
    EXPECT_EQ(ui.log.back(), "Especificações salvas no arquivo " + path);
}

TEST_F(SpecFileTest, RoundTripIsByteForByte)
{
    verified_table(8);
    st.table.filters[6].fx[2] = 0.5L;
    st.table.filters[7].fy[1] = 0;
    st.table.filters[3].Amax = 0.0123456789L;
    const std::string first = dir.file("a.txt");
    const std::string second = dir.file("b.txt");
    write_specifications(st.table, first);

    TState other;
    TScriptedUI other_ui;
    read_specifications(other, other_ui, first, nullptr);
    EXPECT_EQ(other.table.nfil, 8);
    EXPECT_EQ(other.table.filters[6].fx[2], 0.5L);
    EXPECT_EQ(other.table.filters[6].px, 0);
    EXPECT_EQ(other.table.filters[8].py, 2);
    EXPECT_NEAR(static_cast<double>(other.table.filters[3].epsilon), 0.0533549, 1e-6);
    EXPECT_EQ(other.table.filters[8].X.degree, 8);
    write_specifications(other.table, second);
    EXPECT_EQ(read_bytes(first), read_bytes(second));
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
    EXPECT_EQ(w.NEnfil, 2);
    EXPECT_EQ(w.NEfil, 1);
    EXPECT_EQ(w.NEn, 5);
    EXPECT_TRUE(w.enabled.Bterminar);
}

TEST_F(SpecFileTest, InvalidCountEmptiesTheTable)
{
    verified_table(3);
    for (const char* count : {"0 filtros\r\n", "101 filtros\r\n"}) {
        const std::string path = dir.file("count.txt");
        write_bytes(path, count);
        read(path);
        EXPECT_EQ(ui.log.back(), "Número inválido de filtros");
        EXPECT_EQ(st.table.nfil, 0);
        EXPECT_FALSE(st.table.computed);
    }
}

TEST_F(SpecFileTest, SavingWritesTheStoredValuesNotTheTypedOnes)
{
    verified_table(2);
    w.NEn = 9;  // typed, not stored
    const std::string path = dir.file("typed.txt");
    ui.save_file(path);
    Salvar1Click(st, ui);
    EXPECT_NE(read_bytes(path).find("\r\n 1 "), std::string::npos);
    EXPECT_EQ(read_bytes(path).find("\r\n 9 "), std::string::npos);

    ui.save_file(std::nullopt);  // cancelled: nothing logged
    const auto lines = ui.log.size();
    Salvar1Click(st, ui);
    EXPECT_EQ(ui.log.size(), lines);
}

// Hostile files: an I/O error with the file's name, the filters read completely
// before it kept, nothing written past the arrays (the sanitizer build checks).
TEST_F(SpecFileTest, HostileFilesNeverReachPastTheArrays)
{
    struct Case {
        const char* name;
        std::string bytes;
        int nfil_after;
    };
    const Case cases[] = {
        {"truncated", "2 filtros\r\nh\r\n 5 1 1 1 -1\r\n 40 1 1 -1\r\n 4 1 0 -1", 1},
        {"garbage", "1 filtros\r\nh\r\n\x01\xff\xfe garbage\r\n", 0},
        {"order too high", "1 filtros\r\nh\r\n 99 1 1\r\n", 0},
        {"huge order", "1 filtros\r\nh\r\n 2147483647 1 1\r\n", 0},
        {"negative order", "1 filtros\r\nh\r\n -5 1 1\r\n", 0},
        {"negative px", "1 filtros\r\nh\r\n 40 1 -100 1\r\n", 0},
        {"px above n", "1 filtros\r\nh\r\n 3 1 41 1\r\n", 0},
        {"negative py", "2 filtros\r\nh\r\n 3 1 1 1\r\n 40 1 1\r\n 3 1 1 1\r\n 40 -7 1\r\n", 1},
        {"overflowing count", "99999999999999999999 filtros\r\n", -1},
        {"empty", "", -1},
        {"bad real", "1 filtros\r\nh\r\n 3 1,5 1 1\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        st.table.nfil = 7;
        const std::string path = dir.file("hostile.txt");
        write_bytes(path, c.bytes);
        try {
            read(path);
            ADD_FAILURE() << "no error";
        } catch (const TIoError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        EXPECT_EQ(st.table.nfil, c.nfil_after < 0 ? 7 : c.nfil_after);
        EXPECT_FALSE(st.table.computed);
    }
    EXPECT_THROW(read(dir.file("missing.txt")), TIoError);
}
