#include "model/text_forms.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// 128-bit unsigned integers, which g++ and clang++ both provide on 64-bit targets.
__extension__ typedef unsigned __int128 TUint128;

constexpr std::uint64_t power_of_ten(int k)
{
    std::uint64_t p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    return p;
}

// 10^0 .. 10^19, all below 2^64.
constexpr std::array<std::uint64_t, 20> powers_of_ten = [] {
    std::array<std::uint64_t, 20> p{};
    for (int k = 0; k < 20; ++k)
        p[static_cast<std::size_t>(k)] = power_of_ten(k);
    return p;
}();

// An extended as m·2^e: the 80-bit format stores the 64-bit mantissa m (its
// leading bit explicit) in its first 8 bytes and the biased exponent in the
// next 15 bits, so no division or library call is needed to take it apart.
static_assert(std::numeric_limits<extended>::digits == 64 && std::numeric_limits<extended>::max_exponent == 16384,
              "the decimal conversion reads the 80-bit extended format");
struct TBinary {
    std::uint64_t mantissa = 0;
    int exponent = 0;
};

TBinary binary_parts(extended ax)
{
    unsigned char bytes[sizeof(extended)];
    std::memcpy(bytes, &ax, sizeof bytes);
    TBinary b;
    std::memcpy(&b.mantissa, bytes, 8);
    const int biased = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
    // A subnormal has the smallest exponent and no leading 1.
    b.exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
    return b;
}

// n / q rounded to nearest, ties to even: the rounding of the C library's
// decimal conversion (printf, std::to_chars) in the default rounding mode.
TUint128 divide_rounded(TUint128 n, TUint128 q)
{
    TUint128 quotient = n / q;
    const TUint128 remainder = n % q;
    const TUint128 rest = q - remainder;  // 2r > q ⇔ r > q − r, with no overflow
    if (remainder > rest || (remainder == rest && (quotient & 1) != 0))
        ++quotient;
    return quotient;
}

// ax·10^k rounded to an integer (ax ≥ 0, finite), exactly, as the decimal
// conversion rounds it; nothing when that needs more than 128 bits, or the
// result more than 64. ax = m·2^e with the 64-bit mantissa m.
std::optional<std::uint64_t> scaled_to_integer(extended ax, int k)
{
    if (ax == 0)
        return 0;
    if (k < -19 || k > 19)
        return std::nullopt;
    const TBinary b = binary_parts(ax);
    const std::uint64_t m = b.mantissa;
    const int e = b.exponent;
    TUint128 result = 0;
    if (k >= 0) {
        const TUint128 p = static_cast<TUint128>(m) * powers_of_ten[static_cast<std::size_t>(k)];  // < 2^128
        if (e >= 0) {
            if (e >= 64 || (e > 0 && (p >> (128 - e)) != 0))
                return std::nullopt;
            result = p << e;
        } else if (-e >= 129) {
            result = 0;  // below 2^128·2^−129 = 1/2
        } else if (-e == 128) {
            result = p > (static_cast<TUint128>(1) << 127) ? 1 : 0;  // a tie goes to 0, the even one
        } else {
            result = divide_rounded(p, static_cast<TUint128>(1) << -e);
        }
    } else {
        const TUint128 q = powers_of_ten[static_cast<std::size_t>(-k)];
        if (e >= 0) {
            if (e > 63)
                return std::nullopt;
            result = divide_rounded(static_cast<TUint128>(m) << e, q);
        } else {
            if (-e > 64)
                return std::nullopt;
            result = divide_rounded(m, q << -e);
        }
    }
    if (result > ~std::uint64_t{0})
        return std::nullopt;
    return static_cast<std::uint64_t>(result);
}

// The decimal value digits × 10^exp10. The digit string has `length` digits,
// zeros in front where digits is shorter.
struct TDecimal {
    std::uint64_t digits = 0;
    int exp10 = 0;
    int length = 18;
};

