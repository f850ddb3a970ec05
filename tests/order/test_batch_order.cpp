// ondrel-batch --order: the lines, the specification file it writes (computed
// by ondrel-batch with status 0, every filter meeting the mask) and the refusals.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "model/state.h"
#include "order/lowest_order.h"
#include "order/order_support.h"
#include "specs/spec_file.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "table/compute.h"

namespace {

// The outcome of one in-process batch run: its exit status and everything written to each stream.
struct TRun {
    int status = 0;
    std::string out, err;
};

// Calls run_batch with string streams in place of the console, so a test can check the exact
// output and error text.
TRun batch(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    TRun r;
    r.status = run_batch(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// std::getline drops the newlines, and a trailing newline adds no empty last line: "a\nb\n" gives
// {"a", "b"}.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(BatchOrder, PrintsTheFourClassicalOrdersFirstThenTheLadderForms)
{
    const TRun r = batch({"--order", "10e6", "13e6", "0.5", "60"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The expected numbers come from classical_orders on the same mask, so these lines check only
    // the names, their order and the format.
    const std::vector<TFamilyOrder> classical = classical_orders({10E6L, 13E6L, 0.5L, 60});
    const std::vector<std::string> lines = lines_of(r.out);
    // At least the four classical lines plus the two ladder forms; the intermediate and details
    // lines follow.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "butterworth " + std::to_string(classical[0].order));
    EXPECT_EQ(lines[1], "chebyshev " + std::to_string(classical[1].order));
    EXPECT_EQ(lines[2], "inverse-chebyshev " + std::to_string(classical[2].order));
    EXPECT_EQ(lines[3], "cauer " + std::to_string(classical[3].order));
    EXPECT_EQ(lines[4], "inverse-chebyshev-ladder 12");  // 12 with py = 2 meets the mask
    EXPECT_EQ(lines[5], "cauer-ladder 7");
    // The leading "\n" makes each search match only at the start of a line.
    EXPECT_NE(r.out.find("\nintermediate-2-2 "), std::string::npos);
    EXPECT_NE(r.out.find("\ndetails cauer n 7 px 1 py 1 edge "), std::string::npos);
}

TEST(BatchOrder, OrdersBeyond40AreSaidSo)
{
    const TRun r = batch({"--order", "1", "1.02", "0.1", "80"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 4u);
    // Orders above 40 print as ">40" instead of a number.
    EXPECT_EQ(lines[0], "butterworth >40");
    EXPECT_EQ(lines[1], "chebyshev >40");
    EXPECT_EQ(lines[2], "inverse-chebyshev >40");
    EXPECT_EQ(lines[3], "cauer 16");
}

// The file written for a mask computes as it is with status 0, and every filter
// in it, as computed, meets the mask at Fp and Fs (normalised: Fp is 1 rad/s).
TEST(BatchOrder, SpecificationFileComputesWithStatus0AndEveryFilterMeetsTheMask)
{
    struct TCase {
        std::vector<std::string> mask;
        extended ws, Amax, Amin;
        std::size_t filters;
    };
    // Each case gives the mask as typed, then Fs/Fp, Amax and Amin for the normalised check, then
    // the number of filters the written file must hold.
    const TCase cases[] = {
        {{"10e6", "13e6", "0.5", "60"}, 1.3L, 0.5L, 60, 4},
        {{"1", "10", "3", "20"}, 10, 3, 20, 4},  // order 1 everywhere: written as 2
        {{"1", "1.02", "0.1", "80"}, 1.02L, 0.1L, 80, 1},  // only the Cauer ladder, order 16
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.mask[0] + " " + c.mask[1]);
        const TTempDir dir;
        const std::string spec = dir.file("mascara.txt");
        std::vector<std::string> args = {"--order"};
        args.insert(args.end(), c.mask.begin(), c.mask.end());
        // A fifth argument after the mask makes --order also write the specification file there.
        args.push_back(spec);
        const TRun written = batch(args);
        ASSERT_EQ(written.status, 0) << written.err;
        // The written file is then run as an ordinary specification, with a table path to write.
        const TRun computed = batch({spec, dir.file("tabela.txt")});
        EXPECT_EQ(computed.status, 0) << computed.out;

        auto st = std::make_unique<TState>();
        TScriptedUI ui;
        // The same file is read again here and computed in this process, so each filter's own
        // response can be checked.
        ASSERT_TRUE(read_specifications(*st, ui, spec));
        ASSERT_EQ(static_cast<std::size_t>(st->table.nfil), c.filters);
        st->params.salvarladder = st->params.salvarsem = false;
        Calcular1Click(*st, ui);
        ASSERT_TRUE(st->table.computed);
        for (int i = 1; i <= st->table.nfil; ++i) {
            const TFilter& f = st->table.filters[i];
            // Normalised frequency 1 is Fp and c.ws is Fs/Fp; 1e-9 dB allows for rounding.
            EXPECT_LE(computed_attenuation(f, 1), c.Amax + 1E-9L) << "filter " << i;
            EXPECT_GE(computed_attenuation(f, c.ws), c.Amin - 1E-9L) << "filter " << i;
        }
    }
}

TEST(BatchOrder, BadMasksAreRefusedWithStatus2AndNothingWritten)
{
    const std::vector<std::vector<std::string>> bad = {
        {"2", "1", "0.5", "40"},     // Fs < Fp
        {"1", "1", "0.5", "40"},     // Fs = Fp
        {"1", "2", "40", "40"},      // Amin = Amax
        {"1", "2", "40", "0.5"},     // Amin < Amax
        {"-1", "2", "0.5", "40"},    // negative
        {"1", "2", "0", "40"},       // zero
        {"1", "2", "meio", "40"},    // not a number
        {"1", "2", "0.5", "1e9999"},  // too large
        {"1", "2", "0.5"},           // three numbers
        {},
    };
    for (const auto& mask : bad) {
        const TTempDir dir;
        const std::string spec = dir.file("mascara.txt");
        std::vector<std::string> args = {"--order"};
        args.insert(args.end(), mask.begin(), mask.end());
        // Only a four-number mask gets a file argument, so the check below also shows that a
        // refused valid-looking mask creates no file.
        if (mask.size() == 4)
            args.push_back(spec);
        const TRun r = batch(args);
        const std::string shown = r.err;
        SCOPED_TRACE(shown);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("ondrel-batch: "), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(spec));
    }
    // Each kind of refusal also has its own message text.
    EXPECT_NE(batch({"--order", "2", "1", "0.5", "40"}).err.find("deve ser maior"), std::string::npos);
    EXPECT_NE(batch({"--order", "1", "2", "0.5"}).err.find("quatro números"), std::string::npos);
    EXPECT_NE(batch({"--order", "1", "2", "x", "40"}).err.find("não é um número"), std::string::npos);
    // --order combined with another option such as --list is refused as well.
    EXPECT_EQ(batch({"--list", "1", "--order", "1", "2", "0.5", "40"}).status, 2);
}

}  // namespace
