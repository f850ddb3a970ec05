#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "model/atomic_file.h"
#include "model/text_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The names in a folder, sorted.
std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// 3000 lines of 40 bytes with their CR LF: more than one buffer of the writer.
void write_table(TTextFileWriter& out)
{
    for (int i = 1; i <= 3000; ++i)
        out.write_line("linha " + std::to_string(i) + std::string(28 - std::to_string(i).size(), '.'));
}
constexpr std::size_t table_bytes = 3000 * 36;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

// A write that fails at any point, the last byte included, leaves the file that
// was there as it was and nothing else in its folder.
TEST(AtomicFile, FailureAfterAnyNumberOfBytesKeepsTheOldFile)
{
    TTempDir dir;
    const std::string path = dir.file("keep.txt");
    const std::string old = crlf_lines({"tabela antiga"});
    for (const std::size_t after : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                                    table_bytes - 1}) {
        SCOPED_TRACE(after);
        write_bytes(path, old);
        try {
            TTextFileWriter out(path, TWriteFault{after, ENOSPC});
            write_table(out);
            out.close();
            ADD_FAILURE() << "no error";
        } catch (const TIoError& e) {
            EXPECT_EQ(std::string(e.what()), path + ": " + io_cannot_write + ": não há espaço livre no disco");
        }
        EXPECT_EQ(read_bytes(path), old);
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"keep.txt"});
    }
    TTextFileWriter out(path, TWriteFault{table_bytes, ENOSPC});  // room for all of it
    write_table(out);
    out.close();
    EXPECT_EQ(read_bytes(path).size(), table_bytes);
}

TEST(AtomicFile, ReplacesWholeKeepingThePermissions)
{
    TTempDir dir;
    const std::string path = dir.file("t.txt");
    write_bytes(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    {
        TTextFileWriter out(path);
        out.write_line("nova");
        EXPECT_EQ(read_bytes(path), "old");  // nothing shows before the end
        out.close();
    }
    EXPECT_EQ(read_bytes(path), "nova\r\n");
    {
        TTextFileWriter again(path);
        again.write_line("de novo");
        again.close();
        again.close();  // nothing more to do
    }
    EXPECT_EQ(read_bytes(path), "de novo\r\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"t.txt"});

    {
        TTextFileWriter out(path);  // given up before its end: the file stays
        out.write_line("outra");
    }
    EXPECT_EQ(read_bytes(path), "de novo\r\n");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"t.txt"});
}

// Two writers of one file: the last to finish wins, whole.
TEST(AtomicFile, TwoWritersLeaveOneWholeFile)
{
    TTempDir dir;
    const std::string path = dir.file("t.txt");
    TTextFileWriter first(path), second(path);
    write_table(first);
    second.write_line("curta");
    second.close();
    first.close();
    EXPECT_EQ(read_bytes(path).size(), table_bytes);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"t.txt"});
}

// A link is followed to its file, in another folder or beside it; the link stays
// a link. A link to nothing yet creates the file it names.
TEST(AtomicFile, SymbolicLinkIsFollowedToItsFile)
{
    TTempDir dir;
    fs::create_directory(dir.path() / "real");
    const std::string target = dir.file("real/t.txt");
    write_bytes(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real/t.txt", dir.path() / "relative");
    fs::create_symlink(dir.path() / "relative", dir.path() / "chain");
    fs::create_symlink(dir.path() / "real/new.txt", dir.path() / "dangling");
    for (const char* link : {"relative", "chain"}) {
        TTextFileWriter out(dir.file(link));
        out.write_line(link);
        out.close();
        EXPECT_TRUE(fs::is_symlink(dir.path() / link));
        EXPECT_EQ(read_bytes(target), std::string(link) + "\r\n");
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    TTextFileWriter out(dir.file("dangling"));
    out.write_line("x");
    out.close();
    EXPECT_EQ(read_bytes(dir.file("real/new.txt")), "x\r\n");
    EXPECT_EQ(entries(dir.path() / "real"), (std::vector<std::string>{"new.txt", "t.txt"}));
}

// A pipe and a device cannot be replaced: they are written in place.
TEST(AtomicFile, NonRegularTargetIsWrittenInPlace)
{
    TTempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = read_bytes(fifo); });
    {
        TTextFileWriter out(fifo);
        out.write_line("pelo cano");
        out.close();
    }
    reader.join();
    EXPECT_EQ(received, "pelo cano\r\n");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"pipe"});

    TTextFileWriter null("/dev/null");
    null.write_line("nada");
    null.close();
    if (fs::exists("/dev/full")) {
        TTextFileWriter full("/dev/full");
        full.write_line("nada");
        try {
            full.close();
            ADD_FAILURE() << "no error";
        } catch (const TIoError& e) {
            EXPECT_TRUE(contains(e.what(), "/dev/full: ") && contains(e.what(), "não há espaço livre no disco"))
                << e.what();
        }
    }
}

