/*
 * Builds the "Parâmetros" window from static tables of check boxes and number fields, pairing each
 * widget with a pointer to the TParams member it mirrors. The pairs live in check_boxes_,
 * int_fields_ and real_fields_, which widgets_to_logic and logic_to_widgets walk to copy values
 * into and out of logic_.controls. tab_order_ grows as widgets are created, so the order in which
 * the constructor calls the column builders is the tab order. Aplicar commits the widgets, has the
 * TCommandRunner run the logic's Button1Click on the state's parameters, then closes the window.
 */
#include "ui/params_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <span>

#include "model/state.h"
#include "specs/config.h"
#include "ui/command_runner.h"
#include "ui/nedit.h"

namespace {

// A check box's object name, its caption and the TParams flag it mirrors.
struct CheckBoxSpec {
    const char* name;
    const char* caption;
    bool TParams::*member;
};

// The options column, top to bottom.
const CheckBoxSpec option_boxes[] = {
    {"CBnorm", "Normalizar filtros para banda passante até 1 rad/s", &TParams::norm},
    {"CBsalvarf", "Salvar F(s) nas tabelas", &TParams::salvarf},
    {"CBimzeros", "Salvar apenas a parte imaginária dos zeros", &TParams::imzeros},
    {"CBsalvarcte", "Salvar cte. multiplicativa de E(s) e F(s)", &TParams::salvarcte},
    {"CBsalvarladder", "Realizar em \"ladder\" LC duplamente terminada", &TParams::salvarladder},
    {"CBlistarz22", "Listar Z22(s) e detalhes da realização em \"ladder\"", &TParams::listarz22},
    {"CBsalvarlattice", "Realizar em \"lattice\" LC duplamente terminada", &TParams::salvarlattice},
    {"CBexpandirz", "Expandir a \"lattice\" com base em impedâncias", &TParams::expandirz},
    {"CBsalvarcom", "Realizar em \"lattice\" desbalanceada c/acoplamentos", &TParams::salvarcom},
    {"CBsalvarsem", "Realizar em \"lattice\" desbalanceada s/acoplamentos", &TParams::salvarsem},
    {"CBpermitir", "Permitir elementos negativos", &TParams::permitir},
    {"CBlistarxy", "Listar polinômios X(w) e Y(w)", &TParams::listarxy},
    {"CBfnegativo", "Usar F(s) negativo", &TParams::fnegativo},
};

// An integer field's object name, its row label and the TParams member it mirrors.
struct IntFieldSpec {
    const char* name;
    const char* label;
    std::int32_t TParams::*member;
};

// A real field's object name, its row label and the TParams member it mirrors.
struct RealFieldSpec {
    const char* name;
    const char* label;
    extended TParams::*member;
};

// These integers head the left numbers column only.
const IntFieldSpec number_ints[] = {
    {"NEcmt", "Campo para reais nas tabelas", &TParams::cmt},
    {"NEdct", "Decimais para reais nas tabelas", &TParams::dct},
    {"NEcm", "Campo para reais normal", &TParams::cm},
    {"NEdc", "Decimais para reais normal", &TParams::dc},
};
// The left column's reals follow its integers; right_reals fill the right column alone.
const RealFieldSpec left_reals[] = {
    {"NEtolr", "Tolerância p/raízes", &TParams::tolr},
    {"NExr0", "Aproximação inicial real", &TParams::xr0},
};
const RealFieldSpec right_reals[] = {
    {"NExi0", "Aproximação inicial imaginária", &TParams::xi0},
    {"NEtolm", "Tolerância p/magnitudes", &TParams::tolm},
    {"NEtolo", "Tolerância p/otimização", &TParams::tolo},
    {"NEtolp", "Tolerância p/pivot", &TParams::tolp},
    {"NEtold", "Tolerância p/derivadas", &TParams::told},
    {"NEtoln", "Dispersão máxima para polinômios", &TParams::toln},
};

// A form with tight rows, so the many labelled fields fit the window's fixed height.
QFormLayout* compact_form()
{
    auto* form = new QFormLayout;
    form->setVerticalSpacing(2);
    form->setHorizontalSpacing(8);
    form->setLabelAlignment(Qt::AlignLeft);
    return form;
}

}  // namespace

