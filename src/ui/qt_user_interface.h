#pragma once
// The core's interface to the person (model/user_interface.h) in the windows:
// log lines in the main window's log, questions and numbers in the modal
// prompts, file names in the file dialogs, errors in a message box, and the
// event loop kept running while a command works.

#include <QElapsedTimer>
#include <functional>
#include <optional>
#include <string>

#include "model/user_interface.h"

class TMainForm;
class TNumberPrompt;
class TQuestionDialog;

// What the window controller tells of the command that is running.
struct TCommandState {
    bool running = false;    // a command is running
    bool computing = false;  // that command computes the table or a filter
    bool stop_requested = false;
};

// The dialogs it talks through; the window controller creates and owns them.
struct TDialogs {
    TMainForm* main = nullptr;  // the log, the file dialogs and the status line
    TQuestionDialog* question = nullptr;
    TNumberPrompt* int_prompt = nullptr;
    TNumberPrompt* real_prompt = nullptr;
};

class TQtUserInterface : public TUserInterface {
public:
    explicit TQtUserInterface(const TCommandState& command) : command_(command) {}

    // Before the first line or question: the windows are created after this object.
    void use(const TDialogs& dialogs) { dialogs_ = dialogs; }
    // A prompt's answer may be a parameter (a tolerance): called after each
    // number asked, so that the parameters window shows it at once.
    std::function<void()> number_answered;

    // A command starts: the event loop runs again only after the interval.
    void command_started() { since_events_.start(); }
    // How often, at most, the event loop runs during a command (tests: every safe point).
    void set_events_interval(qint64 milliseconds) { events_interval_ms_ = milliseconds; }

    bool ask_yes_no(const std::string& question) override;
    void ask_int(const std::string& prompt, std::int32_t& value) override;
    void ask_real(const std::string& prompt, extended& value) override;
    void ask_int_in_range(const std::string& prompt, std::int32_t& value, std::int32_t min,
                          std::int32_t max) override;
    bool ask_int_or_cancel(const std::string& prompt, std::int32_t& value, std::int32_t min,
                           std::int32_t max) override;
    std::optional<std::string> choose_open_file() override;
    std::optional<std::string> choose_save_file(TSaveFilter filter) override;
    void show_error(const std::string& message) override;
    bool keep_alive() override;
    void show_progress(const std::string& text) override;

    // Repaints and takes input, at most every few milliseconds: user input only
    // while a computation runs, so that no other command meets a changed window.
    void keep_events_flowing();

protected:
    void write_log_line(const std::string& text) override;

private:
    // The log's pending lines on the screen before a dialog covers it.
    void flush_log();

    const TCommandState& command_;
    TDialogs dialogs_;
    QElapsedTimer since_events_;  // since the event loop last ran during a command
    // Often enough for the eye and the hand, rarely enough to cost nothing next to
    // the computation.
    qint64 events_interval_ms_ = 30;
};