// The 18 most significant digits of ax (ax > 0, finite), d.ddd…×10^leading:
// digits in [10^17, 10^18). Nothing outside the range done with integers.
std::optional<TDecimal> significant_digits(extended ax, int& leading)
{
    const TBinary b = binary_parts(ax);
    const int e2 = b.exponent + std::bit_width(b.mantissa);
    // 2^(e2−1) ≤ ax < 2^e2; log10 of that, at most one too low.
    leading = static_cast<int>(std::floor((e2 - 1) * 0.30102999566398119521L));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::optional<std::uint64_t> d = scaled_to_integer(ax, 17 - leading);
        if (!d)
            return std::nullopt;
        if (*d < powers_of_ten[17]) {
            --leading;
        } else if (*d > powers_of_ten[18]) {
            ++leading;
        } else if (*d == powers_of_ten[18]) {
            // 9.99…95 rounded up, or exactly a power of ten: one more digit in front.
            ++leading;
            return TDecimal{powers_of_ten[17], leading - 17};
        } else {
            return TDecimal{*d, leading - 17};
        }
    }
    return std::nullopt;
}

// The same through the C library, for what the integers do not reach.
TDecimal significant_digits_by_library(extended ax, int& leading)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, 17);
    const std::string text(buf, res.ptr);  // d.ddddddddddddddddde±x
    const auto e_pos = text.find('e');
    leading = std::atoi(text.c_str() + e_pos + 1);
    std::uint64_t digits = 0;
    for (std::size_t i = 0; i < e_pos; ++i)
        if (text[i] != '.')
            digits = 10 * digits + static_cast<std::uint64_t>(text[i] - '0');
    return {digits, leading - 17};
}

TDecimal exponent_digits(extended ax, int& leading)
{
    if (ax == 0) {
        leading = 0;
        return {0, -17};
    }
    if (const std::optional<TDecimal> d = significant_digits(ax, leading))
        return *d;
    return significant_digits_by_library(ax, leading);
}

// The digits the fixed form starts from: 18 significant digits from 10 up,
// otherwise the units digit and the first 17 decimals (ax < 10^36).
TDecimal fixed_digits(extended ax)
{
    int leading = 0;
    if (ax >= 10)
        return exponent_digits(ax, leading);
    // ax·10^17 < 10^18 + 1: within 64 bits; 10^18 itself when rounded up to 10.
    const std::uint64_t digits = *scaled_to_integer(ax, 17);
    return {digits, -17, digits >= powers_of_ten[18] ? 19 : 18};
}

// The decimal digits of v, with zeros in front up to `length`.
void append_digits(std::string& out, std::uint64_t v, int length = 1)
{
    char buf[24];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = n; i < length; ++i)
        out += '0';
    while (n > 0)
        out += buf[--n];
}

// value / 10^unit_exp10 rounded half up on the digit string, as an integer string.
std::string round_to_unit(const TDecimal& dec, int unit_exp10)
{
    std::string out;
    const int shift = dec.exp10 - unit_exp10;
    if (shift >= 0) {
        append_digits(out, dec.digits, dec.length);
        out.append(static_cast<std::size_t>(shift), '0');
        return out;
    }
    const int cut = -shift;
    // The digits kept and the first one dropped; beyond the string both are 0.
    std::uint64_t kept = 0;
    std::uint64_t next = 0;
    if (cut <= 19) {
        kept = cut == 19 ? dec.digits / powers_of_ten[19] : dec.digits / powers_of_ten[static_cast<std::size_t>(cut)];
        next = dec.digits / powers_of_ten[static_cast<std::size_t>(cut - 1)] % 10;
    }
    if (next >= 5)
        ++kept;
    append_digits(out, kept);
    return out;
}

std::string right_align(std::string s, int w)
{
    const auto len = utf8_length(s);
    if (w <= 0 || len >= static_cast<std::size_t>(w))
        return s;
    s.insert(0, static_cast<std::size_t>(w) - len, ' ');
    return s;
}

bool not_a_number_text(extended x, int w, std::string& out)
{
    if (std::isnan(x))
        out = right_align("Nan", w);
    else if (std::isinf(x))
        out = right_align(x > 0 ? "+Inf" : "-Inf", w);
    else
        return false;
    return true;
}

std::int8_t low_byte(int v)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(v & 0xFF));
}

}  // namespace

