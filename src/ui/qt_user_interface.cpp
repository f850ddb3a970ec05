/*
 * Serves the core's TUserInterface through the main form and the modal prompts. Each dialog call
 * first flushes the log so that its pending lines appear before the dialog opens. A log line is
 * appended to the main form's log and then gives the event loop a turn. keep_events_flowing runs
 * that loop only during a command and only once the interval has passed, with user input admitted
 * only while a computation runs. The plain number prompts then call number_answered.
 */
#include "ui/qt_user_interface.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QFileDialog>

#include "ui/error_box.h"
#include "ui/log_view.h"
#include "ui/main_form.h"
#include "ui/modal.h"
#include "ui/prompt_dialogs.h"

void TQtUserInterface::flush_log()
{
    dialogs_.main->Memo1->flush();
}

void TQtUserInterface::keep_events_flowing()
{
    // Outside a command, or within the interval since the last turn, nothing happens.
    if (!command_.running || since_events_.elapsed() < events_interval_ms_)
        return;
    // Flushed first, so that the repaint that follows shows the latest lines.
    flush_log();
    QCoreApplication::processEvents(command_.computing ? QEventLoop::AllEvents
                                                       : QEventLoop::ExcludeUserInputEvents);
    // The timer restarts after processEvents, so the interval counts from the end of the turn.
    since_events_.restart();
}

bool TQtUserInterface::keep_alive()
{
    keep_events_flowing();
    // Returns the stop flag that the controller sets; the caller decides where to stop.
    return command_.stop_requested;
}

void TQtUserInterface::show_progress(const std::string& text)
{
    // After a stop request, the progress line keeps what the controller wrote ("Parando...").
    if (!command_.stop_requested)
        dialogs_.main->show_progress(QString::fromStdString(text));
}

void TQtUserInterface::write_log_line(const std::string& text)
{
    dialogs_.main->Memo1->append_line(QString::fromStdString(text));
    keep_events_flowing();
}

bool TQtUserInterface::ask_yes_no(const std::string& question)
{
    flush_log();
    return dialogs_.question->ask(question);
}

void TQtUserInterface::ask_int(const std::string& prompt, std::int32_t& value)
{
    flush_log();
    dialogs_.int_prompt->ask(prompt, value);
    // Only ask_int and ask_real notify; the ranged prompts below do not.
    if (number_answered)
        number_answered();
}

void TQtUserInterface::ask_real(const std::string& prompt, extended& value)
{
    flush_log();
    dialogs_.real_prompt->ask(prompt, value);
    if (number_answered)
        number_answered();
}

void TQtUserInterface::ask_int_in_range(const std::string& prompt, std::int32_t& value, std::int32_t min,
                                        std::int32_t max)
{
    flush_log();
    dialogs_.int_prompt->ask_in_range(prompt, value, min, max, false);
}

bool TQtUserInterface::ask_int_or_cancel(const std::string& prompt, std::int32_t& value, std::int32_t min,
                                         std::int32_t max)
{
    flush_log();
    // The same prompt as ask_int_in_range, but with the last flag set and its result returned.
    return dialogs_.int_prompt->ask_in_range(prompt, value, min, max, true);
}

namespace {

std::optional<std::string> chosen_file(QFileDialog* dialog)
{
    const int result = exec_modal(*dialog);
    // The name field's completion list may outlive the dialog closed by Enter,
    // and would take the next key pressed in the main window.
    for (QCompleter* completer : dialog->findChildren<QCompleter*>())
        if (completer->popup() != nullptr)
            completer->popup()->hide();
    // A cancelled dialog, or one with no selected file, gives no name.
    if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().first().toStdString();
}

}  // namespace

std::optional<std::string> TQtUserInterface::choose_open_file()
{
    flush_log();
    return chosen_file(dialogs_.main->OpenDialog1);
}

std::optional<std::string> TQtUserInterface::choose_save_file(TSaveFilter filter)
{
    flush_log();
    QFileDialog* dialog = dialogs_.main->SaveDialog1;
    const QStringList filters = dialog->nameFilters();
    // The enum's value is a 1-based index into the dialog's name filters: 2 selects the second
    // filter. A value out of range leaves the current filter.
    const int entry = static_cast<int>(filter);
    if (entry >= 1 && entry <= filters.size())
        dialog->selectNameFilter(filters[entry - 1]);
    return chosen_file(dialog);
}

void TQtUserInterface::show_error(const std::string& message)
{
    flush_log();
    show_error_box(dialogs_.main, QString::fromStdString(message));
}
