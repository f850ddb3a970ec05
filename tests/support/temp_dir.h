#pragma once
// A fresh folder for a test's files, removed with everything in it afterwards.

#include <filesystem>
#include <string>

class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The bytes of a file, and writing bytes to one.
std::string read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::string& bytes);
// Lines joined with CR LF, each line ended by it.
std::string crlf_lines(std::initializer_list<std::string> lines);
