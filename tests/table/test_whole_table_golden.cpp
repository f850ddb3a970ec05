// A small computed table, every section switched on, checked byte for byte.
//
// Regenerate the golden files after a deliberate change (then read the
// differences before committing them), from the source folder:
//   ONDREL_REGENERATE_GOLDEN=1 ./build/tests/core_tests --gtest_filter='*WholeTableGolden*'

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/pipeline.h"
#include "model/state.h"
#include "model/text_file.h"
#include "specs/spec_file.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "table/whole_table.h"

namespace {

const std::string data_dir = ONDREL_TEST_DATA_DIR;
// One odd Cauer, one even order, one Chebyshev (no finite zeros), one Butterworth.
const std::string spec_path = data_dir + "/whole_table_spec.txt";

void every_section(TParams& p, bool imzeros)
{
    p.salvarf = p.salvarcte = true;
    p.salvarladder = p.salvarlattice = p.salvarcom = p.salvarsem = true;
    p.imzeros = imzeros;
}

std::string golden_path(bool imzeros)
{
    return data_dir + (imzeros ? "/whole_table_zero_freqs.txt" : "/whole_table_zero_roots.txt");
}

// The table computed from the specification file, as the program computes it.
std::unique_ptr<TState> computed_table(bool imzeros)
{
    auto st = std::make_unique<TState>();
    every_section(st->params, imzeros);
    TScriptedUI ui;  // a question would fail the test: this table asks none
    EXPECT_TRUE(read_specifications(*st, ui, spec_path));
    Calcular1Click(*st, ui);
    EXPECT_TRUE(st->table.computed) << ui.log_text();
    return st;
}

class WholeTableGolden : public ::testing::TestWithParam<bool> {};

TEST_P(WholeTableGolden, ComputedTableByteForByte)
{
    const bool imzeros = GetParam();
    const auto st = computed_table(imzeros);
    TTempDir dir;
    const std::string written = dir.file("tabela.txt");
    write_whole_table(*st, written);
    if (std::getenv("ONDREL_REGENERATE_GOLDEN") != nullptr) {
        write_bytes(golden_path(imzeros), read_bytes(written));
        GTEST_SKIP() << "regenerated " << golden_path(imzeros);
    }
    EXPECT_EQ(read_bytes(written), read_bytes(golden_path(imzeros)));
}

INSTANTIATE_TEST_SUITE_P(ZeroSections, WholeTableGolden, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ZeroFrequencies" : "ZeroRoots"; });

// The cells of the rows of one section, by line.
std::vector<std::vector<std::string>> section_rows(const std::vector<std::string>& lines, const std::string& title)
{
    std::vector<std::vector<std::string>> rows;
    std::size_t i = 0;
    while (i < lines.size() && lines[i].rfind("|" + title + " ", 0) != 0)
        ++i;
    for (i += 4; i < lines.size() && lines[i][0] == '|'; ++i) {
        std::vector<std::string> cells;
        std::size_t start = 1;
        for (std::size_t bar = lines[i].find('|', 1); bar != std::string::npos; bar = lines[i].find('|', start)) {
            cells.push_back(lines[i].substr(start, bar - start));
            start = bar + 1;
        }
        rows.push_back(cells);
    }
    return rows;
}

extended cell_value(const std::string& cell)
{
    return std::strtold(cell.c_str(), nullptr);
}

// The frequencies and qualities written agree with E(s) and P(s): the product of
// the pole magnitudes is E(0) for a monic E, the product of the squared zero
// frequencies is P(0) over P's leading coefficient, and Q = w / (2·|re|).
TEST(WholeTableComputed, FrequenciesAndQualitiesAgreeWithThePolynomials)
{
    for (const bool imzeros : {true, false}) {
        SCOPED_TRACE(imzeros ? "imzeros" : "roots");
        const auto st = computed_table(imzeros);
        std::vector<std::string> lines;
        TTableWriter w{st->table, st->params, [&lines](const std::string& line) { lines.push_back(line); }};
        write_result_sections(w);
        const auto poles = section_rows(lines, "Polos");
        const auto zeros = section_rows(lines, imzeros ? "Zeros" : "Zeros de transmissão");
        ASSERT_EQ(poles.size(), 8u);
        for (int i = 1; i <= st->table.nfil; ++i) {
            const TFilter& f = st->table.filters[i];
            const auto& first = poles[2 * (i - 1)];
            const auto& second = poles[2 * (i - 1) + 1];
            extended product = 1;
            for (int k = 1; k <= f.n; k += 2) {
                const int r = (k + 1) / 2;
                if (k + 1 <= f.n) {  // a complex pair: w and Q written
                    const extended wn = cell_value(first[k + 1]);
                    product *= wn * wn;
                    EXPECT_NEAR(cell_value(second[k + 1]), wn / (2 * std::fabs(cell_value(first[k]))), 2E-4L * wn)
                        << "filter " << i << " root " << r;
                } else {  // the real pole of an odd order
                    product *= std::fabs(cell_value(first[k]));
                    EXPECT_EQ(second[k], "        ");
                }
            }
            EXPECT_NEAR(product, f.E.coef[0] / f.E.coef[f.n], 1E-4L * product) << "filter " << i;
            const int count = f.P.degree;
            if (count == 0)
                continue;
            extended zero_product = 1;
            if (imzeros) {
                for (int k = 1; k <= count / 2; ++k)
                    zero_product *= std::pow(cell_value(zeros[i - 1][k]), 2);
            } else {
                for (int k = 2; k <= count; k += 2) {
                    zero_product *= std::pow(cell_value(zeros[2 * (i - 1)][k]), 2);
                    EXPECT_EQ(zeros[2 * (i - 1)][k - 1], "        ") << "zeros on the imaginary axis";
                    EXPECT_EQ(zeros[2 * (i - 1) + 1][k], "     inf");
                }
            }
            EXPECT_NEAR(zero_product, f.P.coef[0] / f.P.coef[count], 1E-4L * zero_product) << "filter " << i;
        }
    }
}

}  // namespace