TParamsForm::TParamsForm(TParamsWindow& logic, TState& st, TUserInterface& ui, TCommandRunner& runner)
    : logic_(logic), st_(st), ui_(ui), runner_(runner)
{
    setObjectName("Parametros");
    setWindowTitle("Parâmetros");
    // Built in the order of the tab key.
    QVBoxLayout* options = options_column();
    // Each builder appends its widgets to tab_order_, so this call order is also the tab order.
    QVBoxLayout* right = terminations_and_initialisation_column();
    QFormLayout* numbers_left = numbers_column(true);
    QFormLayout* numbers_right = numbers_column(false);
    QHBoxLayout* bottom = apply_row();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(4);
    grid->addLayout(options, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addLayout(numbers_left, 1, 0);
    grid->addLayout(numbers_right, 1, 1);
    // The empty row 2 takes any spare height, keeping the Aplicar row at the bottom.
    grid->setRowStretch(2, 1);
    grid->addLayout(bottom, 3, 0, 1, 2);
    // Chains each widget to the next in creation order: n widgets give n - 1 calls.
    for (std::size_t i = 1; i < tab_order_.size(); ++i)
        setTabOrder(tab_order_[i - 1], tab_order_[i]);

    connect(Button1, &QPushButton::clicked, this, &TParamsForm::Button1Click);
    // The widgets are filled before fit_font measures them, which sizes the font for 638 by 466
    // before the window takes that size.
    logic_to_widgets();
    fit_font(QSize(638, 466));
    resize(638, 466);
}

// Registers the box both for copying to and from its TParams member and in the tab order.
QCheckBox* TParamsForm::add_check_box(QLayout* layout, const char* name, const char* caption,
                                      bool TParams::*member)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    layout->addWidget(box);
    check_boxes_.emplace_back(box, member);
    tab_order_.push_back(box);
    return box;
}

// Only joins the tab order; the caller pairs the field with its member in int_fields_ or
// real_fields_.
TNEdit* TParamsForm::make_number_field(const char* name, tipo_campo kind)
{
    auto* field = new TNEdit(kind, 0, this);
    field->setObjectName(name);
    field->setMaximumWidth(110);
    tab_order_.push_back(field);
    return field;
}

QVBoxLayout* TParamsForm::options_column()
{
    auto* options = new QVBoxLayout;
    options->setSpacing(1);
    for (const auto& spec : option_boxes)
        add_check_box(options, spec.name, spec.caption, spec.member);
    options->addStretch();
    return options;
}

QVBoxLayout* TParamsForm::terminations_and_initialisation_column()
{
    // The three radio buttons get ids 0, 1 and 2, which equal the value of controls.term.
    RGterm = new QGroupBox("Terminações para rede \"ladder\"", this);
    RGterm->setObjectName("RGterm");
    RGterm_items = new QButtonGroup(RGterm);
    auto* term_layout = new QVBoxLayout(RGterm);
    term_layout->setSpacing(1);
    int item = 0;
    for (const char* caption : {"Rg=1/Rl", "Rl=1 ohm", "Rg=1 ohm"}) {
        auto* radio = new QRadioButton(caption, RGterm);
        RGterm_items->addButton(radio, item++);
        term_layout->addWidget(radio);
    }
    // Only item 0 joins the tab chain; the chain reaches the group through it.
    tab_order_.push_back(RGterm_items->button(0));

    auto* init_layout = new QVBoxLayout;
    init_layout->setSpacing(2);
    init_layout->addWidget(new QLabel("Inicialização da tabela:", this));
    auto* init_form = compact_form();
    // These two reals are not in the spec tables, so they are paired with their members here,
    // after the radio group in tab order.
    auto* NEAmax0 = make_number_field("NEAmax0", tipo_campo::real_field);
    auto* NEAmin0 = make_number_field("NEAmin0", tipo_campo::real_field);
    init_form->addRow("Amax", NEAmax0);
    init_form->addRow("Amin", NEAmin0);
    real_fields_.emplace_back(NEAmax0, &TParams::Amax0);
    real_fields_.emplace_back(NEAmin0, &TParams::Amin0);
    init_layout->addLayout(init_form);
    add_check_box(init_layout, "CBpxmin", "Mínimo no. de zeros de atenuação em 0 (px mínimo)", &TParams::pxmin);
    add_check_box(init_layout, "CBpymin", "Mínimo no. de zeros de transmissão no infinito (py mínimo)",
                  &TParams::pymin);

    auto* right = new QVBoxLayout;
    right->addWidget(RGterm);
    right->addSpacing(6);
    right->addLayout(init_layout);
    right->addStretch();
    return right;
}

