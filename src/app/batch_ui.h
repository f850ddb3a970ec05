#pragma once
// The user of the command-line program: nobody. Log lines go to a stream, and
// every question is answered by a fixed rule that always takes the way out: stop
// what asks to be interrupted, decline everything else, keep proposed numbers.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "model/user_interface.h"

// SIGINT and SIGTERM ask the computation to stop at its next safe point, as
// "Parar" does: the table is then written with its specifications only and the
// program ends with status 1. A second one, or SIGHUP, ends it at once, the
// temporary files of writes in progress removed.
void stop_on_signals();
// True once such a signal came.
bool stop_requested() noexcept;

class TBatchUI : public TUserInterface {
public:
    TBatchUI(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // True once SIGINT or SIGTERM came (stop_on_signals).
    bool keep_alive() override { return stop_requested(); }

    // The answer to the next "Número do filtro:" prompt (the filter that --list names).
    void answer_filter_number(std::int32_t number) { filter_number_ = number; }

    // "Sim" to a question that begins with "Interromper", "Não" to any other.
    bool ask_yes_no(const std::string& question) override;
    void ask_int(const std::string& prompt, std::int32_t& value) override;
    void ask_real(const std::string& prompt, extended& value) override;
    std::optional<std::string> choose_open_file() override { return std::nullopt; }
    std::optional<std::string> choose_save_file(TSaveFilter) override { return std::nullopt; }
    void show_error(const std::string& message) override;

    // A loop that asks the same question again and again gets the same answer each
    // time; past this many in a row it can only be a loop without end.
    static constexpr int max_repeated_questions = 10000;

protected:
    void write_log_line(const std::string& text) override;

private:
    void count_question(const std::string& text);

    std::ostream& out_;
    std::ostream& err_;
    std::optional<std::int32_t> filter_number_;
    std::string last_question_;
    int repeats_ = 0;
};
