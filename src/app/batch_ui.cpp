#include "app/batch_ui.h"

#include <csignal>

#include "model/atomic_file.h"

namespace {

// Written by the signal handler, read by the computation at its safe points.
volatile std::sig_atomic_t stop_signal = 0;

extern "C" void ask_to_stop(int sig)
{
    if (stop_signal != 0) {
        remove_unfinished_files();
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    stop_signal = sig;
}

}  // namespace

void stop_on_signals()
{
    remove_unfinished_files_on_signals();  // SIGHUP, and what the handlers below do not take
    struct sigaction action {};
    action.sa_handler = ask_to_stop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a write under way goes on to its end
    for (const int sig : {SIGINT, SIGTERM})
        sigaction(sig, &action, nullptr);
}

bool stop_requested() noexcept
{
    return stop_signal != 0;
}

bool TBatchUI::ask_yes_no(const std::string& question)
{
    count_question(question);
    return question.starts_with("Interromper");
}

void TBatchUI::ask_int(const std::string& prompt, std::int32_t& value)
{
    count_question(prompt + '\n' + std::to_string(value));
    if (prompt == "Número do filtro:" && filter_number_) {
        value = *filter_number_;
        filter_number_.reset();
    }
}

void TBatchUI::ask_real(const std::string& prompt, extended& value)
{
    count_question(prompt + '\n' + std::to_string(static_cast<double>(value)));
}

void TBatchUI::show_error(const std::string& message)
{
    err_ << "ondrel-batch: " << message << '\n';
}

void TBatchUI::write_log_line(const std::string& text)
{
    // Flushed line by line: a long table is followed as it is computed.
    out_ << text << '\n' << std::flush;
}

void TBatchUI::count_question(const std::string& text)
{
    repeats_ = text == last_question_ ? repeats_ + 1 : 1;
    last_question_ = text;
    if (repeats_ > max_repeated_questions) {
        err_ << "ondrel-batch: a pergunta \"" << text.substr(0, text.find('\n'))
             << "\" se repete sem fim; o programa termina\n";
        end_program();
    }
}
