#pragma once
// What the fuzz targets share: files in memory that the program's readers and
// writers open by name, and a user who answers from the fuzzer's bytes.

#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include "model/user_interface.h"

// A file in memory: no disk is touched by a run. Its name goes through
// /proc/self/fd, which the writers write in place.
class TMemoryFile {
public:
    TMemoryFile() : fd_(memfd_create("ondrel-fuzz", 0)), path_("/proc/self/fd/" + std::to_string(fd_)) {}
    ~TMemoryFile() { close(fd_); }
    TMemoryFile(const TMemoryFile&) = delete;
    TMemoryFile& operator=(const TMemoryFile&) = delete;

    void set(const std::uint8_t* data, std::size_t size)
    {
        if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size))
            __builtin_trap();
    }
    std::string bytes() const
    {
        std::string text;
        char chunk[65536];
        for (off_t at = 0;;) {
            const ssize_t count = pread(fd_, chunk, sizeof chunk, at);
            if (count <= 0)
                return text;
            text.append(chunk, static_cast<std::size_t>(count));
            at += count;
        }
    }
    const std::string& path() const { return path_; }

private:
    int fd_;
    std::string path_;
};

// Answers every question from the fuzzer's bytes; once they run out, or the time
// given to one input is spent, "Interromper" gets "Sim" and everything else the
// way out, and a computation that still asks is ended.
class TFuzzUI : public TUserInterface {
public:
    TFuzzUI(FuzzedDataProvider& data, std::chrono::milliseconds budget)
        : data_(data), deadline_(std::chrono::steady_clock::now() + budget)
    {
    }

    bool ask_yes_no(const std::string& question) override
    {
        asked();
        if (question.rfind("Interromper", 0) == 0)
            return spent() || data_.remaining_bytes() == 0 || data_.ConsumeBool();
        return !spent() && data_.ConsumeBool();
    }
    void ask_int(const std::string& prompt, std::int32_t& value) override
    {
        asked();
        (void)prompt;
        if (!spent() && data_.ConsumeBool())
            value = data_.ConsumeIntegralInRange<std::int32_t>(-1, 6);  // filter numbers, zeros
    }
    void ask_real(const std::string& prompt, extended& value) override
    {
        asked();
        (void)prompt;
        if (spent() || !data_.ConsumeBool())
            return;
        switch (data_.ConsumeIntegralInRange(0, 2)) {
        case 0: value *= 10; break;
        case 1: value /= 10; break;
        default: value = data_.ConsumeFloatingPoint<double>(); break;
        }
    }
    std::optional<std::string> choose_open_file() override { return std::nullopt; }
    std::optional<std::string> choose_save_file(TSaveFilter) override { return std::nullopt; }
    void show_error(const std::string& message) override { log_line("(erro) " + message); }
    bool keep_alive() override { return spent(); }

    // The last lines of the log, printed when a check fails.
    void print_log() const
    {
        for (const auto& line : log_)
            std::fprintf(stderr, "%s\n", line.c_str());
    }

protected:
    void write_log_line(const std::string& text) override
    {
        log_.push_back(text);
        if (log_.size() > 200)
            log_.pop_front();
    }

private:
    bool spent() const { return std::chrono::steady_clock::now() > deadline_; }
    void asked()
    {
        if (++questions_ > 500)
            end_program();
    }

    FuzzedDataProvider& data_;
    std::chrono::steady_clock::time_point deadline_;
    int questions_ = 0;
    std::deque<std::string> log_;
};

// A check of the target that failed: the input is kept as a crash.
#define FUZZ_CHECK(condition, ui)                                                          \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            (ui).print_log();                                                              \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            __builtin_trap();                                                              \
        }                                                                                  \
    } while (false)
