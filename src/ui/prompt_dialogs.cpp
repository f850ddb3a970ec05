#include "ui/prompt_dialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/modal.h"
#include "ui/nedit.h"

namespace {

// A title bar without minimise or maximise button. The close hint (Qt adds the
// system menu's to it) is what makes Qt tell an X11 window manager which
// functions the window allows (_MOTIF_WM_HINTS); without it openbox and others
// offer all of them. Openbox keeps the close box whatever the hints: closing is
// ignored, or cancels a prompt that may be cancelled.
constexpr Qt::WindowFlags prompt_flags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QPushButton* make_button(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

TPromptDialog::TPromptDialog(const char* name, const char* caption, QWidget* parent)
    : QDialog(parent, prompt_flags)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(340);
}

int TPromptDialog::show_prompt(const std::string& text)
{
    Label1->setText(QString::fromStdString(text));
    // A size of its own (no maximise button), found before it is placed.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    adjustSize();
    if (place)
        place(*this);
    return exec_modal(*this);
}

TQuestionDialog::TQuestionDialog(QWidget* parent) : TPromptDialog("Pergunta", "Pergunta", parent)
{
    Bsim = make_button(this, "Bsim", "&Sim");
    Bnao = make_button(this, "Bnao", "&Não");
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

bool TQuestionDialog::ask(const std::string& question, bool enter_answers_yes)
{
    answer_ = false;
    (enter_answers_yes ? Bsim : Bnao)->setFocus();
    show_prompt(question);
    return answer_;
}

void TQuestionDialog::closeEvent(QCloseEvent* event)
{
    // Only "Sim", "Não" or Esc answer: the window manager's close box is no answer.
    event->ignore();
}

TNumberPrompt::TNumberPrompt(bool real, QWidget* parent)
    : TPromptDialog(real ? "RealRequerido" : "InteiroRequerido", real ? "Real requerido" : "Inteiro requerido",
                    parent)
{
    field = new TNEdit(real ? tipo_campo::real_field : tipo_campo::int_field, 0, this);
    field->setObjectName(real ? "NEreal" : "NEint");
    Prosseguir = make_button(this, "Button1", "&Prosseguir");
    Prosseguir->setAutoDefault(false);
    Prosseguir->setDefault(true);
    Cancelar = make_button(this, "Bcancelar", "&Cancelar");
    Cancelar->setAutoDefault(false);
    // Cancelling takes no number: the focus stays in the field, which is not checked.
    Cancelar->setFocusPolicy(Qt::NoFocus);
    Cancelar->hide();
    range_hint = new QLabel(this);
    range_hint->setObjectName("range_hint");
    range_hint->setWordWrap(true);
    range_hint->hide();
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(Prosseguir);
    row->addWidget(Cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(row);
    layout->addWidget(range_hint);
    connect(Prosseguir, &QPushButton::clicked, this, &TNumberPrompt::ProsseguirClick);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TNumberPrompt::ProsseguirClick()
{
    // Enter presses "Prosseguir" without the focus leaving the field: the typed
    // text is taken here, and a text that is no number keeps the prompt open.
    if (!field->commit()) {
        field->report_invalid();
        return;
    }
    const std::int32_t answer = field->panel_int();
    if (min_ <= max_ && (answer < min_ || answer > max_)) {
        range_hint->setText(QStringLiteral("O número deve estar entre %1 e %2.").arg(min_).arg(max_));
        range_hint->show();
        field->setFocus();
        field->selectAll();
        return;
    }
    accept();
}

void TNumberPrompt::reject()
{
    if (cancellable_)
        QDialog::reject();
}

bool TNumberPrompt::ask_number(const std::string& prompt, std::int32_t min, std::int32_t max, bool cancellable)
{
    min_ = min;
    max_ = max;
    cancellable_ = cancellable;
    Cancelar->setVisible(cancellable);
    // The range is said before the first answer, and again after one outside it.
    range_hint->setText(min <= max ? QStringLiteral("Entre %1 e %2.").arg(min).arg(max) : QString());
    range_hint->setVisible(min <= max);
    field->setFocus();
    field->selectAll();
    return show_prompt(prompt) == QDialog::Accepted;
}

void TNumberPrompt::ask(const std::string& prompt, std::int32_t& value)
{
    field->set_panel_int(value);
    ask_number(prompt, 1, 0, false);
    value = field->panel_int();
}

void TNumberPrompt::ask(const std::string& prompt, extended& value)
{
    field->set_panel_real(value);
    ask_number(prompt, 1, 0, false);
    value = field->panel_real();
}

bool TNumberPrompt::ask_in_range(const std::string& prompt, std::int32_t& value, std::int32_t min,
                                 std::int32_t max, bool cancellable)
{
    field->set_panel_int(value);
    if (!ask_number(prompt, min, max, cancellable))
        return false;
    value = field->panel_int();
    return true;
}
