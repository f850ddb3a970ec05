/*
 * Tests the lattice synthesis. run_lattice_synthesis fills four element blocks of a TFilter: the
 * arms lat_a and lat_b, the form with couplings lat_com and the form without couplings lat_sem.
 * Its messages go to the scripted UI's log, and it returns whether the run was interrupted. The
 * tests check the names and values of the elements and the listing of each block through
 * list_save_lattice_net. They also check the response the blocks realise, via
 * lattice_response_error, and the messages on orders and inputs the synthesis refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/lattice_text.h"
#include "model/state.h"
#include "support/scripted_ui.h"
#include "synthesis/filter_cases.h"
#include "synthesis/lattice.h"
#include "synthesis/listings.h"
#include "synthesis/realised_response.h"

namespace {

// Logged once after each synthesis that completes, so a log holding only this line means no
// warning was given.
const std::string closing = "- Rede lattice e derivadas calculadas";

// One expected element; the imaginary part defaults to 0, so only complex elements need to give
// it.
struct Element {
    std::string name;
    extended re;
    extended im = 0;
};

// Checks the count first with ASSERT, so a block of the wrong size stops before indexing and
// prints describe(net). Block elements are 1-based, so expected[i] is compared with elements[i +
// 1]. Values only need to match to 1e-6.
void expect_net(const TLatticeNet& net, const std::vector<Element>& expected, const char* label)
{
    ASSERT_EQ(net.count, static_cast<int>(expected.size())) << label << ": " << describe(net);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TLatticeElement& e = net.elements[i + 1];
        const std::string name = lattice_element_name(e);
        EXPECT_EQ(name, expected[i].name) << label << " #" << i + 1;
        EXPECT_NEAR(e.value.re, expected[i].re, 1E-6L) << label << " " << name;
        EXPECT_NEAR(e.value.im, expected[i].im, 1E-6L) << label << " " << name;
    }
}

struct LatticeTest : ::testing::Test {
    TState st;
    TScriptedUI ui;

    // Stores the returned interruption flag in the state, as the tests read it from
    // st.interrupted.
    void synthesise(TFilter& f)
    {
        st.interrupted = run_lattice_synthesis(st, ui, f);
    }
    // The listing of one block, answering "Não" to "Salvar rede?".
    std::vector<std::string> listing(const TLatticeNet& net)
    {
        // Marks where the log ends now, so that only the lines of this listing are returned.
        const std::size_t first = ui.log.size();
        // Queued before the call because the listing ends by asking whether to save the block.
        ui.yes_no("Salvar rede?", false);
        list_save_lattice_net(st, ui, net);
        return ui.log_from(first);
    }
};

}  // namespace

TEST_F(LatticeTest, ButterworthOrder3)
{
    TFilter f = butterworth(3);
    synthesise(f);
    EXPECT_FALSE(st.interrupted);
    EXPECT_EQ(ui.log, std::vector<std::string>{closing});
    // The real pole alone in the first arm, the pair in the second.
    expect_net(f.lat_a, {{"L1", 1}, {"R1", 1}}, "lat_a");
    expect_net(f.lat_b, {{"L1", 1}, {"R1", 1}, {"C2", 1}, {"G2", 0}}, "lat_b");
    // Each element is followed by its coupling, named with a leading M. L1 and R1 are 1 in both
    // arms, so their couplings ML1 and MR1 are zero.
    expect_net(f.lat_com,
               {{"L1", 1}, {"ML1", 0}, {"R1", 1}, {"MR1", 0}, {"C2", 2}, {"G2", 0}}, "lat_com");
    // In the form without couplings, the central element puts its M after the letter (LM1, RM1)
    // rather than before it.
    expect_net(f.lat_sem,
               {{"L1", 1}, {"LM1", 0}, {"R1", 1}, {"RM1", 0}, {"C2", 2}, {"G2", 0}}, "lat_sem");
    // At odd order every pole pair stays in one arm, so no element may keep an imaginary part
    // above tolm.
    for (const TLatticeNet* net : {&f.lat_a, &f.lat_b, &f.lat_com, &f.lat_sem})
        for (int i = 1; i <= net->count; ++i)
            EXPECT_LT(std::fabs(net->elements[i].value.im), st.params.tolm);

    // Only three lines: the zero-valued LM1, RM1 and G2 are left out of the listing.
    const auto lines = listing(f.lat_sem);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "L1:       1.000000000000000000");
    EXPECT_EQ(lines[1], "R1:       1.000000000000000000");
    EXPECT_EQ(lines[2], "C2:       2.000000000000000000");
}

TEST_F(LatticeTest, ButterworthOrder5CouplingsVanish)
{
    TFilter f = butterworth(5);
    synthesise(f);
    EXPECT_FALSE(st.interrupted);
    const auto lines = listing(f.lat_com);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 13), "L1:       0.6");
    // substr(3) skips the "L1:" prefix. The printed 18 decimals must give (√5 − 1)/2 ≈ 0.618 to
    // within 1e-17.
    EXPECT_NEAR(std::stold(lines[0].substr(3)), (std::sqrt(5.0L) - 1) / 2, 1E-17L);
    EXPECT_EQ(lines[1], "R1:       1.000000000000000000");
    EXPECT_NEAR(std::stold(lines[2].substr(3)), (std::sqrt(5.0L) + 1) / 2, 1E-17L);
    EXPECT_EQ(lines[2].substr(0, 3), "C2:");
    EXPECT_EQ(lines[3], "L3:       2.000000000000000000");
}

// Even order: conjugate poles in different arms, elements with imaginary parts.
TEST_F(LatticeTest, ButterworthOrder4HasImaginaryElements)
{
    TFilter f = butterworth(4);
    synthesise(f);
    EXPECT_FALSE(st.interrupted);
    // The two arms differ only in the sign of G2's imaginary part.
    expect_net(f.lat_a, {{"L1", 0.765367L}, {"R1", 1}, {"C2", 1.847759L}, {"G2", 0, -1}},
               "lat_a");
    expect_net(f.lat_b, {{"L1", 0.765367L}, {"R1", 1}, {"C2", 1.847759L}, {"G2", 0, 1}},
               "lat_b");
    // The eighth element of lat_com is the coupling of G2, after L1, ML1, R1, MR1, C2, MC2 and G2.
    EXPECT_EQ(lattice_element_name(f.lat_com.elements[8]), "MG2");
    EXPECT_NEAR(f.lat_com.elements[8].value.im, 1, 1E-17L);

    const auto arm_a = listing(f.lat_a);
    const auto arm_b = listing(f.lat_b);
    const auto coupled = listing(f.lat_com);
    ASSERT_EQ(arm_a.size(), 4u);
    // The listing shows a conductance of imaginary part −1 as the reactance X2 = 1, and +1 as X2 =
    // −1.
    EXPECT_EQ(arm_a[3], "X2:       1.000000000000000000");
    ASSERT_EQ(arm_b.size(), 4u);
    EXPECT_EQ(arm_b[3], "X2:      -1.000000000000000000");
    ASSERT_FALSE(coupled.empty());
    // A coupling keeps its M name; its imaginary part is listed with a J suffix.
    EXPECT_EQ(coupled.back(), "MG2J:       1.000000000000000000");
}

TEST_F(LatticeTest, DualFormsOnAdmittances)
{
    // With expandirz off, the arms are expanded as admittances, so C and G take the places of L
    // and R.
    st.params.expandirz = false;
    TFilter f = butterworth(3);
    synthesise(f);
    EXPECT_FALSE(st.interrupted);
    expect_net(f.lat_a, {{"C1", 1}, {"G1", 1}}, "lat_a");
    expect_net(f.lat_b, {{"C1", 1}, {"G1", 1}, {"L2", 1}, {"R2", 0}}, "lat_b");
    EXPECT_EQ(lattice_arm_label(st.params, false), "Yb");
    EXPECT_EQ(lattice_arm_label(st.params, true), "Ya");
    EXPECT_LT(lattice_response_error(f, false), 1E-15L);

    // Couplings change sign, and the side and central values of the form
    // without couplings are taken the other way round.
    TFilter g = butterworth(5);
    // g is synthesised on admittances and h on impedances, so that the two sets of couplings can
    // be compared.
    synthesise(g);
    st.params.expandirz = true;
    TFilter h = butterworth(5);
    synthesise(h);
    ASSERT_EQ(g.lat_com.count, h.lat_com.count);
    ASSERT_GE(g.lat_a.count, 4);
    // i walks the element/coupling pairs of lat_com. (i + 1) / 2 gives the arm element of each
    // pair; for example, i = 3 is arm element 2.
    for (int i = 1; i <= 2 * std::min(g.lat_a.count, g.lat_b.count); i += 2) {
        EXPECT_EQ(lattice_element_name(g.lat_com.elements[i + 1]),
                  "M" + lattice_element_name(g.lat_com.elements[i]));
        const int arm = (i + 1) / 2;
        const TComplexValue a = g.lat_a.elements[arm].value;
        const TComplexValue b = g.lat_b.elements[arm].value;
        EXPECT_NEAR(g.lat_com.elements[i + 1].value.re, (a.re - b.re) / 2, 1E-17L);
        // Which arm gives the side value of lat_sem and which the central one depends on whether
        // the element is of impedance kind.
        const bool admittance = !impedance_kind(g.lat_a.elements[arm].kind);
        const extended x = admittance ? a.re : b.re;
        const extended y = admittance ? b.re : a.re;
        EXPECT_NEAR(g.lat_sem.elements[i].value.re, x, 1E-17L);
        EXPECT_NEAR(g.lat_sem.elements[i + 1].value.re, (y - x) / 2, 1E-17L);
    }
}

TEST_F(LatticeTest, OrderOneAndNoZeroAtInfinity)
{
    TFilter first = butterworth(1);
    // Nonzero counts before the call show that order 1 clears all four blocks, even though it only
    // logs a message and does not interrupt.
    first.lat_a.count = 3;
    first.lat_sem.count = 2;
    synthesise(first);
    EXPECT_FALSE(st.interrupted);
    EXPECT_EQ(ui.log, std::vector<std::string>{"* Não implementada lattice de ordem 1"});
    EXPECT_EQ(first.lat_a.count + first.lat_b.count + first.lat_com.count + first.lat_sem.count, 0);

    ui.log.clear();
    // With degree(P) equal to degree(E), the lattice is refused and the run interrupted, unlike
    // order 1.
    TFilter full = from_zeros(4, {0.4L, 0.9L}, {1.3L, 2.2L}, 0.5L);  // degree(P) = degree(E)
    synthesise(full);
    EXPECT_TRUE(st.interrupted);
    EXPECT_EQ(ui.log, std::vector<std::string>{
                          "* Realização em \"lattice\" duplamente terminada impossível: Não há "
                          "zero no infinito"});
}

// The lattice's own response from its arm expansions against P/E.
TEST_F(LatticeTest, RealisedResponseMatchesTheTransferFunction)
{
    struct Case {
        std::string name;
        TFilter filter;
    };
    std::vector<Case> cases = {
        {"Chebyshev 5, 1 dB", chebyshev(5, 1)},
        {"Chebyshev 7, 0.1 dB", chebyshev(7, 0.1L)},
        {"Chebyshev 6, 0.5 dB", chebyshev(6, 0.5L)},
        {"order 6, two zeros (py 2)", from_zeros(6, {0.3L, 0.75L, 0.97L}, {1.25L, 1.9L}, 0.5L)},
        {"order 9, px 3, two zeros", from_zeros(9, {0.5L, 0.85L, 0.98L}, {1.3L, 2.2L}, 1)},
        {"inverse Chebyshev 7", inverse_chebyshev(7, 2, 1)},
    };
    // Butterworth 2 to 7 mixes odd orders with even ones, whose arms hold imaginary elements.
    for (int n = 2; n <= 7; ++n)
        cases.push_back({"Butterworth " + std::to_string(n), butterworth(n)});
    for (int n : {3, 5, 7, 9, 11})
        for (extended ws : {1.05L, 1.2L})
            cases.push_back({"Cauer " + std::to_string(n) + ", ws " +
                                 std::to_string(static_cast<double>(ws)),
                             cauer(n, ws, 1)});
    // Every case is run on both impedance and admittance expansions.
    for (bool expandirz : {true, false}) {
        st.params.expandirz = expandirz;
        for (const Case& c : cases) {
            TFilter f = c.filter;
            synthesise(f);
            ASSERT_FALSE(st.interrupted) << c.name;
            EXPECT_LT(lattice_response_error(f, expandirz), 1E-12L)
                << c.name << (expandirz ? "" : ", on admittances");
            // Both unbalanced forms hold exactly one element per arm element of the two arms
            // together.
            EXPECT_EQ(f.lat_com.count, f.lat_a.count + f.lat_b.count) << c.name;
            EXPECT_EQ(f.lat_sem.count, f.lat_a.count + f.lat_b.count) << c.name;
        }
    }
    // Over all runs, no line other than the closing one may appear, so no case may give an
    // imprecision warning.
    for (const auto& line : ui.log)
        EXPECT_EQ(line, closing);
}

// Butterworth 25 is beyond extended for the lattice: the table computes it wider.
TEST_F(LatticeTest, ImprecisionIsReportedBeforeTheClosingLine)
{
    TFilter f = butterworth(25);
    synthesise(f);
    EXPECT_FALSE(st.interrupted);  // a warning only: the blocks are kept
    ASSERT_EQ(ui.log.size(), 2u);
    EXPECT_EQ(ui.log[0].rfind("* Rede lattice imprecisa: erro relativo ", 0), 0u) << ui.log[0];
    EXPECT_EQ(ui.log[1], closing);
    // Despite the warning, the blocks are filled.
    EXPECT_GT(f.lat_com.count, 0);
}

// Order 40: the unbalanced forms take 2n = 80 elements.
TEST_F(LatticeTest, HighestOrderFitsTheBlocks)
{
    TFilter f = butterworth(40);
    synthesise(f);
    // At order 40, both unbalanced forms fill the block capacity exactly.
    EXPECT_EQ(f.lat_com.count, lattice_capacity);
    EXPECT_EQ(f.lat_sem.count, lattice_capacity);
    // Even the last element's name, with its largest index, fits in four characters.
    EXPECT_LE(lattice_element_name(f.lat_com.elements[lattice_capacity]).size(), 4u);
}

// With tolm so large that no leading coefficient counts, a pass extracts
// nothing; the expansion stops instead of turning round for ever.
TEST_F(LatticeTest, ExpansionWithoutProgressStops)
{
    st.params.tolm = 10;
    TFilter f = butterworth(3);
    synthesise(f);
    EXPECT_TRUE(st.interrupted);
    // The expansion gives up after two passes that extract nothing, logging each of them.
    EXPECT_EQ(ui.log, (std::vector<std::string>{"* Nada a extrair", "* Nada a extrair",
                                                "* Expansão interrompida: a imitância não se reduz"}));
}
