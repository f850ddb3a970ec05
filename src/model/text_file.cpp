/*
 * Converts text between the program's UTF-8 and the Windows-1252 bytes its files hold. The writer
 * converts each line and appends CR LF before passing it to the atomic file. The reader loads the
 * whole file in its constructor. Every later read then moves one cursor, pos_, over those bytes,
 * while line_ counts line ends for error messages. Numbers are parsed from the raw bytes, and only
 * returned lines and messages are converted.
 */
#include "model/text_file.h"

#include "model/numeric_field.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr char32_t cp1252_high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Encodes one code point in one to four bytes, depending on its size. For example, U+00E9 becomes
// 0xC3 0xA9.
void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 character at s[i], advancing i; invalid bytes give U+FFFD.
char32_t next_code_point(const std::string& s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80)
        return b0;
    // The lead byte fixes how many continuation bytes follow. A continuation byte (0x80–0xBF) in
    // the lead position is invalid.
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    // Keeps the lead byte's payload bits. For C3 A9, extra is 1, c starts as 0x03 and becomes
    // 0x03·64 + 0x29 = 0xE9.
    char32_t c = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // A truncated sequence or a missing continuation byte stops decoding here. i is left at
        // the offending byte, so that byte is decoded next.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

std::string utf8_to_cp1252(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = next_code_point(utf8, i);
        // Below 0x80 and from 0xA0 to 0xFF, Windows-1252 bytes equal their code points, so those
        // characters pass through unchanged.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (cp1252_high[k] == c && c != 0)
                mapped = static_cast<char>(0x80 + k);
        out += mapped;
    }
    return out;
}

std::string cp1252_to_utf8(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Only bytes 0x80–0x9F need the table. Unassigned bytes there become U+FFFD instead of
        // being dropped.
        if (b >= 0x80 && b <= 0x9F)
            append_utf8(out, cp1252_high[b - 0x80] != 0 ? cp1252_high[b - 0x80] : 0xFFFD);
        else
            append_utf8(out, b);
    }
    return out;
}

void TTextFileWriter::write_line(const std::string& utf8_text)
{
    file_.write(utf8_to_cp1252(utf8_text) + "\r\n");
}

TTextFileReader::TTextFileReader(const std::string& path) : path_(path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw_io_error(path, io_cannot_open, errno);
    struct stat status {};
    // A failed fstat or a folder leaves reason set. That skips the read loop, and the descriptor
    // is still closed below.
    int reason = fstat(fd, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
    char chunk[64 * 1024];
    while (reason == 0) {
        const ssize_t count = read(fd, chunk, sizeof chunk);
        if (count == 0)
            break;
        if (count < 0) {
            // An interrupted read is simply retried.
            if (errno != EINTR)
                reason = errno;
            continue;
        }
        bytes_.append(chunk, static_cast<std::size_t>(count));
        // The size is checked after each chunk, so at most one chunk beyond max_bytes is ever
        // held.
        if (bytes_.size() > max_bytes)
            reason = EFBIG;  // no file of the program is near this: a device, or junk
    }
    close(fd);
    if (reason != 0)
        throw_io_error(path, io_cannot_read, reason);
}

std::string TTextFileReader::next_token()
{
    // Line ends skipped before a token are counted, so line_ is the token's own line in error
    // messages.
    while (pos_ < bytes_.size() && is_blank(bytes_[pos_])) {
        if (bytes_[pos_] == '\n')
            ++line_;
        ++pos_;
    }
    if (pos_ >= bytes_.size())
        throw TIoError(path_ + ": fim inesperado do arquivo na linha " + std::to_string(line_));
    const std::size_t start = pos_;
    while (pos_ < bytes_.size() && !is_blank(bytes_[pos_]))
        ++pos_;
    return bytes_.substr(start, pos_ - start);
}

void TTextFileReader::fail_number(const std::string& token) const
{
    // At most 40 bytes of the token are shown. They are converted because the message itself is
    // UTF-8.
    std::string shown = cp1252_to_utf8(token.substr(0, 40));
    throw TIoError(path_ + ": número inválido \"" + shown + "\" na linha " + std::to_string(line_));
}

std::int32_t TTextFileReader::read_int()
{
    const std::string token = next_token();
    std::int32_t value = 0;
    if (!parse_int_text(token, value))
        fail_number(token);
    return value;
}

extended TTextFileReader::read_real()
{
    const std::string token = next_token();
    extended value = 0;
    if (!parse_real_text(token, value))
        fail_number(token);
    return value;
}

std::string TTextFileReader::read_line()
{
    const std::size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != '\n' && bytes_[pos_] != '\r')
        ++pos_;
    std::string line = bytes_.substr(start, pos_ - start);
    // Consumes the line end as well, so the next read starts on the following line.
    skip_line();
    return cp1252_to_utf8(line);
}

void TTextFileReader::skip_line()
{
    while (pos_ < bytes_.size() && bytes_[pos_] != '\n' && bytes_[pos_] != '\r')
        ++pos_;
    // Accepts CR LF, a lone CR or a lone LF as one line end. line_ advances even when the file
    // ends without one.
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r')
        ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n')
        ++pos_;
    ++line_;
}

