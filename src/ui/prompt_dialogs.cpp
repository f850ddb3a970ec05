#include "ui/prompt_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/modal.h"
#include "ui/nedit.h"

namespace {

// A title bar without close box or system menu.
constexpr Qt::WindowFlags prompt_flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

QLabel* make_label(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName("Label1");
    label->setWordWrap(true);
    label->setMinimumWidth(340);
    return label;
}

}  // namespace

TQuestionDialog::TQuestionDialog(QWidget* parent) : QDialog(parent, prompt_flags)
{
    setObjectName("Pergunta");
    setWindowTitle("Pergunta");
    setModal(true);
    Label1 = make_label(this);
    Bsim = new QPushButton("Sim", this);
    Bsim->setObjectName("Bsim");
    Bnao = new QPushButton("Não", this);
    Bnao->setObjectName("Bnao");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Bsim);
    buttons->addWidget(Bnao);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    connect(Bsim, &QPushButton::clicked, this, [this] {
        answer_ = true;
        accept();
    });
    connect(Bnao, &QPushButton::clicked, this, &QDialog::reject);
}

bool TQuestionDialog::ask(const std::string& question)
{
    Label1->setText(QString::fromStdString(question));
    answer_ = false;
    Bsim->setFocus();
    exec_modal(*this);
    return answer_;
}

TNumberPrompt::TNumberPrompt(bool real, QWidget* parent) : QDialog(parent, prompt_flags)
{
    const char* caption = real ? "Real requerido" : "Inteiro requerido";
    setObjectName(real ? "RealRequerido" : "InteiroRequerido");
    setWindowTitle(caption);
    setModal(true);
    Label1 = make_label(this);
    field = new TNEdit(real ? tipo_campo::real_field : tipo_campo::int_field, 0, this);
    field->setObjectName(real ? "NEreal" : "NEint");
    Prosseguir = new QPushButton("Prosseguir", this);
    Prosseguir->setObjectName("Button1");
    Prosseguir->setAutoDefault(false);
    Prosseguir->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(Prosseguir);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(row);
    connect(Prosseguir, &QPushButton::clicked, this, &TNumberPrompt::ProsseguirClick);
}

void TNumberPrompt::ProsseguirClick()
{
    // Enter presses "Prosseguir" without the focus leaving the field: the typed
    // text is taken here, and a text that is no number keeps the prompt open.
    if (!field->commit()) {
        field->report_invalid();
        return;
    }
    accept();
}

void TNumberPrompt::show_prompt(const std::string& prompt)
{
    Label1->setText(QString::fromStdString(prompt));
    field->setFocus();
    field->selectAll();
    exec_modal(*this);
}

void TNumberPrompt::ask(const std::string& prompt, std::int32_t& value)
{
    field->set_panel_int(value);
    show_prompt(prompt);
    value = field->panel_int();
}

void TNumberPrompt::ask(const std::string& prompt, extended& value)
{
    field->set_panel_real(value);
    show_prompt(prompt);
    value = field->panel_real();
}
