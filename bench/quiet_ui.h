#pragma once
// A user interface for the benchmarks that answers "Não" and nothing else and
// keeps no log: the time is the work's own.

#include <cstdint>
#include <optional>
#include <string>

#include "model/user_interface.h"

class TQuietUI : public TUserInterface {
public:
    bool ask_yes_no(const std::string&) override { return false; }
    void ask_int(const std::string&, std::int32_t&) override {}
    void ask_real(const std::string&, extended&) override {}
    std::optional<std::string> choose_open_file() override { return {}; }
    std::optional<std::string> choose_save_file(TSaveFilter) override { return {}; }
    void show_error(const std::string&) override {}

protected:
    void write_log_line(const std::string&) override {}
};
