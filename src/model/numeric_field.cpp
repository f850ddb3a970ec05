/*
 * Parses the numbers a user types into edit fields strictly, with the same result in any locale,
 * and writes reals back in a compact general format. The real parser checks the whole grammar by
 * hand before std::from_chars converts the text. Only when from_chars reports the value out of
 * range does it fall back to strtold_l in the C locale.
 */
#include "model/numeric_field.h"

#include <charconv>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

bool parse_int_text(const std::string& text, std::int32_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    // "$1F" and "0x1F" both read as 31. The sign comes before the prefix, so "-$1F" is −31.
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return false;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // from_chars on a signed type would accept a sign of its own, which would let "--5" or "$-5"
    // through.
    if (*first == '+' || *first == '-')
        return false;
    std::int64_t magnitude = 0;
    auto res = std::from_chars(first, last, magnitude, base);
    if (res.ec != std::errc() || res.ptr != last)
        return false;
    // The magnitude is read into 64 bits, so "-2147483648" fits before the range check. Anything
    // beyond 32 bits fails there.
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

namespace {

// from_chars refuses both ends of the range alike. A magnitude too small for a
// normal number reads as the subnormal, or the zero, nearest to it: the program
// writes such numbers, rounded to 15 digits, from ones it read. An overflow has
// no finite value. The text is known to be a plain decimal number here; the C
// locale keeps its point a point whatever the program's locale says.
bool read_out_of_range(const char* text, extended& value)
{
    // Created on the first out-of-range text and kept for the rest of the run.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    errno = 0;
    const extended parsed = strtold_l(text, nullptr, c_locale);
    if (std::isinf(parsed))
        return false;
    value = parsed;
    return true;
}

}  // namespace

bool parse_real_text(const std::string& text, extended& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, ++digits;
    }
    // A sign alone, a bare "." or an empty text has no digits and is refused.
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exp_digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, ++exp_digits;
        if (exp_digits == 0)
            return false;
    }
    // The hand scan also keeps out texts that from_chars would accept, such as "inf" or "nan", and
    // anything after the number.
    if (i != text.size())
        return false;
    // from_chars takes no leading '+'.
    std::size_t from = start + (text[start] == '+' ? 1 : 0);
    extended parsed = 0;
    auto res = std::from_chars(text.data() + from, text.data() + text.size(), parsed);
    // The value is too large or too small for an extended. read_out_of_range decides which of
    // those still yields a value.
    if (res.ec == std::errc::result_out_of_range)
        return read_out_of_range(text.c_str() + from, value);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

std::string field_general_format(extended x)
{
    if (std::isnan(x))
        return "Nan";
    if (std::isinf(x))
        return x > 0 ? "Inf" : "-Inf";
    // Negative zero also compares equal to zero and prints as "0".
    if (x == 0)
        return "0";
    char buf[64];
    // Scientific form with 14 decimals gives 15 significant digits: 123.45 becomes
    // "1.23450000000000e+02".
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    std::string text(buf, res.ptr);  // [-]d.ddddddddddddddde±x, rounded to 15 digits
    const auto e_pos = text.find('e');
    const int exponent = std::atoi(text.c_str() + e_pos + 1);
    const bool negative = text[0] == '-';
    std::string digits = text.substr(negative ? 1 : 0, e_pos - (negative ? 1 : 0));
    digits.erase(1, 1);  // the point
    // Removing the point and the trailing zeros from "1.23450000000000" leaves "12345", with
    // exponent 2.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = negative ? "-" : "";
    // Examples: 123.45 gives "123" + "." + "45"; 1200 (digits "12", exponent 3) gives "1200";
    // 0.001 (exponent −3) gives "0.001"; 1E20 gives "1E20".
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
            out += digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
        } else {
            out += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                   digits.substr(static_cast<std::size_t>(exponent) + 1);
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1)
        out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
    return out;
}
