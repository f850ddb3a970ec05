/*
 * Builds the modal dialog for a filter's minimum order, whose widgets mirror the public fields of
 * a TOrderWindow: the passband and stopband edges, the two attenuations, the Hz or rad/s choice,
 * the message and a table of families. Each action button goes through run, which copies the
 * widgets into the logic, has the TCommandRunner call the matching TOrderWindow click handler, and
 * then rebuilds the widgets from the logic. The table's first column holds a check box per
 * available row, read back into logic_.chosen. Fechar only accepts the dialog.
 */
#include "ui/order_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "order/order_window.h"
#include "ui/command_runner.h"
#include "ui/nedit.h"

namespace {

// Every number field of this dialog holds a real, carries the given object name and is capped at
// 160 pixels wide.
TNEdit* make_field(QWidget* parent, const char* name)
{
    auto* field = new TNEdit(tipo_campo::real_field, 0, parent);
    field->setObjectName(name);
    field->setMaximumWidth(160);
    return field;
}

// autoDefault is off so that a button taking the focus does not take Enter from Calcular, the
// dialog's one default button.
QPushButton* make_button(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// Captions of the six table columns, in the order logic_to_widgets fills each row's cells; the
// table's 6 columns and the 6 cells per row must match this count.
const char* const columns[] = {"Família", "Ordem", "px", "py", "Borda de rejeição", "Margem (dB)"};

}  // namespace

TOrderForm::TOrderForm(TOrderWindow& logic, TCommandRunner& runner, QWidget* parent)
    : QDialog(parent), logic_(logic), runner_(runner)
{
    setObjectName("OrdemMinima");
    setWindowTitle("Ordem mínima para uma máscara");
    setModal(true);
    // The widgets must exist before the layouts below place them.
    create_widgets();

    auto* fields = new QGridLayout;
    const std::pair<const char*, TNEdit*> labelled[] = {
        {"Borda da banda &passante, Fp", NEFp},
        {"Borda da banda de &rejeição, Fs", NEFs},
        {"Atenuação má&xima até Fp, Amax (dB)", NEAmax},
        {"Atenuação mí&nima a partir de Fs, Amin (dB)", NEAmin},
    };
    int row = 0;
    for (const auto& [text, field] : labelled) {
        auto* label = new QLabel(text, this);
        // Each label's buddy is its field, so the letter marked with & moves the focus to that
        // field.
        label->setBuddy(field);
        fields->addWidget(label, row, 0);
        fields->addWidget(field, row, 1);
        ++row;
    }
    // The unit choice and Calcular share the grid's third column, with Calcular on the last field
    // row.
    fields->addWidget(RBhz, 0, 2);
    fields->addWidget(RBrads, 1, 2);
    fields->addWidget(Bcalcular, 3, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Bacrescentar);
    buttons->addWidget(Bsubstituir);
    buttons->addStretch();
    buttons->addWidget(Bfechar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(Lmensagem);
    layout->addWidget(TBfamilias);
    layout->addLayout(buttons);

    // Tab walks the fields, the unit choice, Calcular, the table and then the lower buttons,
    // matching their places on screen.
    setTabOrder(NEFp, NEFs);
    setTabOrder(NEFs, NEAmax);
    setTabOrder(NEAmax, NEAmin);
    setTabOrder(NEAmin, RBhz);
    setTabOrder(RBhz, RBrads);
    setTabOrder(RBrads, Bcalcular);
    setTabOrder(Bcalcular, TBfamilias);
    setTabOrder(TBfamilias, Bacrescentar);
    setTabOrder(Bacrescentar, Bsubstituir);
    setTabOrder(Bsubstituir, Bfechar);

    // Every action goes through run, so the logic sees the typed values and the widgets show its
    // results; Fechar only accepts, copying nothing back.
    connect(Bcalcular, &QPushButton::clicked, this, [this] { run(&TOrderForm::calculate); });
    connect(Bacrescentar, &QPushButton::clicked, this, [this] { run(&TOrderForm::add); });
    connect(Bsubstituir, &QPushButton::clicked, this, [this] { run(&TOrderForm::replace); });
    connect(Bfechar, &QPushButton::clicked, this, &QDialog::accept);
    // Shows the logic's starting state: the unit choice, the message and any rows it already
    // holds.
    logic_to_widgets();
    resize(760, 560);
}

void TOrderForm::create_widgets()
{
    NEFp = make_field(this, "NEFp");
    NEFs = make_field(this, "NEFs");
    NEAmax = make_field(this, "NEAmax");
    NEAmin = make_field(this, "NEAmin");
    // The fields start from the values the logic already holds.
    NEFp->set_panel_real(logic_.NEFp);
    NEFs->set_panel_real(logic_.NEFs);
    NEAmax->set_panel_real(logic_.NEAmax);
    NEAmin->set_panel_real(logic_.NEAmin);
    RBhz = new QRadioButton("&Hz", this);
    RBhz->setObjectName("RBhz");
    RBrads = new QRadioButton("ra&d/s", this);
    RBrads->setObjectName("RBrads");
    Bcalcular = make_button(this, "Bcalcular", "&Calcular");
    // Enter in any field presses Calcular.
    Bcalcular->setDefault(true);
    Bacrescentar = make_button(this, "Bacrescentar", "&Acrescentar à tabela");
    Bsubstituir = make_button(this, "Bsubstituir", "&Substituir a tabela");
    Bfechar = make_button(this, "Bfechar", "&Fechar");
    Lmensagem = new QLabel(this);
    Lmensagem->setObjectName("Lmensagem");
    // The table starts empty; logic_to_widgets sets its row count from logic_.rows.
    TBfamilias = new QTableWidget(0, 6, this);
    TBfamilias->setObjectName("TBfamilias");
    QStringList headers;
    for (const char* c : columns)
        headers << QString::fromUtf8(c);
    TBfamilias->setHorizontalHeaderLabels(headers);
    TBfamilias->verticalHeader()->setVisible(false);
    // Cells are read-only and are selected a whole row at a time; only the first column's check
    // boxes respond to the user.
    TBfamilias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TBfamilias->setSelectionBehavior(QAbstractItemView::SelectRows);
    TBfamilias->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void TOrderForm::widgets_to_logic()
{
    // Committing first turns text still being typed into the field's value, which panel_real then
    // reads.
    for (TNEdit* field : {NEFp, NEFs, NEAmax, NEAmin})
        field->commit();
    logic_.NEFp = NEFp->panel_real();
    logic_.NEFs = NEFs->panel_real();
    logic_.NEAmax = NEAmax->panel_real();
    logic_.NEAmin = NEAmin->panel_real();
    logic_.RBhz = RBhz->isChecked();
    // Only rows present both in the table and in logic_.chosen are copied: with 3 rows and 5
    // entries in chosen, entries 3 and 4 keep their values.
    for (int r = 0; r < TBfamilias->rowCount() && r < static_cast<int>(logic_.chosen.size()); ++r)
        logic_.chosen[static_cast<std::size_t>(r)] = TBfamilias->item(r, 0)->checkState() == Qt::Checked;
}

void TOrderForm::logic_to_widgets()
{
    RBhz->setChecked(logic_.RBhz);
    RBrads->setChecked(!logic_.RBhz);
    Lmensagem->setText(QString::fromStdString(logic_.message));
    // The table is rebuilt from logic_.rows on every call; setItem deletes any item already in
    // that cell.
    TBfamilias->setRowCount(static_cast<int>(logic_.rows.size()));
    for (std::size_t i = 0; i < logic_.rows.size(); ++i) {
        const TOrderWindow::TRow& r = logic_.rows[i];
        // Same order as the column captions.
        const std::string cells[] = {r.family, r.order, r.px, r.py, r.edge, r.margin};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Only an available row gets a box the user can toggle; other rows still show their
            // chosen state. logic_.chosen needs an entry for every row.
            if (c == 0 && r.available)
                flags |= Qt::ItemIsUserCheckable;
            item->setFlags(flags);
            if (c == 0)
                item->setCheckState(logic_.chosen[i] ? Qt::Checked : Qt::Unchecked);
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            TBfamilias->setItem(static_cast<int>(i), c, item);
        }
    }
    TBfamilias->resizeColumnsToContents();
    // Adding or replacing needs at least one row of results.
    const bool any = !logic_.rows.empty();
    Bacrescentar->setEnabled(any);
    Bsubstituir->setEnabled(any);
}

// Order matters: the widgets go into the logic before the step and come back from it after
// run_command returns, so the step works on what was typed and its results are shown.
void TOrderForm::run(void (TOrderForm::*step)())
{
    widgets_to_logic();
    TOrderForm& form = *this;
    runner_.run_command([&form, step] { (form.*step)(); });
    logic_to_widgets();
}

void TOrderForm::calculate()
{
    logic_.BcalcularClick();
}

void TOrderForm::add()
{
    logic_.BacrescentarClick();
}

void TOrderForm::replace()
{
    logic_.BsubstituirClick();
}
