/*
 * Keeps a numeric field's text and its number in step. Setting the number rewrites the text only
 * when the number matches the field's kind. Leaving the field for another control commits the
 * text. If the text is not a valid number, an application-wide filter drops that window's clicks
 * until the mouse is released, and a queued call then reports the error. leave_focused_field
 * applies the same commit to a field that has not lost the focus.
 */
#include "ui/nedit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <string>

#include "model/numeric_field.h"
#include "ui/error_box.h"

TNEdit::TNEdit(tipo_campo kind, std::int32_t initial, QWidget* parent)
    : QLineEdit(parent), panel_real_(initial), panel_int_(initial), field_type_(kind)
{
    // Records the starting text as in step, so leaving the field without editing it does not parse
    // the text again.
    show_text(QString::number(initial));
}

TNEdit::~TNEdit()
{
    stop_swallowing();
}

void TNEdit::show_text(const QString& text)
{
    setText(text);
    in_step_text_ = text;
}

void TNEdit::set_panel_real(extended x)
{
    panel_real_ = x;
    // The number is stored even when the field shows the other kind; set_field_type shows it
    // later.
    if (field_type_ == tipo_campo::real_field)
        show_text(QString::fromStdString(field_general_format(x)));
}

void TNEdit::set_panel_int(std::int32_t i)
{
    panel_int_ = i;
    if (field_type_ == tipo_campo::int_field)
        show_text(QString::number(i));
}

void TNEdit::set_field_type(tipo_campo kind)
{
    field_type_ = kind;
    // For a text_field the current text stays as it is.
    if (kind == tipo_campo::real_field)
        show_text(QString::fromStdString(field_general_format(panel_real_)));
    else if (kind == tipo_campo::int_field)
        show_text(QString::number(panel_int_));
}

bool TNEdit::commit()
{
    // Unchanged text keeps the number exactly, even when the text shows fewer digits than the
    // number holds.
    if (field_type_ == tipo_campo::text_field || text() == in_step_text_)
        return true;
    const std::string typed = text().toStdString();
    bool valid = false;
    if (field_type_ == tipo_campo::int_field)
        valid = parse_int_text(typed, panel_int_);
    else
        valid = parse_real_text(typed, panel_real_);
    if (valid)
        in_step_text_ = text();
    return valid;
}

void TNEdit::report_invalid()
{
    // Drops the click filter first, so the window takes clicks again once the message is gone. The
    // focus is set before the message and again after it, because the modal box takes the focus.
    stop_swallowing();
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
    show_error_box(window(), text() + " is not a valid number");
    if (isVisible())
        setFocus(Qt::OtherFocusReason);  // to be corrected
}

void TNEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Only a move to another control of the same window is leaving the field;
    // switching windows or opening a context menu is not.
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        break;
    default:
        return;
    }
    if (commit())
        return;
    // The click that took the focus away must not act on the old number: it is
    // dropped, and the message comes once the click's own handling is over.
    if (event->reason() == Qt::MouseFocusReason)
        swallow_pending_click();
    // Queued, so the message appears only after the current focus change and click have been
    // handled.
    QMetaObject::invokeMethod(this, &TNEdit::report_invalid, Qt::QueuedConnection);
}

void TNEdit::swallow_pending_click()
{
    // Only one filter at a time; a second failure during the same click changes nothing.
    if (swallowed_window_)
        return;
    swallowed_window_ = window();
    qApp->installEventFilter(this);
}

void TNEdit::stop_swallowing()
{
    if (!swallowed_window_)
        return;
    swallowed_window_.clear();
    qApp->removeEventFilter(this);
}

bool TNEdit::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Clicks meant for other windows still get through.
    if (widget == nullptr || widget->window() != swallowed_window_)
        return false;
    // Press and release are both dropped. For example, a click on a button loses its press and its
    // release, so the button never fires, and the release removes the filter.
    if (type == QEvent::MouseButtonRelease)
        stop_swallowing();
    return true;
}

bool leave_focused_field(const QWidget& window)
{
    auto* field = qobject_cast<TNEdit*>(QApplication::focusWidget());
    // Passes when no TNEdit has the focus, when the focused one belongs to another window, or when
    // its text commits.
    if (field == nullptr || field->window() != window.window() || field->commit())
        return true;
    field->report_invalid();
    return false;
}
