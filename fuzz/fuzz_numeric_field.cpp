// The parsers of typed and read numbers on any text, and the number forms of
// the files on what they accept: what is written from a number reads back as
// that number to the digits written.

#include <cmath>
#include <limits>

#include "fuzz/fuzz_support.h"
#include "model/numeric_field.h"
#include "model/text_forms.h"

namespace {

struct TNoUI : TUserInterface {
    bool ask_yes_no(const std::string&) override { return false; }
    void ask_int(const std::string&, std::int32_t&) override {}
    void ask_real(const std::string&, extended&) override {}
    std::optional<std::string> choose_open_file() override { return std::nullopt; }
    std::optional<std::string> choose_save_file(TSaveFilter) override { return std::nullopt; }
    void show_error(const std::string&) override {}
    void print_log() const {}

protected:
    void write_log_line(const std::string&) override {}
};

// x read back from a text of `digits` significant digits.
bool reads_back(const std::string& text, extended x, int digits)
{
    extended y = 0;
    if (!parse_real_text(text, y))
        return false;
    const extended tolerance = std::pow(extended{10}, extended(1 - digits));
    return std::fabs(y - x) <= tolerance * std::fabs(x) + std::numeric_limits<extended>::denorm_min();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TNoUI ui;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::int32_t i = 0;
    if (parse_int_text(text, i)) {
        std::int32_t back = 0;
        FUZZ_CHECK(parse_int_text(fmt_int(i), back) && back == i, ui);
    }
    extended x = 0;
    if (!parse_real_text(text, x))
        return 0;
    FUZZ_CHECK(std::isfinite(x), ui);
    FUZZ_CHECK(reads_back(field_general_format(x), x, 15), ui);
    FUZZ_CHECK(reads_back(fmt_compact(x), x, 15), ui);
    FUZZ_CHECK(reads_back(text_exp(x, 23), x, 15), ui);
    FUZZ_CHECK(reads_back(text_exp(x, 0), x, 2), ui);
    // 18 decimals, of which a number below 10 has its first 17 and one 0, and a
    // larger one its first 18 digits.
    extended fixed = 0;
    FUZZ_CHECK(parse_real_text(text_fixed(x, 26, 18), fixed), ui);
    FUZZ_CHECK(std::fabs(fixed - x) <= 1E-17L * std::fabs(x) + 1E-17L, ui);
    // Any field width and decimals the parameters may hold.
    const int w = static_cast<int>(size % 300) - 20;
    const int d = static_cast<int>((size * 7) % 300) - 40;
    FUZZ_CHECK(fmt_real(w, d, x).size() <= 40, ui);
    return 0;
}
