/*
 * Tests the listing and saving of a computed filter. Listarsalvar1Click asks for a filter number,
 * then lists its polynomials, roots, ladder and lattice blocks, asking whether to save each one.
 * The scripted UI answers every question from a queue that must match the order of the prompts.
 * Each test checks the log, or the saved files against golden files in the test data. The
 * fixture's computed_filter prepares a table whose filter 1 has both ladder and lattice
 * synthesised.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "model/state.h"
#include "model/text_file.h"
#include "model/text_forms.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "synthesis/filter_cases.h"
#include "synthesis/ladder.h"
#include "synthesis/lattice.h"
#include "synthesis/listings.h"

namespace {

// The golden files are in the synthesis folder of the directory given by ONDREL_TEST_DATA_DIR.
const std::string golden_dir = std::string(ONDREL_TEST_DATA_DIR) + "/synthesis/";

// Compares with a golden file byte for byte, or rewrites it when the test runs with
// ONDREL_REGENERATE_GOLDEN=1 ./build/tests/core_tests --gtest_filter='ListingsTest.*'
void expect_golden(const std::string& bytes, const std::string& name)
{
    const std::string path = golden_dir + name;
    // Any value of the variable, even "0", rewrites the file. The comparison that follows then
    // passes by construction.
    if (std::getenv("ONDREL_REGENERATE_GOLDEN") != nullptr)
        write_bytes(path, bytes);
    EXPECT_EQ(bytes, read_bytes(path)) << "golden file " << path;
}

struct ListingsTest : ::testing::Test {
    TState st;
    TScriptedUI ui;
    // Receives every file the tests save, so paths can be built with dir.file.
    TTempDir dir;

    // Filter 1 of a computed table, of order 3 with zeros at ±2j, with all its
    // networks: a tank in the ladder, complex poles, zeros on the axis.
    TFilter& computed_filter()
    {
        // The table must be marked computed for the command to list the networks. With two
        // filters, numbers outside the table, such as 0 and 3, are refused.
        st.table.nfil = 2;
        st.table.computed = true;
        TFilter& f = st.table.filters[1];
        f = from_polys(3, real_poly({0, 0.75L, 0, 1}), real_poly({4, 0, 1}));
        // These values appear in the header the command prints for the filter.
        f.px = 1, f.py = 1, f.Amax = 0.5L, f.Amin = 20;
        f.X = initial_char_poly(3, 1);
        f.Y = f.X;
        run_ladder_synthesis(st, ui, f);
        run_lattice_synthesis(st, ui, f);
        // Drops the synthesis messages, so the tests see only what the listing writes.
        ui.log.clear();
        return f;
    }
};

}  // namespace

TEST_F(ListingsTest, OneFilterListedAndSavedItemByItem)
{
    computed_filter();
    st.params.listarxy = true;
    st.params.salvarlattice = st.params.salvarcom = st.params.salvarsem = true;
    // The answers follow the exact order of the prompts; pending() == 0 afterwards proves that
    // every answer was consumed.
    ui.integer("Número do filtro:", 1)
        .yes_no("Salvar polinômio?", true).save_file(dir.file("x.x"), TSaveFilter::polynomials)
        .yes_no("Salvar polinômio?", false)                                    // Y
        .yes_no("Salvar polinômio?", true).save_file(std::nullopt)             // F: cancelled
        .yes_no("Salvar polinômio?", true).save_file(dir.file("e.e"), TSaveFilter::polynomials)
        .yes_no("Salvar polinômio?", false)                                    // P
        .yes_no("Salvar raízes?", true).save_file(dir.file("poles.r"), TSaveFilter::roots)
        .yes_no("Salvar raízes?", true).save_file(dir.file("zeros.z"), TSaveFilter::roots)
        .yes_no("Desnormalizar a rede ladder?", true)
        .yes_no("Desnormalizar para frequências em Hz?", true)
        .real("Fator de desnormalização em impedância", 50)
        .real("Fator de desnormalização em frequência", 1000)
        .yes_no("Salvar rede ladder?", true).save_file(dir.file("ladder.val"), TSaveFilter::networks)
        .yes_no("Salvar rede?", true).save_file(dir.file("za.val"), TSaveFilter::networks)
        .yes_no("Salvar rede?", false)                                         // Zb
        .yes_no("Salvar rede?", false)                                         // with couplings
        .yes_no("Salvar rede?", true).save_file(dir.file("sem.val"), TSaveFilter::networks);
    Listarsalvar1Click(st, ui);
    EXPECT_EQ(ui.pending(), 0u);

    std::string log;
    for (const auto& line : ui.log)
        log += line.substr(0, line.find(dir.path().string())) + "\n";  // folder names vary
    expect_golden(log, "listing.log");
    // F's save was cancelled, so it has no file to compare.
    for (const char* file : {"x.x", "e.e", "poles.r", "zeros.z", "ladder.val", "za.val", "sem.val"})
        expect_golden(read_bytes(dir.file(file)), file);
}

TEST_F(ListingsTest, FilterNumberAndComputedTable)
{
    computed_filter();
    // Numbers outside the table are asked again, the refused one proposed; the
    // prompt may be cancelled.
    ui.cancel("Número do filtro:");
    Listarsalvar1Click(st, ui);
    EXPECT_EQ(ui.log, std::vector<std::string>{});
    st.table.computed = false;
    // 0 and 3 are refused and asked again; 1 is accepted, but the table is no longer computed.
    ui.integer("Número do filtro:", 0).integer("Número do filtro:", 3).integer("Número do filtro:", 1);
    Listarsalvar1Click(st, ui);
    // The first 1 is the proposal of the cancelled call. In the second call, 1 is proposed first,
    // then each refused number in turn: 0, then 3.
    EXPECT_EQ(ui.proposed_ints, (std::vector<std::int32_t>{1, 1, 0, 3}));
    EXPECT_EQ(ui.log, (std::vector<std::string>{"Filtro no. 1:", "Ordem: 3; Amin: 2E+1; Amax: 5E-1",
                                                "px: 1; py: 1", "* Tabela não calculada"}));
}

TEST_F(ListingsTest, DenormalisationFactorsPersistForTheRun)
{
    TFilter& f = computed_filter();
    ui.yes_no("Desnormalizar a rede ladder?", true)
        .yes_no("Desnormalizar para frequências em Hz?", true)
        .real("Fator de desnormalização em impedância", 1)
        .real("Fator de desnormalização em frequência", 1)
        .yes_no("Salvar rede ladder?", false);
    // In Hz with factors 1, every value is divided by 2π and by nothing else.
    list_save_ladder(st, ui, f);
    // In Hz with both factors 1, every L and C is divided by 2π.
    const extended two_pi = 2 * std::numbers::pi_v<extended>;
    EXPECT_EQ(ui.log[5], "L2: " + fmt_real(26, 18, f.lad_l[2] / two_pi));
    EXPECT_EQ(ui.log[4], "C2: " + fmt_real(26, 18, f.lad_c[2] / two_pi));

    ui.yes_no("Desnormalizar a rede ladder?", true)
        .yes_no("Desnormalizar para frequências em Hz?", false)
        .real("Fator de desnormalização em impedância", 600)
        .real("Fator de desnormalização em frequência", 2000)
        .yes_no("Salvar rede ladder?", false)
        .yes_no("Desnormalizar a rede ladder?", false)
        .yes_no("Salvar rede ladder?", false)
        .yes_no("Desnormalizar a rede ladder?", true)
        .yes_no("Desnormalizar para frequências em Hz?", false)
        .keep("Fator de desnormalização em impedância")
        .keep("Fator de desnormalização em frequência")
        .yes_no("Salvar rede ladder?", false);
    list_save_ladder(st, ui, f);
    list_save_ladder(st, ui, f);
    const std::size_t last = ui.log.size();
    list_save_ladder(st, ui, f);
    // Declining reset the impedance factor to 1; the frequency factor stayed.
    EXPECT_EQ(ui.proposed_reals, (std::vector<extended>{1, 1, 1, 1, 1, 2000}));
    // With the kept factors 1 and 2000, in rad/s, Rg is printed unscaled and each L is divided by
    // 2000.
    EXPECT_EQ(ui.log[last + 1], "Rg: " + fmt_real(26, 18, f.Rg));
    EXPECT_EQ(ui.log[last + 5], "L2: " + fmt_real(26, 18, f.lad_l[2] / 2000));

    // With ladder saving off, the listing asks nothing and logs nothing, since no answers are
    // queued.
    st.params.salvarladder = false;
    const std::size_t before = ui.log.size();
    list_save_ladder(st, ui, f);
    EXPECT_EQ(ui.log.size(), before);
}

TEST_F(ListingsTest, RootsWithWAndQ)
{
    // TOrderArray is used from index 1, as the listing numbers the roots.
    TOrderArray re{}, im{};
    re[1] = -0.5L, im[1] = 2;   // upper half-plane: w,Q
    re[2] = -0.5L, im[2] = -2;  // lower: none
    re[3] = -1, im[3] = 0;      // real: none
    re[4] = 0, im[4] = 1.5L;    // on the axis: none
    ui.yes_no("Salvar raízes?", false);
    // Lists four roots and the constant 3: the four root lines, one w,Q line and the constant, six
    // lines in all.
    list_save_roots(st, ui, 4, re, im, 3);
    ASSERT_EQ(ui.log.size(), 6u);
    EXPECT_EQ(ui.log[0], "- x(1):     -0.500000000000000000       2.000000000000000000j");
    // For −0.5 + 2j, w = √(0.25 + 4) = √4.25, and Q = w/(2·0.5) equals w itself, so both values on
    // the line are the same.
    const extended w = std::sqrt(4.25L);
    EXPECT_EQ(ui.log[4], "w,Q(1):" + fmt_real(26, 18, w) + " " + fmt_real(26, 18, w));
    EXPECT_EQ(ui.log[5], "- Cte:        3.000000000000000000");
}

TEST_F(ListingsTest, LatticeDisplayNames)
{
    const extended tolm = st.params.tolm;
    // Joins the display items of one element, as name=value pairs, keeping only those parts that
    // lattice_items shows at this tolm.
    auto items = [&](const char* name, extended re, extended im) {
        std::string text;
        for (const auto& item : lattice_items(lattice_element(name, {re, im}), tolm))
            text += item.name + "=" + fmt_compact(item.value) + " ";
        return text;
    };
    // Both parts below tolm: nothing is shown.
    EXPECT_EQ(items("L1", 1E-13L, -1E-13L), "");
    EXPECT_EQ(items("R0", 1, 0), "R0=1 ");
    // Each part of a conductance is shown as its reciprocal: 1/4 = 0.25 as R2, and 1/0.5 = 2 as
    // X2.
    EXPECT_EQ(items("G2", 4, -0.5L), "R2=2.5E-1 X2=2 ");
    // A resistance with only an imaginary part becomes a reactance alone.
    EXPECT_EQ(items("R3", 0, 2), "X3=2 ");
    // An L or C keeps its name for the real part and adds J for the imaginary part.
    EXPECT_EQ(items("C2", 3, 2), "C2=3 C2J=2 ");
    EXPECT_EQ(items("MG2", 0, 1), "MG2J=1 ");
    EXPECT_EQ(items("GM1", 4, -0.5L), "RM1=2.5E-1 XM1=2 ");  // central elements as their kind
    EXPECT_EQ(items("RM3", 1, 2), "RM3=1 XM3=2 ");
    EXPECT_EQ(items("LM12", 3, 2), "LM12=3 LM12J=2 ");
    EXPECT_EQ(items("MR1", 3, 2), "MR1=3 MR1J=2 ");  // a coupling keeps its name whatever its kind
}

TEST_F(ListingsTest, FileErrorStopsTheCommand)
{
    computed_filter();
    // The folder "missing" is never created, so the save must fail.
    const std::string nowhere = dir.file("missing/f.f");
    ui.integer("Número do filtro:", 1)
        .yes_no("Salvar polinômio?", true)
        .save_file(nowhere, TSaveFilter::polynomials);
    // The input/output error is not caught inside the command; it leaves Listarsalvar1Click.
    EXPECT_THROW(Listarsalvar1Click(st, ui), TIoError);
    // Without listarxy, the first polynomial listed is F. Its constant is the last line, and
    // nothing follows the failed save.
    EXPECT_EQ(ui.log.back(), "- Cte:   " + fmt_real(26, 18, 1));  // F's listing, nothing after
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}
