#pragma once
// A file written whole or not at all. A regular file is written to a temporary
// file in the same folder (".<name>.tmp-<pid>"), flushed to the disk and renamed
// over the target, and the folder is flushed too: a full disk, a signal or a
// second writer of the same file never leaves a cut file nor loses the one that
// was there. A symbolic link is followed to the file it names, which keeps its
// permissions. A target that is not a regular file (a device such as
// /dev/stdout, a pipe) is written in place, as nothing can be renamed over it.
//
// A temporary file of the same target left by a writer that no longer exists
// (killed by SIGKILL) is removed when the next one is made.
//
// Every error throws TIoError naming the file and the reason in Portuguese, after
// removing the temporary file; the target is then as it was.

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/io_error.h"

// A write that fails once this many bytes have reached the file, with this error:
// how tests meet a full disk without one.
struct TWriteFault {
    std::size_t after_bytes = 0;
    int errnum = ENOSPC;
};

class TAtomicFile {
public:
    explicit TAtomicFile(const std::string& path, std::optional<TWriteFault> fault = std::nullopt);
    // Not committed: the temporary file is removed and the target left as it was.
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    void write(std::string_view bytes);
    // The target now holds exactly the bytes written. Once done, a second call
    // does nothing.
    void commit();
    // Gives up: the target stays as it was. Safe to call more than once.
    void discard() noexcept;

    const std::string& path() const { return path_; }
    // The file being written: the temporary file, or the target when in place.
    const std::string& writing_path() const { return writing_; }
    bool in_place() const { return in_place_; }

private:
    void open_temporary(const std::string& target, bool existed, unsigned mode, unsigned uid, unsigned gid);
    void write_buffer();
    [[noreturn]] void fail(const char* what, int errnum);

    std::string path_;     // as the caller named it
    std::string target_;   // the regular file it stands for, links followed
    std::string writing_;  // where the bytes go
    bool in_place_ = false;
    int fd_ = -1;
    std::string buffer_;
    std::size_t written_ = 0;
    std::optional<TWriteFault> fault_;
    int slot_ = -1;  // in the list of files to remove on a signal
    bool committed_ = false;
};

// Removes the temporary files of writes in progress. Safe in a signal handler.
void remove_unfinished_files() noexcept;
// On SIGINT, SIGTERM and SIGHUP: remove_unfinished_files(), then die of the signal.
void remove_unfinished_files_on_signals();