std::string text_exp(extended x, int w)
{
    w = std::min(w, 255);
    std::string special;
    if (not_a_number_text(x, w, special))
        return special;
    const int ndigits = std::clamp(w - 8, 2, 18);
    int exponent = 0;
    const TDecimal dec = exponent_digits(std::fabs(x), exponent);
    // The first ndigits of the 18, rounded half up on the next one.
    const int cut = 18 - ndigits;
    std::uint64_t kept = dec.digits / powers_of_ten[static_cast<std::size_t>(cut)];
    // Near the largest extended, 1.18973149535723176502E+4932, rounding up would
    // write a number above it, which reads back as no number at all: the
    // digits are cut there instead.
    constexpr std::uint64_t largest_digits = 118973149535723176;  // its first 18, cut
    constexpr int largest_exponent = 4932;
    if (exponent == largest_exponent &&
        dec.digits / powers_of_ten[static_cast<std::size_t>(cut)] >=
            largest_digits / powers_of_ten[static_cast<std::size_t>(cut)]) {
        kept = largest_digits / powers_of_ten[static_cast<std::size_t>(cut)];
    } else if (cut > 0 && dec.digits / powers_of_ten[static_cast<std::size_t>(cut - 1)] % 10 >= 5) {
        ++kept;
        if (kept == powers_of_ten[static_cast<std::size_t>(ndigits)]) {
            kept /= 10;
            ++exponent;
        }
    }
    if (kept == 0)
        exponent = 0;
    std::string digits;
    append_digits(digits, kept, ndigits);
    std::string text;
    text.reserve(static_cast<std::size_t>(std::max(w, ndigits + 8)));
    text += x < 0 ? '-' : ' ';
    text += digits[0];
    text += '.';
    text.append(digits, 1);
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    append_digits(text, static_cast<std::uint64_t>(std::abs(exponent)), 4);
    return right_align(std::move(text), w);
}

std::string text_fixed(extended x, int w, int d)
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
        if (units.size() < static_cast<std::size_t>(d) + 1)
            units.insert(0, static_cast<std::size_t>(d) + 1 - units.size(), '0');
        units.insert(units.size() - static_cast<std::size_t>(d), 1, '.');
    }
    if (x < 0)
        units.insert(units.begin(), '-');
    return right_align(std::move(units), w);
}

std::string text_int(std::int32_t i, int w)
{
    return right_align(std::to_string(i), std::min(w, 255));
}

std::string text_str(const std::string& s, int w)
{
    return right_align(s, std::min(w, 255));
}

std::string text_bool(bool b)
{
    return b ? "TRUE" : "FALSE";
}

std::string fmt_int(std::int32_t i)
{
    return text_int(i, 0);
}

std::string fmt_real(int w, int d, extended x)
{
    const int w8 = low_byte(w);
    const int d8 = low_byte(d);
    std::string text = d8 >= 0 ? text_fixed(x, w8, d8) : text_exp(x, w8);
    if (text.size() > 40)
        text.resize(40);
    return text;
}

std::string fmt_compact(extended x)
{
    std::string text = text_exp(x, 23);
    if (!text.empty() && text[0] == ' ')
        text.erase(0, 1);
    const auto e_pos = text.find('E');
    if (e_pos == std::string::npos)
        return text.substr(text.find_first_not_of(' '));  // Nan, +Inf, -Inf
    std::string mantissa = text.substr(0, e_pos);
    const char exp_sign = text[e_pos + 1];
    std::string exp_digits = text.substr(e_pos + 2);
    exp_digits.erase(0, std::min(exp_digits.find_first_not_of('0'), exp_digits.size()));
    while (!mantissa.empty() && mantissa.back() == '0')
        mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.')
        mantissa.pop_back();
    if (exp_digits.empty())
        return mantissa;
    return mantissa + 'E' + exp_sign + exp_digits;
}

extended power(extended base, extended exponent)
{
    return std::exp(exponent * std::log(base));
}

std::size_t utf8_length(const std::string& s)
{
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string utf8_left(const std::string& s, std::size_t count)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (chars == count)
                return s.substr(0, i);
            ++chars;
        }
    }
    return s;
}

std::string short_real(extended x)
{
    if (!std::isfinite(x))
        return fmt_compact(x);
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, x);
    return std::string(text, result.ptr);
}
