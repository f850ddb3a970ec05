#pragma once
// The three modal prompts behind ask_yes_no, ask_int and ask_real: no close box,
// no minimise or maximise button, the caller's text in Label1 above the controls.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

#include "numeric/extended.h"

class QLabel;
class QPushButton;
class TNEdit;

class TPromptDialog : public QDialog {
    Q_OBJECT
public:
    // Where the prompt opens, given the prompt at its size: set by the application
    // so that it does not hide the log's last lines.
    std::function<void(QWidget& prompt)> place;

    QLabel* Label1;

protected:
    TPromptDialog(const char* name, const char* caption, QWidget* parent);
    // Shows the prompt modally with that text; the dialog's result.
    int show_prompt(const std::string& text);
};

// "Pergunta": "Sim" (Bsim) and "Não" (Bnao); Enter answers the button that has
// the focus ("Sim" at first, unless the question says otherwise), Esc answers "Não".
class TQuestionDialog : public TPromptDialog {
    Q_OBJECT
public:
    explicit TQuestionDialog(QWidget* parent = nullptr);
    // True only when the user presses "Sim"; the answer starts false every time.
    // A question whose "Sim" loses something ("Terminar?") puts the focus on "Não".
    bool ask(const std::string& question, bool enter_answers_yes = true);

    QPushButton* Bsim;
    QPushButton* Bnao;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool answer_ = false;
};

// "Inteiro requerido" (NEint) and "Real requerido" (NEreal), each with
// "Prosseguir", which Enter presses. Only a prompt that may be cancelled shows
// "Cancelar" and closes by Esc or its close box; the others close only with a
// number. A prompt for a number in a range says the range under the field.
class TNumberPrompt : public TPromptDialog {
    Q_OBJECT
public:
    TNumberPrompt(bool real, QWidget* parent = nullptr);
    void ask(const std::string& prompt, std::int32_t& value);
    void ask(const std::string& prompt, extended& value);
    // An integer in min..max: an answer outside is refused, with the range shown
    // under the field. False when cancelled, `value` then unchanged.
    bool ask_in_range(const std::string& prompt, std::int32_t& value, std::int32_t min, std::int32_t max,
                      bool cancellable);

    TNEdit* field;  // NEint or NEreal
    QPushButton* Prosseguir;
    QPushButton* Cancelar;
    QLabel* range_hint;  // the allowed range, after an answer outside it

protected:
    void reject() override;

private:
    void ProsseguirClick();
    // Shows the prompt for an answer in min..max (any number when min > max).
    bool ask_number(const std::string& prompt, std::int32_t min, std::int32_t max, bool cancellable);

    std::int32_t min_ = 1;
    std::int32_t max_ = 0;
    bool cancellable_ = false;
};
