#include "exports/export_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

// Latin-1 letters U+00C0..U+00FF without their accents; '?' for the signs of
// that range that are not letters with an ASCII base.
constexpr std::string_view latin1_base =
    "AAAAAAACEEEEIIII"  // U+00C0..U+00CF (Æ becomes A)
    "DNOOOOO?OUUUUYTs"  // U+00D0..U+00DF
    "aaaaaaaceeeeiiii"  // U+00E0..U+00EF
    "dnooooo?ouuuuyty";  // U+00F0..U+00FF

}  // namespace

std::string exact_real(extended x)
{
    if (std::isnan(x))
        return "nan";
    if (std::isinf(x))
        return x > 0 ? "inf" : "-inf";
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 17);
    return std::string(text, result.ptr);
}

std::string ascii_text(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 < 0x80) {
            out += static_cast<char>(b0);
            ++i;
            continue;
        }
        // Two-byte sequences C3 80..C3 BF are U+00C0..U+00FF.
        if (b0 == 0xC3 && i + 1 < utf8.size()) {
            const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
            if ((b1 & 0xC0) == 0x80) {
                out += latin1_base[static_cast<std::size_t>(b1 - 0x80)];
                i += 2;
                continue;
            }
        }
        // Any other character: skip its continuation bytes.
        out += '?';
        ++i;
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            ++i;
    }
    return out;
}
