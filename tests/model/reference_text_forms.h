/*
 * Turns extended reals into fixed and exponent text by printing them with std::to_chars, reading
 * the output back as a TDecimal (a digit string and a power of ten) and rounding that digit string
 * half up. text_exp keeps w − 8 significant digits, from 2 to 18, in a d.ddd E±dddd form.
 * text_fixed rounds to d decimals and hands values from 1e36 up to text_exp. Both cap the width at
 * 255, write words for NaN and infinities, and right-align by UTF-8 length.
 */
#pragma once
// Today's text forms of reals, kept as the reference against which the faster
// ones are compared: decimal digits from std::to_chars (printf underneath),
// rounded on the digit string.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/text_forms.h"

namespace reference_forms {

namespace detail {

// The decimal value digits × 10^exp10, digits an unsigned integer string.
struct TDecimal {
    std::string digits;
    int exp10 = 0;
};

// The 18 most significant digits of ax (ax ≥ 0, finite).
inline TDecimal significant_digits(extended ax, int& leading_exponent)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, 17);
    std::string text(buf, res.ptr);                         // d.ddddddddddddddddde±x
    const auto e_pos = text.find('e');
    leading_exponent = std::atoi(text.c_str() + e_pos + 1);
    TDecimal dec;
    // With 17 digits after the point there are 18 in all: 123.456 gives "1.23456000000000000e+02",
    // so digits is "123456000000000000" and exp10 is 2 − 17 = −15.
    dec.digits = text.substr(0, 1) + text.substr(2, e_pos - 2);
    dec.exp10 = leading_exponent - 17;
    return dec;
}

// The digits the fixed form starts from: 18 significant digits from 10 up,
// otherwise the units digit and the first 17 decimals.
inline TDecimal fixed_digits(extended ax)
{
    int leading_exponent = 0;
    // From 10 up, 17 decimals would give more than 18 digits, so the scientific digits are used
    // instead.
    if (ax >= 10)
        return significant_digits(ax, leading_exponent);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::fixed, 17);
    std::string text(buf, res.ptr);
    const auto point = text.find('.');
    TDecimal dec;
    dec.digits = text.substr(0, point) + text.substr(point + 1);
    // 0.5 prints as "0.50000000000000000", giving digits "050000000000000000" with exp10 −17, so
    // the leading zero is kept.
    dec.exp10 = -static_cast<int>(text.size() - point - 1);
    return dec;
}

// Adds one to a decimal integer string, carrying leftward.
inline void increment(std::string& digits)
{
    for (auto i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // Reached only when every digit was 9: "999" becomes "000" and then "1000".
    digits.insert(digits.begin(), '1');
}

// value / 10^unit_exp10 rounded half up on the digit string, as an integer string.
inline std::string round_to_unit(const TDecimal& dec, int unit_exp10)
{
    const int shift = dec.exp10 - unit_exp10;
    if (shift >= 0)
        return dec.digits + std::string(static_cast<std::size_t>(shift), '0');
    // For digits "123456" with exp10 −3 (123.456) and unit_exp10 −1, cut is 2, kept is "1234" and
    // next is '5', so the result is "1235". A cut longer than the string rounds to 0.
    const auto cut = static_cast<std::size_t>(-shift);
    const auto len = dec.digits.size();
    std::string kept = cut < len ? dec.digits.substr(0, len - cut) : std::string("0");
    const char next = cut <= len ? dec.digits[len - cut] : '0';
    if (kept.empty())
        kept = "0";
    if (next >= '5')
        increment(kept);
    const auto first = kept.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : kept.substr(first);
}

inline std::string right_align(const std::string& s, int w)
{
    const auto len = utf8_length(s);
    // Text already as wide as w, or w ≤ 0, comes back unchanged and is never cut.
    if (w <= 0 || len >= static_cast<std::size_t>(w))
        return s;
    return std::string(static_cast<std::size_t>(w) - len, ' ') + s;
}

inline bool not_a_number_text(extended x, int w, std::string& out)
{
    if (std::isnan(x))
        out = right_align("Nan", w);
    else if (std::isinf(x))
        out = right_align(x > 0 ? "+Inf" : "-Inf", w);
    else
        return false;
    return true;
}

inline std::int8_t low_byte(int v)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(v & 0xFF));
}

}  // namespace detail

using namespace detail;

inline std::string text_exp(extended x, int w)
{
    w = std::min(w, 255);
    std::string special;
    if (not_a_number_text(x, w, special))
        return special;
    // w = 20 keeps 12 digits, any w up to 10 keeps 2, and any w from 26 up keeps all 18.
    const int ndigits = std::clamp(w - 8, 2, 18);
    int exponent = 0;
    TDecimal dec = significant_digits(std::fabs(x), exponent);
    std::string kept = dec.digits.substr(0, static_cast<std::size_t>(ndigits));
    if (ndigits < 18 && dec.digits[static_cast<std::size_t>(ndigits)] >= '5') {
        increment(kept);
        // A carry out of all nines adds a digit: 9.96 with 2 digits becomes "100", then "10" with
        // the exponent one higher, giving 1.0E+0001.
        if (kept.size() > static_cast<std::size_t>(ndigits)) {
            kept.pop_back();
            ++exponent;
        }
    }
    if (kept.find_first_not_of('0') == std::string::npos)
        exponent = 0;
    // Non-negative values, −0 included since it does not compare below zero, take a space where
    // the sign would go.
    std::string text(1, x < 0 ? '-' : ' ');
    text += kept[0];
    text += '.';
    text += kept.substr(1);
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    std::string e = std::to_string(std::abs(exponent));
    // The exponent is padded to four digits: 5 becomes "0005".
    text += std::string(e.size() < 4 ? 4 - e.size() : 0, '0') + e;
    return right_align(text, w);
}

inline std::string text_fixed(extended x, int w, int d)
{
    w = std::min(w, 255);
    d = std::clamp(d, 0, 216);
    std::string special;
    if (not_a_number_text(x, w, special))
        return special;
    const extended ax = std::fabs(x);
    if (ax >= 1e36L)
        return text_exp(x, w);
    std::string units = round_to_unit(fixed_digits(ax), -d);
    if (d > 0) {
        // Zeros are added in front so there is a units digit: "5" with d = 3 becomes "0005" and
        // then "0.005".
        if (units.size() < static_cast<std::size_t>(d) + 1)
            units.insert(0, static_cast<std::size_t>(d) + 1 - units.size(), '0');
        units.insert(units.size() - static_cast<std::size_t>(d), 1, '.');
    }
    // The sign is added after rounding, so −0.0004 with d = 3 rounds to "0" and prints as
    // "-0.000".
    if (x < 0)
        units.insert(units.begin(), '-');
    return right_align(units, w);
}


}  // namespace reference_forms
