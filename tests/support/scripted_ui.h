#pragma once
// A user for tests: answers the core's questions from a script and keeps the log.
// A question the script does not expect fails the test and stops the command.

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/user_interface.h"

struct TUnscriptedQuestion : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TScriptedUI : public TUserInterface {
public:
    enum class Kind { yes_no, integer, real, open_file, save_file };

    // Each answer names the prompt it expects; an empty prompt accepts any.
    TScriptedUI& yes_no(const std::string& prompt, bool answer);
    TScriptedUI& integer(const std::string& prompt, std::int32_t answer);
    TScriptedUI& real(const std::string& prompt, extended answer);
    TScriptedUI& keep(const std::string& prompt);  // leaves a number prompt's value
    TScriptedUI& cancel(const std::string& prompt);  // cancels a prompt that may be cancelled
    TScriptedUI& open_file(std::optional<std::string> path);
    TScriptedUI& save_file(std::optional<std::string> path,
                           TSaveFilter expected = TSaveFilter::last_used);

    bool ask_yes_no(const std::string& question) override;
    void ask_int(const std::string& prompt, std::int32_t& value) override;
    void ask_real(const std::string& prompt, extended& value) override;
    bool ask_int_or_cancel(const std::string& prompt, std::int32_t& value, std::int32_t min,
                           std::int32_t max) override;
    std::optional<std::string> choose_open_file() override;
    std::optional<std::string> choose_save_file(TSaveFilter filter) override;
    void show_error(const std::string& message) override;

    std::size_t pending() const { return script_.size(); }
    // The log lines from `first` on.
    std::vector<std::string> log_from(std::size_t first) const;
    std::string log_text() const;  // every line, each followed by '\n'

    std::vector<std::string> log;
    std::vector<std::string> asked;   // every prompt, in order
    std::vector<std::string> errors;  // messages given to show_error
    std::vector<std::int32_t> proposed_ints;     // the value each ask_int proposed
    std::vector<extended> proposed_reals;        // the value each ask_real proposed
    std::vector<TSaveFilter> save_filters;       // the entry each save dialog opened on

protected:
    void write_log_line(const std::string& text) override { log.push_back(text); }

private:
    struct Answer {
        Kind kind;
        std::string prompt;
        bool yes = false;
        std::optional<std::int32_t> int_value;
        std::optional<extended> real_value;
        bool keep = false;
        std::optional<std::string> path;
        TSaveFilter filter = TSaveFilter::last_used;
        bool cancel = false;
    };
    Answer take(Kind kind, const std::string& prompt);
    std::deque<Answer> script_;
};
