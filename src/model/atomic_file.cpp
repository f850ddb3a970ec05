#include "model/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstring>

namespace {

constexpr std::size_t buffer_limit = 64 * 1024;
constexpr int max_link_hops = 40;  // as the kernel's own limit
constexpr std::size_t max_name = 255;

// The temporary files of writes in progress, for a signal handler to remove:
// fixed storage, as a handler may not allocate.
constexpr int max_pending = 16;
char pending_names[max_pending][PATH_MAX];
volatile std::sig_atomic_t pending_used[max_pending];

int register_pending(const std::string& name)
{
    if (name.size() >= PATH_MAX)
        return -1;
    for (int k = 0; k < max_pending; ++k) {
        if (pending_used[k] == 0) {
            std::memcpy(pending_names[k], name.c_str(), name.size() + 1);
            pending_used[k] = 1;
            return k;
        }
    }
    return -1;
}

void unregister_pending(int& slot)
{
    if (slot >= 0)
        pending_used[slot] = 0;
    slot = -1;
}

extern "C" void remove_and_die(int sig)
{
    remove_unfinished_files();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

std::string folder_of(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool starts_with(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// What a path stands for once its symbolic links are followed.
struct TTarget {
    std::string path;
    bool in_place = false;  // not a regular file: written where it is
    bool exists = false;
    struct stat status {};
};

TTarget resolve(const std::string& path)
{
    std::string p = path;
    for (int hops = 0;; ++hops) {
        struct stat status {};
        if (lstat(p.c_str(), &status) != 0) {
            if (errno == ENOENT)
                return {p, false, false, {}};
            throw_io_error(path, io_cannot_create, errno);
        }
        if (S_ISREG(status.st_mode))
            return {p, false, true, status};
        if (S_ISDIR(status.st_mode))
            throw_io_error(path, io_cannot_create, EISDIR);
        if (!S_ISLNK(status.st_mode))
            return {path, true, true, status};  // a device, a pipe, a socket
        // The descriptors of /proc and /dev/fd name open files, pipes included:
        // renaming over what they point to would take the file from its owner.
        if (starts_with(p, "/proc/") || starts_with(p, "/dev/fd/"))
            return {path, true, true, status};
        if (hops >= max_link_hops)
            throw_io_error(path, io_cannot_create, ELOOP);
        char link[PATH_MAX];
        const ssize_t size = readlink(p.c_str(), link, sizeof link - 1);
        if (size < 0)
            throw_io_error(path, io_cannot_create, errno);
        const std::string to(link, static_cast<std::size_t>(size));
        p = to.starts_with('/') ? to : folder_of(p) + "/" + to;
    }
}

// ".<name>.tmp-<pid>[-k]", the name shortened to keep within the limit of a name.
std::string temporary_name(const std::string& target, int attempt)
{
    std::string suffix = ".tmp-" + std::to_string(getpid());
    if (attempt > 0)
        suffix += "-" + std::to_string(attempt);
    std::string name = name_of(target);
    if (name.size() + suffix.size() + 1 > max_name)
        name.resize(max_name - suffix.size() - 1);
    return folder_of(target) + "/." + name + suffix;
}

// The process number of a temporary name of `name` (".<name>.tmp-<pid>" or
// ".<name>.tmp-<pid>-<k>"), or 0 for any other name.
long writer_of(const std::string& entry, const std::string& prefix)
{
    if (!entry.starts_with(prefix))
        return 0;
    long pid = 0;
    std::size_t i = prefix.size();
    for (; i < entry.size() && entry[i] >= '0' && entry[i] <= '9' && pid < 100000000; ++i)
        pid = 10 * pid + (entry[i] - '0');
    if (i == prefix.size())
        return 0;
    if (i < entry.size()) {
        if (entry[i] != '-' || i + 1 == entry.size())
            return 0;
        for (++i; i < entry.size(); ++i)
            if (entry[i] < '0' || entry[i] > '9')
                return 0;
    }
    return pid;
}

// The temporary files of this target left by writers that no longer exist
// (killed by SIGKILL, or by a power cut), removed before a new one is made.
// A writer still running keeps its own.
void remove_stale_temporaries(const std::string& target)
{
    const std::string prefix = "." + name_of(target) + ".tmp-";
    if (prefix.size() > max_name)
        return;
    const std::string folder = folder_of(target);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = readdir(dir)) {
        const long pid = writer_of(entry->d_name, prefix);
        if (pid > 0 && pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            unlink((folder + "/" + entry->d_name).c_str());
    }
    closedir(dir);
}

void sync_folder(const std::string& folder)
{
    // After the rename the new file is in place whatever this says; a file
    // system that cannot flush a folder is no reason to report a failure.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

}  // namespace

TAtomicFile::TAtomicFile(const std::string& path, std::optional<TWriteFault> fault)
    : path_(path), fault_(fault)
{
    const TTarget target = resolve(path);
    if (target.in_place) {
        in_place_ = true;
        writing_ = path;
        fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0)
            fail(io_cannot_create, errno);
        return;
    }
    // A file that may not be written keeps saying so, even if its folder would
    // let a new one take its place.
    if (target.exists && access(target.path.c_str(), W_OK) != 0)
        throw_io_error(path, io_cannot_create, errno);
    target_ = target.path;
    open_temporary(target.path, target.exists, target.status.st_mode & 07777, target.status.st_uid,
                   target.status.st_gid);
}

void TAtomicFile::open_temporary(const std::string& target, bool existed, unsigned mode, unsigned uid,
                                 unsigned gid)
{
    remove_stale_temporaries(target);
    // A name left by a writer that died with the same process number is not
    // taken over: another name is tried.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        writing_ = temporary_name(target, attempt);
        fd_ = open(writing_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt >= 100)) {
            const int reason = errno;
            writing_.clear();
            // A folder that is there but takes no new file (/proc, /sys) says
            // ENOENT, which would send the person looking for a missing folder.
            struct stat folder {};
            if (reason == ENOENT && stat(folder_of(target).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode)) {
                discard();
                throw TIoError(path_ + ": " + io_cannot_create + ": a pasta não aceita arquivos novos");
            }
            fail(io_cannot_create, reason);
        }
    }
    slot_ = register_pending(writing_);
    if (existed) {
        // Best effort: only root may give the file another owner.
        (void)!fchown(fd_, uid, gid);
        (void)!fchmod(fd_, mode);
    }
}

TAtomicFile::~TAtomicFile()
{
    discard();
}

void TAtomicFile::write(std::string_view bytes)
{
    if (fd_ < 0)
        fail(io_cannot_write, EBADF);
    buffer_.append(bytes);
    if (buffer_.size() >= buffer_limit)
        write_buffer();
}

void TAtomicFile::write_buffer()
{
    std::size_t done = 0;
    while (done < buffer_.size()) {
        std::size_t chunk = buffer_.size() - done;
        if (fault_) {
            const std::size_t room = fault_->after_bytes > written_ ? fault_->after_bytes - written_ : 0;
            if (room == 0)
                fail(io_cannot_write, fault_->errnum);
            chunk = std::min(chunk, room);
        }
        const ssize_t count = ::write(fd_, buffer_.data() + done, chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            fail(io_cannot_write, count < 0 ? errno : EIO);
        done += static_cast<std::size_t>(count);
        written_ += static_cast<std::size_t>(count);
    }
    buffer_.clear();
}

void TAtomicFile::commit()
{
    if (committed_)
        return;
    if (fd_ < 0)
        fail(io_cannot_save, EBADF);
    write_buffer();
    if (!in_place_ && fsync(fd_) != 0)
        fail(io_cannot_save, errno);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 && errno != EINTR)
        fail(io_cannot_save, errno);
    if (!in_place_) {
        if (rename(writing_.c_str(), target_.c_str()) != 0)
            fail(io_cannot_save, errno);
        unregister_pending(slot_);
        writing_.clear();
        sync_folder(folder_of(target_));
    }
    committed_ = true;
}

void TAtomicFile::discard() noexcept
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!in_place_ && !writing_.empty())
        unlink(writing_.c_str());
    writing_.clear();
    unregister_pending(slot_);
    buffer_.clear();
}

void TAtomicFile::fail(const char* what, int errnum)
{
    discard();
    throw_io_error(path_, what, errnum);
}

void remove_unfinished_files() noexcept
{
    for (int k = 0; k < max_pending; ++k)
        if (pending_used[k] != 0)
            unlink(pending_names[k]);
}

void remove_unfinished_files_on_signals()
{
    for (const int sig : {SIGINT, SIGTERM, SIGHUP})
        std::signal(sig, remove_and_die);
}
