// "Ordem mínima para uma máscara…": from the specification window (Alt+O),
// the mask typed, the families' table, rows chosen and added to the table; a
// bad mask said in the dialog.

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "app_fixture.h"
#include "dialog_answerer.h"
#include "ui/order_form.h"
#include "ui/spec_form.h"

namespace {

// The field gets the focus first and is emptied, then the text typed; it is not left, so any check
// waits until a button is pressed.
void type_keys(TNEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// A button reached by the keyboard: the focus on it, then the space bar.
void press(QPushButton* button)
{
    // Space on a focused QPushButton clicks it, so the keyboard path is tested rather than a mouse
    // click.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
}

}  // namespace

class TestOrder : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh application from the fixture and tears it down after.
    void init() { f.set_up(); }
    void cleanup() { f.tear_down(); }

    void mask_to_table_by_keyboard();
    void bad_mask_is_said_in_the_dialog();

private:
    TAppFixture f;
};

void TestOrder::mask_to_table_by_keyboard()
{
    QVERIFY(f.start());
    // The spec window is opened through its menu action, found by its object name.
    f.trigger("Especificar11");
    TSpecForm* spec = f.app->spec_form();
    QVERIFY(QTest::qWaitForWindowActive(spec));
    // The & marking the mnemonic is removed before the caption is compared.
    QCOMPARE(spec->Bordem->text().remove('&'), QString("Ordem mínima para uma máscara…"));

    // The callback only records what it sees; the checks run after the dialog has closed.
    int rows = 0;
    QString cauer_order, butterworth_order, header;
    bool checked_by_default = false, toggled = false, mnemonics_ok = false;
    TDialogAnswerer answerer;
    // The callback runs on the dialog the answerer matches by the name OrdemMinima.
    answerer.expect("OrdemMinima", [&](QWidget* dialog) {
        auto* form = static_cast<TOrderForm*>(dialog);
        type_keys(form->NEFp, "10e6");
        type_keys(form->NEFs, "13e6");
        type_keys(form->NEAmax, "0.5");
        type_keys(form->NEAmin, "60");
        // Each mnemonic, read from the button text, must match the Alt key that selects it.
        mnemonics_ok = QKeySequence::mnemonic(form->Bcalcular->text()) == QKeySequence("Alt+C") &&
                       QKeySequence::mnemonic(form->Bacrescentar->text()) == QKeySequence("Alt+A") &&
                       QKeySequence::mnemonic(form->Bsubstituir->text()) == QKeySequence("Alt+S") &&
                       QKeySequence::mnemonic(form->Bfechar->text()) == QKeySequence("Alt+F");
        press(form->Bcalcular);
        QTableWidget* table = form->TBfamilias;
        rows = table->rowCount();
        // Reading the cells only when there are 15 rows keeps the indices inside the table;
        // another count fails at the check below.
        if (rows == 15) {
            header = table->horizontalHeaderItem(4)->text();
            butterworth_order = table->item(0, 1)->text();
            cauer_order = table->item(3, 1)->text();
            checked_by_default = table->item(0, 0)->checkState() == Qt::Checked &&
                                 table->item(3, 0)->checkState() == Qt::Unchecked;
            // The intermediate family 2-0 chosen with the space bar.
            table->setFocus();
            table->setCurrentCell(12, 0);
            // Space on the current cell toggles the check box of row 12.
            QTest::keyClick(table, Qt::Key_Space);
            toggled = table->item(12, 0)->checkState() == Qt::Checked;
        }
        press(form->Bacrescentar);
        press(form->Bfechar);
    });
    // Alt+O reaches the Bordem button through its mnemonic and opens the dialog.
    QTest::keyClick(spec, Qt::Key_O, Qt::AltModifier);
    QTRY_COMPARE(answerer.pending(), std::size_t(0));
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(answerer.problems.join('\n')));
    QVERIFY(!f.app->order_form()->isVisible());

    QVERIFY(mnemonics_ok);
    QCOMPARE(rows, 15);
    QCOMPARE(header, QString("Borda de rejeição"));
    QCOMPARE(butterworth_order, QString("31"));
    QCOMPARE(cauer_order, QString("7"));
    QVERIFY(checked_by_default);
    QVERIFY(toggled);
    const TState& st = f.app->state();
    // The log line below confirms the five rows added.
    QCOMPARE(st.table.nfil, 5);
    QCOMPARE(st.table.filters[5].px, 4);  // intermediate 2-0 at order 8
    QCOMPARE(spec->NEnfil->text(), QString("5"));
    // The order field shows 31, the order read from row 0 of the families' table.
    QCOMPARE(spec->NEn->text(), QString("31"));
    QVERIFY(f.action("Calcular1")->isEnabled());
    // The ladder factor equals the 10e6 typed into NEFp.
    QCOMPARE(st.ladder.ladder_w_factor, extended{10E6L});
    QVERIFY(f.app->graph_state().mask.shown);
    QVERIFY(f.log().contains("5 filtros da máscara acrescentados à tabela; a tabela tem 5 filtros"));
}

void TestOrder::bad_mask_is_said_in_the_dialog()
{
    QVERIFY(f.start());
    f.trigger("Especificar11");
    TSpecForm* spec = f.app->spec_form();
    QVERIFY(QTest::qWaitForWindowActive(spec));
    QString message;
    bool add_enabled = true;
    TDialogAnswerer answerer;
    answerer.expect("OrdemMinima", [&](QWidget* dialog) {
        auto* form = static_cast<TOrderForm*>(dialog);
        // The second value below the first makes the mask invalid: the dialog shows a message, Add
        // is disabled and nothing reaches the table.
        type_keys(form->NEFp, "2");
        type_keys(form->NEFs, "1");
        TAppFixture::click(form->Bcalcular);
        message = form->Lmensagem->text();
        add_enabled = form->Bacrescentar->isEnabled();
        TAppFixture::click(form->Bfechar);
    });
    TAppFixture::click(spec->Bordem);
    QTRY_COMPARE(answerer.pending(), std::size_t(0));
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(answerer.problems.join('\n')));
    QVERIFY2(message.contains("deve ser maior"), qPrintable(message));
    QVERIFY(!add_enabled);
    QCOMPARE(f.app->state().table.nfil, 0);
}

QTEST_MAIN(TestOrder)
#include "tst_order.moc"
