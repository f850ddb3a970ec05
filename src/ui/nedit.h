#pragma once
// TNEdit: the numeric edit field of every window. It holds, beside its text, the
// number that the text stands for; handlers read the number, never the text.
// The text is parsed when the focus moves to another control of the window, and
// rewritten when the program sets the number.

#include <QLineEdit>
#include <QPointer>
#include <cstdint>

#include "numeric/extended.h"

enum class tipo_campo { real_field, int_field, text_field };

class TNEdit : public QLineEdit {
    Q_OBJECT
public:
    // The field starts with the text of `initial` and that number.
    explicit TNEdit(tipo_campo kind = tipo_campo::int_field, std::int32_t initial = 0,
                    QWidget* parent = nullptr);
    ~TNEdit() override;

    extended panel_real() const { return panel_real_; }
    void set_panel_real(extended x);
    std::int32_t panel_int() const { return panel_int_; }
    void set_panel_int(std::int32_t i);
    tipo_campo field_type() const { return field_type_; }
    void set_field_type(tipo_campo kind);

    // Takes the number of the text. False, with the number unchanged, when the
    // text is not a number of the field's kind; a text_field always passes.
    bool commit();
    // Shows "<text> is not a valid number" and puts the focus back in the field.
    void report_invalid();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void show_text(const QString& text);
    void swallow_pending_click();
    void stop_swallowing();
    bool eventFilter(QObject* watched, QEvent* event) override;

    extended panel_real_ = 0;
    std::int32_t panel_int_ = 0;
    tipo_campo field_type_;
    // The text that was last in step with the number: leaving the field with it
    // unchanged keeps the number as it is (a real shown with 15 digits is not
    // rounded to them).
    QString in_step_text_;
    QPointer<QWidget> swallowed_window_;
};

// A button pressed by its mnemonic (or a field's Enter) takes the focus from no
// field: the field of `window` being typed in is left here, as a click leaves
// it. False, after the message, when its text is no number: the button then
// does nothing, as a click would not.
bool leave_focused_field(const QWidget& window);
