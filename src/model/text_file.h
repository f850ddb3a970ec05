#pragma once
// Text files: Windows-1252 bytes with CR LF line ends, converted to and from the
// core's UTF-8 at this boundary only. Errors are TIoError carrying the file's
// name and the system's reason.

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "numeric/extended.h"

struct TIoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Characters outside Windows-1252 become '?'.
std::string utf8_to_cp1252(const std::string& utf8);
std::string cp1252_to_utf8(const std::string& bytes);

class TTextFileWriter {
public:
    explicit TTextFileWriter(const std::string& path);  // creates or replaces
    ~TTextFileWriter();
    TTextFileWriter(const TTextFileWriter&) = delete;
    TTextFileWriter& operator=(const TTextFileWriter&) = delete;

    void write_line(const std::string& utf8_text);
    void close();
    const std::string& path() const { return path_; }

private:
    [[noreturn]] void fail(const char* what);
    std::string path_;
    std::FILE* file_ = nullptr;
};

// Reads numbers the way the program's own files are read: each number found by
// skipping blanks and line ends before it, then delimited by the next blank.
class TTextFileReader {
public:
    explicit TTextFileReader(const std::string& path);  // reads the whole file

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
