#pragma once
// A user who answers "Sim" to every question, so that the first question stops
// the filter, and keeps no log: for runs over many filters that must end.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "model/filter.h"
#include "model/user_interface.h"

class TStoppingUI : public TUserInterface {
public:
    bool ask_yes_no(const std::string&) override { return true; }
    void ask_int(const std::string&, std::int32_t&) override {}
    void ask_real(const std::string&, extended&) override {}
    std::optional<std::string> choose_open_file() override { return {}; }
    std::optional<std::string> choose_save_file(TSaveFilter) override { return {}; }
    void show_error(const std::string&) override {}

protected:
    void write_log_line(const std::string&) override {}
};

// Every coefficient and the constant finite, the degree within the arrays.
inline bool finite(const TPoly& p)
{
    for (int i = 0; i <= p.degree; ++i)
        if (!std::isfinite(p.coef[i]))
            return false;
    return std::isfinite(p.cte) && p.degree <= max_order;
}
