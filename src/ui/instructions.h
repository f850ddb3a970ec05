#pragma once
// The window "Instruções": the help text, read-only.

#include <QWidget>

class QPlainTextEdit;
class QScreen;

class TInstructionsForm : public QWidget {
    Q_OBJECT
public:
    explicit TInstructionsForm(QWidget* parent = nullptr);
    // From the top-left corner of the screen's available area, at most its size.
    void place_on(const QScreen* screen);

    QPlainTextEdit* Memo1;
};