TEST(AtomicFile, FilesThatCannotBeCreatedSayWhyInPortuguese)
{
    TTempDir dir;
    write_bytes(dir.file("file"), "x");
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {dir.file("no/folder/t.txt"), "arquivo ou pasta inexistente"},
        {dir.path().string(), "é uma pasta"},
        {dir.file("file/t.txt"), "parte do caminho não é uma pasta"},
        {dir.file(std::string(300, 'n')), "nome de arquivo longo demais"},
        // A folder that is there but takes no new file.
        {"/proc/ondrel-t.txt", "a pasta não aceita arquivos novos"},
    };
    for (const Case& c : cases) {
        try {
            TTextFileWriter out(c.path);
            out.close();
            ADD_FAILURE() << c.path;
        } catch (const TIoError& e) {
            EXPECT_EQ(std::string(e.what()), c.path + ": " + io_cannot_create + ": " + c.reason);
        }
    }
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"file"});
    // A long name that fits: the temporary file's name is shortened to fit too.
    const std::string long_name = dir.file(std::string(255, 'n'));
    TTextFileWriter out(long_name);
    out.close();
    EXPECT_TRUE(fs::exists(long_name));
}

// Killed while writing: the temporary file goes with the program.
TEST(AtomicFile, SignalRemovesTheFileBeingWritten)
{
    TTempDir dir;
    const std::string path = dir.file("keep.txt");
    write_bytes(path, "old");
    const pid_t pid = fork();
    if (pid == 0) {
        remove_unfinished_files_on_signals();
        TAtomicFile file(path);
        file.write(std::string(200000, 'x'));
        std::raise(SIGTERM);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(read_bytes(path), "old");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"keep.txt"});
}

// A writer killed by SIGKILL leaves its temporary file: the next save of that
// file removes it, but not one of a writer still running, nor another file's.
TEST(AtomicFile, TemporaryOfAWriterThatIsGoneIsRemovedByTheNextSave)
{
    TTempDir dir;
    const std::string path = dir.file("keep.txt");
    const pid_t pid = fork();
    if (pid == 0) {
        TAtomicFile file(path);
        file.write(std::string(200000, 'x'));
        std::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::string gone = ".keep.txt.tmp-" + std::to_string(pid);
    ASSERT_EQ(entries(dir.path()), std::vector<std::string>{gone});
    // The same writer's second name, a living writer's (this test's parent), another file's.
    const std::string living = ".keep.txt.tmp-" + std::to_string(getppid());
    for (const std::string& name :
         std::vector<std::string>{gone + "-1", living, ".other.txt.tmp-" + std::to_string(pid), ".keep.txt.tmp-x"})
        write_bytes(dir.file(name), "cut");
    TTextFileWriter out(path);
    out.write_line("new");
    out.close();
    EXPECT_EQ(read_bytes(path), "new\r\n");
    EXPECT_EQ(entries(dir.path()),
              (std::vector<std::string>{".keep.txt.tmp-" + std::to_string(getppid()), ".keep.txt.tmp-x",
                                        ".other.txt.tmp-" + std::to_string(pid), "keep.txt"}));
}

// A real full disk: a file system of 64 KiB mounted for the test.
TEST(AtomicFile, FullFileSystemKeepsTheOldFile)
{
    TTempDir dir;
    const std::string mount_point = dir.file("small");
    fs::create_directory(mount_point);
    if (mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here (needs root): " << std::strerror(errno);
    struct TUnmount {
        std::string at;
        ~TUnmount() { umount(at.c_str()); }
    } unmount{mount_point};
    const std::string path = mount_point + "/keep.txt";
    const std::string old(4096, 'k');
    write_bytes(path, old);
    try {
        TTextFileWriter out(path);
        write_table(out);  // 108 000 bytes
        out.close();
        ADD_FAILURE() << "no error";
    } catch (const TIoError& e) {
        EXPECT_TRUE(contains(e.what(), path + ": ") && contains(e.what(), "não há espaço livre no disco"))
            << e.what();
    }
    EXPECT_EQ(read_bytes(path), old);
    EXPECT_EQ(entries(mount_point), std::vector<std::string>{"keep.txt"});
}

TEST(TextFileReader, FolderAndMissingFileAreErrors)
{
    TTempDir dir;
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.path().string(), dir.path().string() + ": " + io_cannot_read + ": é uma pasta"},
        {dir.file("x"), dir.file("x") + ": " + io_cannot_open + ": arquivo ou pasta inexistente"},
    };
    for (const auto& c : cases) {
        try {
            TTextFileReader in(c.path);
            ADD_FAILURE() << c.path;
        } catch (const TIoError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}
