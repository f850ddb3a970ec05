#include "app/batch_ui.h"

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