// The left column holds the integers and the first reals, the right one the rest.
QFormLayout* TParamsForm::numbers_column(bool left)
{
    auto* column = compact_form();
    if (left) {
        for (const auto& spec : number_ints) {
            auto* field = make_number_field(spec.name, tipo_campo::int_field);
            column->addRow(spec.label, field);
            int_fields_.emplace_back(field, spec.member);
        }
    }
    // left_reals and right_reals are arrays of different lengths, so one is converted to a span to
    // give the two branches a common type.
    const std::span<const RealFieldSpec> reals = left ? std::span<const RealFieldSpec>(left_reals) : right_reals;
    for (const auto& spec : reals) {
        auto* field = make_number_field(spec.name, tipo_campo::real_field);
        column->addRow(spec.label, field);
        real_fields_.emplace_back(field, spec.member);
    }
    return column;
}

QHBoxLayout* TParamsForm::apply_row()
{
    // autoDefault is off, so Enter in a field does not press Aplicar.
    Button1 = new QPushButton("&Aplicar", this);
    Button1->setObjectName("Button1");
    Button1->setAutoDefault(false);
    tab_order_.push_back(Button1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Button1);
    bottom->addSpacing(20);
    // Created after Aplicar, so Tab goes from the button to this box.
    CBsalvarcfg = add_check_box(bottom, "CBsalvarcfg", "Salvar configuração ao terminar", &TParams::salvarcfg);
    bottom->addStretch();
    return bottom;
}

void TParamsForm::fit_font(QSize size)
{
    // The captions are long: where the desktop's font is wide, a smaller one
    // keeps every control inside the window's size.
    constexpr qreal smallest_point_size = 6.5;
    QFont smaller = font();
    // Shrinks by half a point per pass until the layout's minimum size fits: from 10 points that
    // is at most 7 passes, ending at 6.5. A font set in pixels reports -1 here and is left
    // unchanged.
    while (smaller.pointSizeF() > smallest_point_size) {
        // Nested layouts keep the sizes of their controls until told.
        for (QLayout* nested : findChildren<QLayout*>())
            nested->invalidate();
        const QSize needed = minimumSizeHint();
        if (needed.width() <= size.width() && needed.height() <= size.height())
            break;
        smaller.setPointSizeF(smaller.pointSizeF() - 0.5);
        setFont(smaller);
    }
}

// Writes every widget into logic_.controls through its member pointer.
void TParamsForm::widgets_to_logic()
{
    for (const auto& [box, member] : check_boxes_)
        logic_.controls.*member = box->isChecked();
    for (const auto& [field, member] : int_fields_)
        logic_.controls.*member = field->panel_int();
    for (const auto& [field, member] : real_fields_)
        logic_.controls.*member = field->panel_real();
    // checkedId is -1 when no item is checked, so a term outside 0..2 stays as it was.
    if (RGterm_items->checkedId() >= 0)
        logic_.controls.term = RGterm_items->checkedId();
}

void TParamsForm::logic_to_widgets()
{
    // Only a field whose number changed is rewritten: a text being typed stays.
    for (const auto& [box, member] : check_boxes_)
        box->setChecked(logic_.controls.*member);
    // For example a field showing a typed 12 while the member holds 12 is not rewritten.
    for (const auto& [field, member] : int_fields_)
        if (field->panel_int() != logic_.controls.*member)
            field->set_panel_int(logic_.controls.*member);
    for (const auto& [field, member] : real_fields_)
        if (field->panel_real() != logic_.controls.*member)
            field->set_panel_real(logic_.controls.*member);
    // button returns null for an id with no item, such as a term of 5.
    if (auto* item = RGterm_items->button(logic_.controls.term)) {
        item->setChecked(true);
    } else {
        // A configuration file may hold any number: no item is shown then.
        RGterm_items->setExclusive(false);
        for (auto* button : RGterm_items->buttons())
            button->setChecked(false);
        RGterm_items->setExclusive(true);
    }
}

void TParamsForm::show_params(const TParams& params)
{
    // The widgets are saved into controls first, so params_to_window starts from the user's
    // current edits, and the refresh after it rewrites only the numbers that changed.
    widgets_to_logic();
    logic_.params_to_window(params);
    logic_to_widgets();
}

void TParamsForm::set_computing(bool computing)
{
    Button1->setEnabled(!computing);
}

void TParamsForm::Button1Click()
{
    // The window stays open when the focused field cannot be left.
    if (!leave_focused_field(*this))
        return;
    widgets_to_logic();
    runner_.run_command([this] { logic_.Button1Click(st_.params, ui_); });
    // The window closes after run_command returns.
    close();
}
