#pragma once
// The three modal prompts behind ask_yes_no, ask_int and ask_real: no close box,
// no system menu, the caller's text in Label1 above the controls.

#include <QDialog>
#include <cstdint>
#include <string>

#include "numeric/extended.h"

class QLabel;
class QPushButton;
class TNEdit;

// "Pergunta": "Sim" (Bsim) and "Não" (Bnao).
class TQuestionDialog : public QDialog {
    Q_OBJECT
public:
    explicit TQuestionDialog(QWidget* parent = nullptr);
    // True only when the user presses "Sim"; the answer starts false every time.
    bool ask(const std::string& question);

    QLabel* Label1;
    QPushButton* Bsim;
    QPushButton* Bnao;

private:
    bool answer_ = false;
};

// "Inteiro requerido" (NEint) and "Real requerido" (NEreal), each with "Prosseguir".
class TNumberPrompt : public QDialog {
    Q_OBJECT
public:
    TNumberPrompt(bool real, QWidget* parent = nullptr);
    void ask(const std::string& prompt, std::int32_t& value);
    void ask(const std::string& prompt, extended& value);

    QLabel* Label1;
    TNEdit* field;  // NEint or NEreal
    QPushButton* Prosseguir;

private:
    void ProsseguirClick();
    void show_prompt(const std::string& prompt);
};
