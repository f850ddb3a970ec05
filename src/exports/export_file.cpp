#include "exports/export_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/text_file.h"

namespace {

[[noreturn]] void fail(const std::string& path, const char* what, const std::string& reason)
{
    throw TIoError(path + ": " + what + ": " + reason);
}

}  // namespace

void write_export_file(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".ondrel-tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        fail(path, "cannot create the file", std::strerror(errno));
    std::string reason;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!ok)
        reason = std::strerror(errno);
    if (ok && std::fflush(file) != 0) {
        ok = false;
        reason = std::strerror(errno);
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        reason = std::strerror(errno);
    }
    std::error_code ignored;
    if (!ok) {
        std::filesystem::remove(temporary, ignored);
        fail(path, "cannot write the file", reason);
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, path, renamed);
    if (renamed) {
        std::filesystem::remove(temporary, ignored);
        fail(path, "cannot write the file", renamed.message());
    }
}
