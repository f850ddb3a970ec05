/*
 * Builds the "Especificações" form and ties each widget to TSpecWindow. The constructor creates
 * the widgets, stacks four bands top to bottom, chains the tab order, fills the tables that pair
 * fields with member pointers, and then copies the logic's values in. A click leaves the focused
 * field first, then runs the logic's handler through the command runner. widgets_to_logic and
 * logic_to_widgets copy values in both directions through those same tables. apply_enabling
 * combines the logic's enable flags with the computing state.
 */
#include "ui/spec_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "specs/spec_window.h"
#include "ui/command_runner.h"
#include "ui/nedit.h"

namespace {

TNEdit* make_field(QWidget* parent, const char* name, tipo_campo kind, std::int32_t initial)
{
    // Parented to the given widget, so Qt deletes it with the form.
    auto* field = new TNEdit(kind, initial, parent);
    field->setObjectName(name);
    // A maximum width of 140 pixels keeps the fields from stretching across the grid columns.
    field->setMaximumWidth(140);
    return field;
}

QPushButton* make_button(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Not auto-default, so the button never becomes the default that Enter presses.
    button->setAutoDefault(false);
    return button;
}

QLabel* make_label(QWidget* parent, const char* text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

TSpecForm::TSpecForm(TSpecWindow& logic, TCommandRunner& runner) : logic_(logic), runner_(runner)
{
    setObjectName("Especificacoes");
    setWindowTitle("Especificações");
    // This must come first: the band builders below place these member pointers.
    create_widgets();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(count_row());
    layout->addWidget(filter_group());
    layout->addLayout(verification_row());
    layout->addWidget(extreme_group());
    layout->addStretch();
    set_tab_order();
    // This must precede logic_to_widgets, which loops over int_fields_ and real_fields_ and would
    // find them empty.
    bind_fields_and_buttons();
    logic_to_widgets();
    // Sized to the hint once the whole layout exists.
    resize(sizeHint());
}

void TSpecForm::create_widgets()
{
    using enum tipo_campo;
    NEnfil = make_field(this, "NEnfil", int_field, 0);
    Button1 = make_button(this, "Button1", "&Inicializar tabela");
    NEfil = make_field(this, "NEfil", int_field, 1);
    // The user cannot type here; its number arrives from the logic through logic_to_widgets.
    NEfil->setReadOnly(true);
    NEn = make_field(this, "NEn", int_field, 0);
    NEAmin = make_field(this, "NEAmin", real_field, 0);
    NEAmax = make_field(this, "NEAmax", real_field, 0);
    NEpx = make_field(this, "NEpx", int_field, 0);
    NEpy = make_field(this, "NEpy", int_field, 0);
    Banterior = make_button(this, "Banterior", "&Anterior");
    Bproximo = make_button(this, "Bproximo", "&Próximo");
    Bterminar = make_button(this, "Bterminar", "&Verificar e inicializar extremos p/máxima seletividade");
    Blistar = make_button(this, "Blistar", "&Listar especificações");
    NEindice = make_field(this, "NEindice", int_field, 1);
    NEf = make_field(this, "NEf", real_field, 0);
    NEat = make_field(this, "NEat", real_field, 0);
    Bextremo = make_button(this, "Bextremo", "Alterar &extremo");
    NEifiltro = make_field(this, "NEifiltro", int_field, 1);
    Batenuacao = make_button(this, "Batenuacao", "Alterar a&tenuação");
    CBpassante = new QCheckBox("&Banda passante", this);
    CBpassante->setObjectName("CBpassante");
    Blistarextremos = make_button(this, "Blistarextremos", "Listar e&xtremos");
    Button2 = make_button(this, "Button2", "&Mais um");
    CBatual = new QCheckBox("&Só o filtro atual", this);
    CBatual->setObjectName("CBatual");
    Bordem = make_button(this, "Bordem", "&Ordem mínima para uma máscara…");
}

// The count, "Inicializar tabela" and "Mais um" at the top.
QHBoxLayout* TSpecForm::count_row()
{
    auto* top = new QHBoxLayout;
    top->addWidget(make_label(this, "Número de filtros na tabela", NEnfil));
    top->addWidget(NEnfil);
    top->addWidget(Button1);
    top->addWidget(Button2);
    top->addWidget(Bordem);
    top->addStretch();
    return top;
}

// The current filter.
QGroupBox* TSpecForm::filter_group()
{
    auto* filter_box = new QGroupBox(this);
    filter_box->setObjectName("GroupBox1");
    auto* filter_grid = new QGridLayout;
    // Each label text with its field; the position gives the grid row, so "Ordem" lands on row 1.
    const std::array<std::pair<const char*, TNEdit*>, 6> filter_fields{{
        {"Filtro número  ", NEfil},
        {"Ordem", NEn},
        {"Atenuação mínima na banda de rejeição (dB)", NEAmin},
        {"Atenuação máxima na banda passante (dB)", NEAmax},
        {"Número de zeros de atenuação em zero (px)", NEpx},
        {"Número de zeros de transmissão no infinito (py)", NEpy},
    }};
    int row = 0;
    for (const auto& [text, field] : filter_fields) {
        // The label's buddy is its field, in column 0, with the field in column 1.
        filter_grid->addWidget(make_label(filter_box, text, field), row, 0);
        filter_grid->addWidget(field, row, 1);
        ++row;
    }
    auto* filter_buttons = new QHBoxLayout;
    filter_buttons->addWidget(Banterior);
    filter_buttons->addWidget(Bproximo);
    filter_buttons->addWidget(Blistar);
    filter_buttons->addStretch();
    // Constructing it on filter_box installs it there; the grid and the button row then become its
    // children.
    auto* filter_layout = new QVBoxLayout(filter_box);
    filter_layout->addLayout(filter_grid);
    filter_layout->addLayout(filter_buttons);
    return filter_box;
}

QHBoxLayout* TSpecForm::verification_row()
{
    auto* verify = new QHBoxLayout;
    verify->addWidget(Bterminar);
    verify->addWidget(CBatual);
    verify->addStretch();
    return verify;
}

// Altering one extreme.
QGroupBox* TSpecForm::extreme_group()
{
    auto* extreme_box = new QGroupBox(this);
    extreme_box->setObjectName("GroupBox2");
    // This grid is installed directly on the group box.
    auto* extreme_grid = new QGridLayout(extreme_box);
    extreme_grid->addWidget(make_label(extreme_box, "No filtro número ", NEifiltro), 0, 0);
    extreme_grid->addWidget(NEifiltro, 0, 1);
    // The check box spans columns 2 and 3 of row 0.
    extreme_grid->addWidget(CBpassante, 0, 2, 1, 2);
    extreme_grid->addWidget(make_label(extreme_box, "Alterar extremo ", NEindice), 1, 0);
    extreme_grid->addWidget(NEindice, 1, 1);
    // "para" sits right-aligned in column 2, next to NEf in column 3.
    extreme_grid->addWidget(make_label(extreme_box, "para", NEf), 1, 2, Qt::AlignRight);
    extreme_grid->addWidget(NEf, 1, 3);
    extreme_grid->addWidget(Bextremo, 1, 4);
    // The label spans columns 0 to 2, so NEat lines up under NEf in column 3, and the buttons stay
    // in column 4.
    extreme_grid->addWidget(make_label(extreme_box, "Ou, alterar a atenuação para (dB) ", NEat), 2, 0, 1, 3);
    extreme_grid->addWidget(NEat, 2, 3);
    extreme_grid->addWidget(Batenuacao, 2, 4);
    extreme_grid->addWidget(Blistarextremos, 3, 4);
    return extreme_box;
}

void TSpecForm::set_tab_order()
{
    const std::array<QWidget*, 22> tab_order{
        NEnfil, Button1,  NEfil,    NEn,        NEAmin,    NEAmax,     NEpx,       NEpy,
        Banterior, Bproximo, Bterminar, Blistar, NEindice, NEf, NEat, Bextremo,
        NEifiltro, Batenuacao, CBpassante, Blistarextremos, Button2, CBatual,
    };
    // Each pair links one widget to the next, so tab walks the 22 widgets in the order of the
    // array.
    for (std::size_t i = 1; i < tab_order.size(); ++i)
        setTabOrder(tab_order[i - 1], tab_order[i]);
    // Bordem closes the chain after CBatual.
    setTabOrder(tab_order.back(), Bordem);
}

void TSpecForm::bind_fields_and_buttons()
{
    // Both copy directions loop over these tables: a field left out here is neither read into nor
    // written from the logic.
    int_fields_ = {{NEnfil, &TSpecWindow::NEnfil}, {NEfil, &TSpecWindow::NEfil},     {NEn, &TSpecWindow::NEn},
                   {NEpx, &TSpecWindow::NEpx},       {NEpy, &TSpecWindow::NEpy},       {NEindice, &TSpecWindow::NEindice},
                   {NEifiltro, &TSpecWindow::NEifiltro}};
    real_fields_ = {{NEAmin, &TSpecWindow::NEAmin}, {NEAmax, &TSpecWindow::NEAmax},
                    {NEf, &TSpecWindow::NEf},       {NEat, &TSpecWindow::NEat}};

    // Each of these runs through run(); Bordem does not, and only emits order_requested, without
    // leaving the focused field or going through the runner.
    bind(Button1, &TSpecWindow::Button1Click);
    bind(Button2, &TSpecWindow::Button2Click);
    bind(Banterior, &TSpecWindow::BanteriorClick);
    bind(Bproximo, &TSpecWindow::BproximoClick);
    bind(Blistar, &TSpecWindow::BlistarClick);
    bind(Bterminar, &TSpecWindow::BterminarClick);
    bind(Bextremo, &TSpecWindow::BextremoClick);
    bind(Batenuacao, &TSpecWindow::BatenuacaoClick);
    bind(Blistarextremos, &TSpecWindow::BlistarextremosClick);
    connect(Bordem, &QPushButton::clicked, this, &TSpecForm::order_requested);
}

void TSpecForm::bind(QPushButton* button, void (TSpecWindow::*handler)())
{
    // The member pointer is captured by value and the logic object is chosen at click time.
    connect(button, &QPushButton::clicked, this, [this, handler] { run(handler); });
}

void TSpecForm::run(void (TSpecWindow::*handler)())
{
    // When the focused field cannot be left, the click does nothing.
    if (!leave_focused_field(*this))
        return;
    // No lambda capturing `this` inside another: g++ 12 reads the inner one's
    // `this` from a dead stack slot when the class has a base.
    TSpecWindow& logic = logic_;
    runner_.run_command([&logic, handler] { (logic.*handler)(); });
}

void TSpecForm::widgets_to_logic()
{
    // Numbers are read with panel_int and panel_real; the check boxes are copied directly.
    for (const auto& [field, member] : int_fields_)
        logic_.*member = field->panel_int();
    for (const auto& [field, member] : real_fields_)
        logic_.*member = field->panel_real();
    logic_.CBpassante = CBpassante->isChecked();
    logic_.CBatual = CBatual->isChecked();
}

void TSpecForm::logic_to_widgets()
{
    for (const auto& [field, member] : int_fields_)
        if (field->panel_int() != logic_.*member)
            field->set_panel_int(logic_.*member);
    for (const auto& [field, member] : real_fields_)
        if (field->panel_real() != logic_.*member)
            field->set_panel_real(logic_.*member);
    CBpassante->setChecked(logic_.CBpassante);
    CBatual->setChecked(logic_.CBatual);
    // Enabling is refreshed each time, since the logic's flags may change along with its values.
    apply_enabling();
}

void TSpecForm::set_computing(bool computing)
{
    computing_ = computing;
    apply_enabling();
}

void TSpecForm::apply_enabling()
{
    // Each button needs both idleness and its logic flag, Bordem only idleness; fields and
    // CBpassante are left untouched here.
    const auto& on = logic_.enabled;
    const bool idle = !computing_;
    Button1->setEnabled(idle && on.Button1);
    Banterior->setEnabled(idle && on.Banterior);
    Bproximo->setEnabled(idle && on.Bproximo);
    Bterminar->setEnabled(idle && on.Bterminar);
    Blistar->setEnabled(idle && on.Blistar);
    Bextremo->setEnabled(idle && on.Bextremo);
    Batenuacao->setEnabled(idle && on.Batenuacao);
    Blistarextremos->setEnabled(idle && on.Blistarextremos);
    Button2->setEnabled(idle && on.Button2);
    CBatual->setEnabled(idle && on.CBatual);
    Bordem->setEnabled(idle);
}
