#pragma once
// Text files: Windows-1252 bytes with CR LF line ends, converted to and from the
// core's UTF-8 at this boundary only. Errors are TIoError carrying the file's
// name and the reason, in Portuguese.

#include <cstdint>
#include <optional>
#include <string>

#include "model/atomic_file.h"
#include "model/io_error.h"
#include "numeric/extended.h"

// Characters outside Windows-1252 become '?'.
std::string utf8_to_cp1252(const std::string& utf8);
std::string cp1252_to_utf8(const std::string& bytes);

// Creates or replaces a file whole (TAtomicFile): the file appears at close(),
// and a writer destroyed before it, or any error, leaves the old file untouched.
class TTextFileWriter {
public:
    explicit TTextFileWriter(const std::string& path, std::optional<TWriteFault> fault = std::nullopt)
        : file_(path, fault)
    {
    }

    void write_line(const std::string& utf8_text);
    void close() { file_.commit(); }
    const std::string& path() const { return file_.path(); }

private:
    TAtomicFile file_;
};

// Reads numbers the way the program's own files are read: each number found by
// skipping blanks and line ends before it, then delimited by the next blank.
class TTextFileReader {
public:
    // Reads the whole file; a folder, or anything above max_bytes, is refused.
    explicit TTextFileReader(const std::string& path);
    static constexpr std::size_t max_bytes = 16 * 1024 * 1024;

    std::int32_t read_int();
    extended read_real();
    std::string read_line();  // the rest of the current line, without its end (UTF-8)
    void skip_line();
    bool at_end() const { return pos_ >= bytes_.size(); }
    const std::string& path() const { return path_; }

private:
    std::string next_token();
    [[noreturn]] void fail_number(const std::string& token) const;
    std::string path_;
    std::string bytes_;
    std::size_t pos_ = 0;
    int line_ = 1;
};
