/*
 * Tests the writer of the whole filter table: framed text sections for polynomials, roots, zero
 * frequencies, ladder and lattice networks, and the save command that puts a specification block
 * and those sections in a file. The fixture's TTableWriter hands each line to a vector, so tests
 * compare exact lines, while helpers fill filters by hand instead of computing them. Two parsers
 * cut the captured text into sections at their top rules and lines into cells at vertical bars, so
 * shape tests check widths, row counts and separators apart from values. Save tests go through
 * Salvar2Click with a scripted UI and a temporary folder, comparing bytes in Windows-1252 with
 * CRLF endings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/state.h"
#include "model/text_file.h"
#include "model/text_forms.h"
#include "specs/spec_file.h"
#include "support/make_poly.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "synthesis/filter_cases.h"
#include "synthesis/listings.h"
#include "table/whole_table.h"

namespace {

using TLines = std::vector<std::string>;

// Fills roots from index 1 in the order given; entries past the list keep whatever they held,
// which tests use to check that writers stop at a count.
void set_roots(TOrderArray& re, TOrderArray& im, std::initializer_list<std::pair<extended, extended>> roots)
{
    int r = 1;
    for (const auto& [x, y] : roots) {
        re[r] = x;
        im[r] = y;
        ++r;
    }
}

// Appends elements from index 1, so count ends as the last filled index and element 0 is never
// set.
TLatticeNet net(std::initializer_list<std::pair<std::string, TComplexValue>> elements)
{
    TLatticeNet block;
    for (const auto& [name, value] : elements) {
        ++block.count;
        block.elements[block.count] = lattice_element(name, value);
    }
    return block;
}

// Imaginary part of the order-3 Butterworth poles, −1/2 ± j√3/2.
const extended half_sqrt3 = std::sqrt(3.0L) / 2;

// Order 3 Butterworth: E(s) = s³ + 2s² + 2s + 1, no finite zero, the ladder L–C–L of
// 1, 2, 1 and the lattices of that filter.
void butterworth3(TFilter& f)
{
    f.n = 3, f.px = 3, f.py = 3, f.Amax = 3, f.Amin = 3;
    // make_poly lists coefficients from a0 up: {1, 2, 2, 1} is 1 + 2s + 2s² + s³, written as a0 to
    // a3 in the E(s) section.
    f.E = make_poly({1, 2, 2, 1});
    f.F = make_poly({0, 0, 0, 1});
    // No constant is passed, and the P(s) section writes this filter's constant as 1.00000.
    f.P = make_poly({1});
    // Poles by descending imaginary part, the real one in the middle, as the roots rows expect.
    set_roots(f.pole_re, f.pole_im, {{-0.5L, half_sqrt3}, {-1, 0}, {-0.5L, -half_sqrt3}});
    f.Rg = 1, f.Rl = 1;
    // Odd positions hold inductances and even ones capacitances; the ladder table writes them on
    // the first and second line of a row.
    f.lad_l[1] = 1, f.lad_c[2] = 2, f.lad_l[3] = 1;
    f.lat_a = net({{"L1", {1, 0}}, {"R1", {1, 0}}});
    f.lat_b = net({{"L1", {1, 0}}, {"R1", {1, 0}}, {"C2", {1, 0}}, {"G2", {0, 0}}});
    // The coupled network pairs each element with an M-prefixed entry and the uncoupled one with
    // an M-suffixed entry, matching the heads L/ML and L/LM of the two unbalanced sections.
    f.lat_com = net({{"L1", {1, 0}}, {"ML1", {0, 0}}, {"R1", {1, 0}}, {"MR1", {0, 0}}, {"C2", {2, 0}}, {"G2", {0, 0}}});
    f.lat_sem = net({{"L1", {1, 0}}, {"LM1", {0, 0}}, {"R1", {1, 0}}, {"RM1", {0, 0}}, {"C2", {2, 0}}, {"G2", {0, 0}}});
}

// Order 4 Butterworth arms: the conjugate poles split between the arms, so the last
// conductances are ∓j.
void butterworth4_lattices(TFilter& f)
{
    // The order-4 Butterworth values 2 sin(π/8) and 2 sin(3π/8).
    const extended l1 = 0.765366864730179543L, c2 = 1.84775906502257351L;
    // The arms differ only in the sign of G2's imaginary part; the conventional lattice writes it
    // as 1.00000 under Za and −1.00000 under Zb.
    f.lat_a = net({{"L1", {l1, 0}}, {"R1", {1, 0}}, {"C2", {c2, 0}}, {"G2", {0, -1}}});
    f.lat_b = net({{"L1", {l1, 0}}, {"R1", {1, 0}}, {"C2", {c2, 0}}, {"G2", {0, 1}}});
    f.lat_com = net({{"L1", {l1, 0}}, {"ML1", {0, 0}}, {"R1", {1, 0}}, {"MR1", {0, 0}},
                     {"C2", {c2, 0}}, {"MC2", {0, 0}}, {"G2", {0, 0}}, {"MG2", {0, 1}}});
    f.lat_sem = net({{"L1", {l1, 0}}, {"LM1", {0, 0}}, {"R1", {1, 0}}, {"RM1", {0, 0}},
                     {"C2", {c2, 0}}, {"CM2", {0, 0}}, {"G2", {0, 1}}, {"GM2", {0, -1}}});
}

// Every line the writer emits lands in lines; each test sets table_columns, the largest order its
// sections are sized for.
struct WholeTableTest : ::testing::Test {
    TState st;
    TLines lines;
    TTableWriter w{st.table, st.params, [this](const std::string& line) { lines.push_back(line); }};

    TFilter& add_filter(int n)
    {
        // nfil is raised before indexing, so filters are numbered from 1 and the returned
        // reference is the new last filter.
        TFilter& f = st.table.filters[++st.table.nfil];
        f.n = n;
        return f;
    }

    // A small table with every kind of row: an odd filter without finite zeros, an
    // even one with a pair of zeros, an odd one with two pairs.
    void mixed_table()
    {
        butterworth3(add_filter(3));
        TFilter& f4 = add_filter(4);
        f4.E = make_poly({0.5L, 1.2L, 1.9L, 1.4L, 1});
        f4.F = make_poly({0.1L, 0, 1.1L, 0, 1}, -1);
        f4.P = make_poly({4, 0, 1}, 0.05L);
        set_roots(f4.pole_re, f4.pole_im, {{-0.2L, 1.1L}, {-0.5L, 0.4L}, {-0.5L, -0.4L}, {-0.2L, -1.1L}});
        set_roots(f4.zero_re, f4.zero_im, {{0, 2}, {0, -2}});
        f4.Rg = 1, f4.Rl = 0.5L;
        f4.lad_l[1] = 0.9L, f4.lad_c[2] = 1.3L, f4.lad_l[3] = 1.5L, f4.lad_c[3] = 0.2L, f4.lad_c[4] = 0.8L;
        butterworth4_lattices(f4);
        TFilter& f5 = add_filter(5);
        f5.E = make_poly({0.3L, 1.1L, 2.2L, 2.4L, 1.8L, 1});
        f5.P = make_poly({9, 0, 4, 0, 0.2L}, 0.01L);
        set_roots(f5.pole_re, f5.pole_im,
                  {{-0.1L, 1.05L}, {-0.3L, 0.7L}, {-0.4L, 0}, {-0.3L, -0.7L}, {-0.1L, -1.05L}});
        set_roots(f5.zero_re, f5.zero_im, {{1E-15L, 2.5L}, {-1E-15L, 1.5L}, {0, -1.5L}, {0, -2.5L}});
        f5.Rg = 1, f5.Rl = 1;
        for (int k = 1; k <= 5; ++k)
            (k % 2 ? f5.lad_l : f5.lad_c)[k] = 0.5L + k / 10.0L;
        f5.lat_com = net({{"L1", {0.6L, 0}}, {"ML1", {0.25L, 0}}, {"R1", {1, 0}}, {"MR1", {0, 0}},
                          {"C2", {1.6L, 0}}, {"MC2", {-0.125L, 0}}, {"G2", {0, 0}}, {"MG2", {0, 0}},
                          {"L3", {2, 0}}, {"ML3", {0.5L, 0}}});
        // Without this flag the save command writes only the header and no sections.
        st.table.computed = true;
    }

    // The index of the title line of a section: the title, then blanks or nothing.
    std::size_t title_line(const std::string& title) const
    {
        // A plain prefix test would take "Lattice d. t." inside "Lattice d. t. desb. c/acopl.";
        // after the head only spaces may come before the closing bar, so there the 'd' fails the
        // match.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const std::string head = "|" + title;
            // For a title that fills or overflows the box, the first non-space after the head is
            // the closing bar itself at size − 1, so it still matches.
            if (line.rfind(head, 0) == 0 && line.find_first_not_of(' ', head.size()) == line.size() - 1 &&
                line.back() == '|')
                return i;
        }
        // The failure is recorded and the test goes on; lines.size() is the not-found result.
        ADD_FAILURE() << "no section \"" << title << "\"";
        return lines.size();
    }
};

std::size_t length(const std::string& s)
{
    // Counts UTF-8 characters rather than bytes, since accented titles such as Polinômios take two
    // bytes for ô.
    return utf8_length(s);
}

// Splits a line at its vertical lines: the texts of its cells.
TLines cells(const std::string& line)
{
    // Starts after the opening bar and takes the text between consecutive bars; for "| n|  a0|"
    // the bars at 3 and 8 give " n" and "  a0", and nothing follows the last bar.
    TLines out;
    std::size_t start = 1;
    for (std::size_t bar = line.find('|', 1); bar != std::string::npos; bar = line.find('|', start)) {
        out.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    return out;
}

// A top rule: corners and horizontal lines only.
bool top_rule(const std::string& line)
{
    // find_first_not_of must land on the closing '+', so a rule with column junctions such as
    // "+--+---+" fails; only the unbroken rule above a title counts.
    return line.size() >= 2 && line.front() == '+' && line.back() == '+' &&
           line.find_first_not_of('-', 1) == line.size() - 1;
}

// The document's sections from their top rules on; the title of each is its
// second line without the frame and the padding.
struct TSection {
    std::string title;
    TLines lines;
};

std::vector<TSection> split_sections(const TLines& lines)
{
    // Lines before the first top rule are dropped.
    std::vector<TSection> sections;
    for (const auto& line : lines) {
        // A top rule opens a new section and then falls through, so it is also stored as that
        // section's first line.
        if (top_rule(line))
            sections.push_back({});
        else if (sections.empty())
            continue;
        TSection& s = sections.back();
        s.lines.push_back(line);
        // The second line is the title row: one frame character is cut at each end and trailing
        // padding removed.
        if (s.lines.size() == 2) {
            const std::string inner = line.substr(1, line.size() - 2);
            s.title = inner.substr(0, inner.find_last_not_of(' ') + 1);
        }
    }
    return sections;
}

std::vector<std::string> titles(const std::vector<TSection>& sections)
{
    std::vector<std::string> out;
    for (const auto& s : sections)
        out.push_back(s.title);
    return out;
}

}  // namespace

TEST(RepeatText, RepeatsOrGivesNothing)
{
    // Counts of zero or below give an empty string.
    EXPECT_EQ(repeat_text("ab", 3), "ababab");
    EXPECT_EQ(repeat_text("-", 1), "-");
    EXPECT_EQ(repeat_text("-", 0), "");
    EXPECT_EQ(repeat_text("-", -4), "");
}

// Value cells are 8 wide with 5 decimals and the order column 2; table_columns 3 gives a0 to a3,
// so each line is 1 + 2 + 1 + 4 × 9 = 40 characters.
TEST_F(WholeTableTest, ExampleBoxOfOrderThree)
{
    add_filter(3).E = make_poly({1, 2, 2, 1});
    w.table_columns = 3;
    write_poly_section(w, "Polinômios E(s)", false);
    write_poly_row(w, 1, 3, st.table.filters[1].E, false);
    EXPECT_EQ(lines, (TLines{
                         "+--------------------------------------+",
                         "|Polinômios E(s)                       |",
                         "+--+--------+--------+--------+--------+",
                         "| n|      a0|      a1|      a2|      a3|",
                         "+--+--------+--------+--------+--------+",
                         "| 3| 1.00000| 2.00000| 2.00000| 1.00000|",
                         "+--+--------+--------+--------+--------+",
                     }));
}

TEST_F(WholeTableTest, PolyRowBlanksSmallAndAbsentCoefficientsButAlwaysWritesCte)
{
    add_filter(2);
    add_filter(4);
    // The constant passed is 0, and the first row still writes it under cte as 0.00000.
    TPoly p = make_poly({1E-12L, 0, -3}, 0);
    p.coef[3] = 7;  // beyond the degree: an old value that must not show
    w.table_columns = 4;
    // The flag adds the cte column; the first row is not followed by a rule, as only the last
    // filter's row (here filter 2 of 2) gets the bottom rule.
    write_poly_row(w, 1, 2, p, true);
    // 1E-12 and −1E-13 are blanked while 1.5E-12 still prints as 0.00000, so the blanking bound
    // lies between them; the constant −2.5 has no column without the flag.
    write_poly_row(w, 2, 4, make_poly({1.5E-12L, -1E-13L, 0, 0, 2}, -2.5L), false);
    EXPECT_EQ(lines, (TLines{
                         "| 2| 0.00000|        |        |-3.00000|        |        |",
                         "| 4| 0.00000|        |        |        | 2.00000|",
                         "+--+--------+--------+--------+--------+--------+",
                     }));
}

TEST_F(WholeTableTest, ValueWiderThanItsCellIsWrittenWholeAndLengthensItsRow)
{
    add_filter(2);
    w.table_columns = 2;
    write_poly_section(w, "Polinômios E(s)", false);
    write_poly_row(w, 1, 2, make_poly({123.456L, 1, 1}), false);
    // 123.456 needs 9 characters, so the cell grows by one and the row runs one character past the
    // rules around it.
    EXPECT_EQ(lines[5], "| 2|123.45600| 1.00000| 1.00000|");
    EXPECT_EQ(length(lines[5]), length(lines[4]) + 1);
    EXPECT_EQ(length(lines[6]), length(lines[4]));
}

TEST_F(WholeTableTest, RootsShowOneOfEachPairWithFrequencyAndQuality)
{
    TFilter& f = add_filter(3);
    butterworth3(f);
    w.table_columns = 3;
    write_roots_section(w, "Polos");
    // A conjugate pair takes two cells (re/im, then w/Q) and a real root one; −0.5 ± j0.866 gives
    // ω = 1 and Q = ω/(2·0.5) = 1, and the lower conjugate is skipped.
    write_roots_row(w, 1, 3, 3, f.pole_re, f.pole_im);
    EXPECT_EQ(lines, (TLines{
                         "+-----------------------------+",
                         "|Polos                        |",
                         "+--+--------+--------+--------+",
                         "| n| re/im 1|   w/Q 1| re/im 2|",
                         "+--+--------+--------+--------+",
                         "| 3|-0.50000| 1.00000|-1.00000|",
                         "|  | 0.86603| 1.00000|        |",
                         "+--+--------+--------+--------+",
                     }));
}

TEST_F(WholeTableTest, ZeroOnTheImaginaryAxisHasBlankRealPartAndInfiniteQ)
{
    add_filter(2);
    add_filter(4);
    // Only the first count entries are read; the entry at index 3 is past count 2 and must not
    // show.
    TOrderArray re{}, im{};
    set_roots(re, im, {{1E-13L, 1.5L}, {-1E-13L, -1.5L}});
    re[3] = 5, im[3] = 5;  // beyond the count
    w.table_columns = 4;
    write_roots_row(w, 1, 2, 2, re, im);
    set_roots(re, im, {{0, 3}, {-0.25L, 2}, {-0.25L, -2}, {0, -3}});
    write_roots_row(w, 2, 4, 4, re, im);
    // The pair −0.25 ± j2 gives ω = √(0.0625 + 4) and Q = ω/(2·0.25), hence w1 / 0.5 below.
    const extended w1 = std::sqrt(0.25L * 0.25L + 4);
    // Real parts of ±1E-13 and 0 are blank and their Q is written as inf.
    EXPECT_EQ(lines, (TLines{
                         "| 2|        | 1.50000|        |        |",
                         "|  | 1.50000|     inf|        |        |",
                         "| 4|        | 3.00000|-0.25000|" + text_fixed(w1, 8, 5) + "|",
                         "|  | 3.00000|     inf| 2.00000|" + text_fixed(w1 / 0.5L, 8, 5) + "|",
                         "+--+--------+--------+--------+--------+",
                     }));
}

TEST_F(WholeTableTest, ZeroFrequenciesTakeOnePerPairFromTheHighest)
{
    add_filter(3);
    add_filter(5);
    w.table_columns = 4;  // the largest P(s) has degree 4
    write_zero_freq_section(w, "Zeros");
    TOrderArray im{};
    im[1] = 2.5L, im[2] = 1.5L, im[3] = -1.5L;
    // Count 2 gives one frequency, count 4 gives two; the negative imaginary parts of the lower
    // conjugates are never written.
    write_zero_freq_row(w, 1, 3, 2, im);
    write_zero_freq_row(w, 2, 5, 4, im);
    EXPECT_EQ(lines, (TLines{
                         "+--------------------+",
                         "|Zeros               |",
                         "+--+--------+--------+",
                         "| n|      w1|      w2|",
                         "+--+--------+--------+",
                         "| 3| 2.50000|        |",
                         "| 5| 2.50000| 1.50000|",
                         "+--+--------+--------+",
                     }));
}

TEST_F(WholeTableTest, TitleLongerThanTheInnerWidthIsWrittenWhole)
{
    add_filter(2);
    // cmt sets the cell width; "re/im 1" is 7 characters, so the head is written whole and
    // overflows its 6-character cell as the title does.
    st.params.cmt = 6;
    w.table_columns = 2;
    write_roots_section(w, "Zeros de transmissão");
    EXPECT_EQ(lines[0], "+----------------+");
    EXPECT_EQ(lines[1], "|Zeros de transmissão|");
    EXPECT_EQ(lines[2], "+--+------+------+");
    EXPECT_EQ(lines[3], "| n|re/im 1| w/Q 1|");
}

TEST_F(WholeTableTest, WideTableKeepsEveryLineOfTheSameLength)
{
    TFilter& f = add_filter(40);
    f.E.degree = 40;
    for (int j = 0; j <= 40; ++j)
        f.E.coef[j] = 1 + j / 7.0L;
    w.table_columns = 40;
    write_poly_section(w, "Polinômios E(s)", false);
    write_poly_row(w, 1, 40, f.E, false);
    ASSERT_EQ(lines.size(), 7u);
    for (const auto& line : lines)
        EXPECT_EQ(length(line), 373u) << line;
    EXPECT_EQ(cells(lines[3]).back(), "     a40");
}

TEST_F(WholeTableTest, LadderShowsInductanceOverCapacitanceAndTestsForExactZero)
{
    TFilter& f3 = add_filter(3);
    f3.Rg = 1, f3.Rl = 2;
    // Only exact zeros are blanked in the ladder, so 1E-15 is written as 0.00000.
    f3.lad_l[1] = 1E-15L, f3.lad_c[2] = 2, f3.lad_l[3] = 1;
    f3.lad_l[4] = 9, f3.lad_c[5] = 9;  // left from an earlier, larger filter
    TFilter& f5 = add_filter(5);
    // Every element zero: both lines of the row are blank apart from Rg and Rl.
    f5.Rg = 0.5L, f5.Rl = 1;  // a failed synthesis: every element zeroed
    w.table_columns = 5;
    write_ladder_table(w);
    // Rg and inductances sit on the first line, Rl and capacitances on the second, and a rule
    // follows each filter.
    EXPECT_EQ(lines, (TLines{
                         "+--------------------------------------------------------+",
                         "|Ladder LC d. t.                                         |",
                         "+--+--------+--------+--------+--------+--------+--------+",
                         "| n|   Rg/Rl|   L/C 1|   L/C 2|   L/C 3|   L/C 4|   L/C 5|",
                         "+--+--------+--------+--------+--------+--------+--------+",
                         "| 3| 1.00000| 0.00000|        | 1.00000|        |        |",
                         "|  | 2.00000|        | 2.00000|        |        |        |",
                         "+--+--------+--------+--------+--------+--------+--------+",
                         "| 5| 0.50000|        |        |        |        |        |",
                         "|  | 1.00000|        |        |        |        |        |",
                         "+--+--------+--------+--------+--------+--------+--------+",
                     }));
}

TEST_F(WholeTableTest, ConventionalLatticeHasTheWiderFirstPartAndArmLabels)
{
    butterworth3(add_filter(3));
    butterworth4_lattices(add_filter(4));
    // A filter with no lattice elements still gets its four lines, all blank.
    add_filter(2);  // not realised: count 0
    st.params.salvarlattice = true;
    st.params.salvarsem = false;
    w.table_columns = 4;
    // Two value columns, half of order 4; each arm takes two lines, the second for the imaginary
    // parts such as filter 4's G2.
    write_lattice_tables(w);
    EXPECT_EQ(lines, (TLines{
                         "+------------------------+",
                         "|Lattice d. t.           |",
                         "+--+---+--------+--------+",
                         "| n|a/b|   L/X 1|   C/X 2|",
                         "+--+---+--------+--------+",
                         "| 3| Za| 1.00000|        |",
                         "|  |   |        |        |",
                         "|  | Zb| 1.00000| 1.00000|",
                         "|  |   |        |        |",
                         "+--+---+--------+--------+",
                         "| 4| Za| 0.76537| 1.84776|",
                         "|  |   |        | 1.00000|",
                         "|  | Zb| 0.76537| 1.84776|",
                         "|  |   |        |-1.00000|",
                         "+--+---+--------+--------+",
                         "| 2| Za|        |        |",
                         "|  |   |        |        |",
                         "|  | Zb|        |        |",
                         "|  |   |        |        |",
                         "+--+---+--------+--------+",
                     }));
}

TEST_F(WholeTableTest, AdmittanceExpansionRelabelsArmsAndHeads)
{
    add_filter(5);
    // Turning off expandirz swaps the labels: C before L in the heads, and Yb written before Ya.
    st.params.expandirz = false;
    st.params.salvarlattice = st.params.salvarcom = st.params.salvarsem = true;
    w.table_columns = 5;
    write_lattice_tables(w);
    EXPECT_EQ(lines[3], "| n|a/b|   C/X 1|   L/X 2|   C/X 3|");
    EXPECT_EQ(lines[5].substr(0, 8), "| 5| Yb|");
    EXPECT_EQ(lines[7].substr(0, 8), "|  | Ya|");
    EXPECT_EQ(lines[title_line("Lattice d. t. desb. c/acopl.") + 2], "| n|C/MC,X 1|L/ML,X 2|C/MC,X 3|");
    EXPECT_EQ(lines[title_line("Lattice d. t. desb. s/acopl.") + 2], "| n|C/CM,X 1|L/LM,X 2|C/CM,X 3|");
}

TEST_F(WholeTableTest, UnbalancedLatticesTakeRealPartsForOddAndReactancesForEvenOrders)
{
    TFilter& f3 = add_filter(3);
    butterworth3(f3);
    // Only the real part 0.25 of this coupling appears in the coupled table.
    f3.lat_com.elements[2].value = {0.25L, 0.5L};  // a coupling ML1 with an imaginary part to ignore
    butterworth4_lattices(add_filter(4));
    st.params.salvarcom = st.params.salvarsem = true;
    w.table_columns = 4;
    // In the uncoupled table the order-3 lower line stays blank since its LM and RM entries are 0,
    // while order 4 shows the reactance −1.00000 under column 2.
    write_lattice_tables(w);
    EXPECT_EQ(lines, (TLines{
                         "+--------------------+",
                         "|Lattice d. t. desb. c/acopl.|",
                         "+--+--------+--------+",
                         "| n|L/ML,X 1|C/MC,X 2|",
                         "+--+--------+--------+",
                         "| 3| 1.00000| 2.00000|",
                         "|  | 0.25000|        |",
                         "+--+--------+--------+",
                         "| 4| 0.76537| 1.84776|",
                         "|  |        |-1.00000|",
                         "+--+--------+--------+",
                         "+--------------------+",
                         "|Lattice d. t. desb. s/acopl.|",
                         "+--+--------+--------+",
                         "| n|L/LM,X 1|C/CM,X 2|",
                         "+--+--------+--------+",
                         "| 3| 1.00000| 2.00000|",
                         "|  |        |        |",
                         "+--+--------+--------+",
                         "| 4| 0.76537| 1.84776|",
                         "|  |        |-1.00000|",
                         "+--+--------+--------+",
                     }));
}

TEST_F(WholeTableTest, LatticeColumnCountIsHalfTheLargestOrderRoundedUp)
{
    struct Case {
        int largest_n;
        std::size_t columns;
    };
    // Columns are ⌈n/2⌉: 5 and 6 both give 3, 1 gives 1, 40 gives 20.
    for (const Case c : {Case{5, 3}, Case{6, 3}, Case{1, 1}, Case{40, 20}}) {
        SCOPED_TRACE("largest order " + std::to_string(c.largest_n));
        lines.clear();
        st.table.nfil = 0;
        add_filter(c.largest_n);
        st.params.salvarlattice = st.params.salvarcom = st.params.salvarsem = true;
        w.table_columns = c.largest_n;
        write_lattice_tables(w);
        // The conventional lattice adds the n and a/b cells, the unbalanced ones only n.
        EXPECT_EQ(cells(lines[title_line("Lattice d. t.") + 2]).size(), c.columns + 2);
        EXPECT_EQ(cells(lines[title_line("Lattice d. t. desb. c/acopl.") + 2]).size(), c.columns + 1);
        EXPECT_EQ(cells(lines[title_line("Lattice d. t. desb. s/acopl.") + 2]).size(), c.columns + 1);
    }
}

TEST_F(WholeTableTest, EverySectionIsRectangularWithItsRowsAndSeparatorsInPlace)
{
    mixed_table();
    st.params.salvarf = st.params.salvarcte = true;
    st.params.imzeros = false;
    st.params.salvarlattice = st.params.salvarcom = st.params.salvarsem = true;
    // salvarcte adds cte to F and E, hence 7 columns for a0 to a5; P's largest degree 4 gives cte
    // plus a0 to a4, 6 columns.
    write_result_sections(w);
    const auto sections = split_sections(lines);
    ASSERT_EQ(titles(sections), (TLines{"Polinomios F(s)", "Polinômios E(s)", "Polos", "Polinômios P(s)",
                                        "Zeros de transmissão", "Ladder LC d. t.", "Lattice d. t.",
                                        "Lattice d. t. desb. c/acopl.", "Lattice d. t. desb. s/acopl."}));
    struct Shape {
        std::size_t lines_per_filter;
        bool separated;
        std::size_t columns;
    };
    // Roots, ladder and unbalanced lattices take two lines per filter and the conventional lattice
    // four; network sections put a rule after every filter.
    const Shape shapes[] = {{1, false, 7}, {1, false, 7}, {2, false, 5}, {1, false, 6}, {2, false, 4},
                            {2, true, 6},  {4, true, 3},  {2, true, 3},  {2, true, 3}};
    const std::size_t nfil = 3;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        SCOPED_TRACE(sections[s].title);
        const TLines& L = sections[s].lines;
        const Shape shape = shapes[s];
        const std::size_t rules_between = shape.separated ? nfil - 1 : 0;
        // Top rule, title, rule, heads and rule make 5 lines, then the rows, separators and bottom
        // rule: Polos 5 + 3 × 2 + 0 + 1 = 12, Lattice d. t. 5 + 3 × 4 + 2 + 1 = 20.
        ASSERT_EQ(L.size(), 5 + nfil * shape.lines_per_filter + rules_between + 1);
        // Byte sizes serve here since rules and value rows hold only ASCII.
        const std::size_t width = L[0].size();
        const std::size_t title_length = length(sections[s].title);
        // The title row is padded to the box, or longer when the title overflows it.
        EXPECT_EQ(length(L[1]), std::max(width, title_length + 2));
        for (std::size_t i = 2; i < L.size(); ++i)
            EXPECT_EQ(L[i].size(), width) << L[i];
        // Heads: " n" (and "a/b"), then the value columns.
        const std::size_t narrow = sections[s].title == "Lattice d. t." ? 2 : 1;
        EXPECT_EQ(cells(L[3]).size(), narrow + shape.columns);
        // After the heads, each filter's lines, then a rule (a separator, or the bottom).
        std::size_t i = 5;
        for (std::size_t f = 1; f <= nfil; ++f) {
            for (std::size_t k = 0; k < shape.lines_per_filter; ++k, ++i)
                EXPECT_EQ(L[i][0], '|') << "row line " << i;
            if (shape.separated || f == nfil) {
                // A separator is the same rule that closes the heads, L[4].
                EXPECT_EQ(L[i], L[4]) << "rule after filter " << f;
                ++i;
            }
        }
    }
    // Nothing is written after the last section's bottom rule.
    EXPECT_EQ(sections.back().lines.back(), lines.back());
}

TEST_F(WholeTableTest, SectionsFollowTheParameters)
{
    struct Case {
        const char* what;
        bool salvarf, imzeros, ladder, lattice, com, sem, finite_zeros;
        TLines titles;
    };
    const Case cases[] = {
        {"defaults", false, true, true, false, false, true, true,
         {"Polinômios E(s)", "Polos", "Polinômios P(s)", "Zeros", "Ladder LC d. t.",
          "Lattice d. t. desb. s/acopl."}},
        {"F(s) first, every root of the zeros", true, false, false, true, true, false, true,
         {"Polinomios F(s)", "Polinômios E(s)", "Polos", "Polinômios P(s)", "Zeros de transmissão",
          "Lattice d. t.", "Lattice d. t. desb. c/acopl."}},
        {"no finite zero, no network", false, true, false, false, false, false, false,
         {"Polinômios E(s)", "Polos", "Polinômios P(s)"}},
        {"no network", false, false, false, false, false, false, true,
         {"Polinômios E(s)", "Polos", "Polinômios P(s)", "Zeros de transmissão"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        st.table.nfil = 0;
        mixed_table();
        if (!c.finite_zeros)
            for (int i = 1; i <= st.table.nfil; ++i)
                st.table.filters[i].P = make_poly({1}, 0.5L);
        TParams& p = st.params;
        // imzeros chooses the frequency-only section "Zeros" over the full roots of "Zeros de
        // transmissão".
        p.salvarf = c.salvarf, p.imzeros = c.imzeros, p.salvarladder = c.ladder;
        p.salvarlattice = c.lattice, p.salvarcom = c.com, p.salvarsem = c.sem;
        write_result_sections(w);
        const auto sections = split_sections(lines);
        EXPECT_EQ(titles(sections), c.titles);
        // The last section's bottom rule ends the document; every junction is a '+'.
        EXPECT_EQ(lines.back(), sections.back().lines[4]);
    }
}

TEST_F(WholeTableTest, OnlyThePolynomialsOfPHaveTheConstantWithoutSalvarcte)
{
    mixed_table();
    write_result_sections(w);
    EXPECT_EQ(cells(lines[title_line("Polinômios E(s)") + 2]).at(1), "      a0");
    const std::size_t p = title_line("Polinômios P(s)");
    // Without salvarcte only P(s) gets cte, set before a0.
    EXPECT_EQ(cells(lines[p + 2]), (TLines{" n", "     cte", "      a0", "      a1", "      a2", "      a3", "      a4"}));
    EXPECT_EQ(lines[p + 4], "| 3| 1.00000| 1.00000|        |        |        |        |");
    // Filter 4's constant is 0.05; its a1 and a3 are zero and blanked.
    EXPECT_EQ(lines[p + 5], "| 4| 0.05000| 4.00000|        | 1.00000|        |        |");
}

TEST_F(WholeTableTest, SaveWritesSpecificationBlockThenSectionsInWindows1252)
{
    mixed_table();
    TTempDir dir;
    TScriptedUI ui;
    const std::string path = dir.file("tabela.txt");
    ui.save_file(path, TSaveFilter::any);
    Salvar2Click(st, ui);
    EXPECT_EQ(ui.log, (TLines{"Salvando a tabela de filtros...", "Tabela salva como " + path}));
    const std::string bytes = read_bytes(path);
    std::string expected;
    write_result_sections(w);
    // The specification block is appended as it comes while section lines are converted from
    // UTF-8, every line ending in CRLF.
    for (const auto& line : specification_block(st.table))
        expected += line + "\r\n";
    for (const auto& line : lines)
        expected += utf8_to_cp1252(line) + "\r\n";
    EXPECT_EQ(bytes, expected);
    // In Windows-1252 ô is the single byte F4.
    EXPECT_NE(bytes.find("|Polin\xF4mios E(s)"), std::string::npos);
}

TEST_F(WholeTableTest, TableNotComputedGetsOnlyItsHeader)
{
    TTempDir dir;
    TScriptedUI ui;
    const std::string path = dir.file("t.txt");
    // Two save dialogs are scripted, one for each click below.
    ui.save_file(path).save_file(path);
    Salvar2Click(st, ui);  // an empty table
    // An empty table still gets a count line, the column heads and the not-computed note.
    EXPECT_EQ(read_bytes(path), crlf_lines({"0 filtros", " n        Amax/min px/y fx/y",
                                            "Tabela n\xE3o calculada. Apenas cabe\xE7" "alho escrito"}));
    mixed_table();
    st.table.computed = false;
    Salvar2Click(st, ui);
    std::string expected;
    for (const auto& line : specification_block(st.table))
        expected += line + "\r\n";
    EXPECT_EQ(read_bytes(path), expected + "Tabela n\xE3o calculada. Apenas cabe\xE7" "alho escrito\r\n");
    EXPECT_EQ(ui.log.back(), "Tabela salva como " + path);
}

TEST_F(WholeTableTest, CancelledDialogWritesNothing)
{
    mixed_table();
    TTempDir dir;
    TScriptedUI ui;
    // No path means the dialog was cancelled: only the opening line is logged and the folder stays
    // empty.
    ui.save_file(std::nullopt, TSaveFilter::any);
    Salvar2Click(st, ui);
    EXPECT_EQ(ui.log, (TLines{"Salvando a tabela de filtros..."}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(WholeTableTest, FileThatCannotBeCreatedStopsBeforeTheClosingMessage)
{
    mixed_table();
    TTempDir dir;
    TScriptedUI ui;
    // The folders do not exist, so creating the file fails.
    const std::string path = dir.file("no/such/folder/t.txt");
    ui.save_file(path);
    try {
        Salvar2Click(st, ui);
        ADD_FAILURE() << "no error";
    } catch (const TIoError& e) {
        // The error carries both the path and the system's reason.
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("arquivo ou pasta inexistente"), std::string::npos) << e.what();
    }
    // The closing "Tabela salva" message is never logged.
    EXPECT_EQ(ui.log, (TLines{"Salvando a tabela de filtros..."}));
}
