#pragma once
// The window "Instruções": the help text, read-only.

#include <QSize>
#include <QWidget>

class QPlainTextEdit;
class QScreen;

class TInstructionsForm : public QWidget {
    Q_OBJECT
public:
    explicit TInstructionsForm(QWidget* parent = nullptr);
    // From the top-left corner of the screen's available area, at most its size
    // with the window manager's frame, of which `frame` is an estimate (its width
    // and height beyond the window's) while the window has not been shown.
    void place_on(const QScreen* screen, QSize frame);

    QPlainTextEdit* Memo1;
};
