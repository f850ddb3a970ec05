// TNEdit in a small window: what the user types, how the field is left, and
// what the program sets.

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "dialog_answerer.h"
#include "ui/nedit.h"

// Tests TNEdit, a line edit holding an integer, a real number or plain text, in a fresh window
// built for each test with a second field and a button after it, so leaving the field by Tab or by
// a click can be seen. Each test sets the field, types through simulated keys, then checks the
// stored numbers, the text, where the focus went and what a TDialogAnswerer saw. Invalid text is
// expected to raise one error dialog, keep the old number and bring the focus back. The metatype
// declarations let the field kind and extended values serve as data columns.
Q_DECLARE_METATYPE(tipo_campo)
Q_DECLARE_METATYPE(extended)

class TestNEdit : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typed_text_data();
    void typed_text();
    void kinds_and_setters();
    void field_left_unchanged_keeps_its_number();
    void click_that_leaves_an_invalid_field_is_dropped();

private:
    // Replaces the field's text as the user would, then leaves it with Tab.
    void type_and_leave(const QString& text);

    // The window is the parent of the three widgets, so resetting it in cleanup deletes them; the
    // raw pointers are valid only between init and cleanup.
    std::unique_ptr<QWidget> window;
    TNEdit* field = nullptr;
    TNEdit* other = nullptr;
    QPushButton* button = nullptr;
};

void TestNEdit::init()
{
    window = std::make_unique<QWidget>();
    // The field under test starts as a real field holding 0; other, laid out after it, is where
    // Tab lands when the field is left with valid text.
    field = new TNEdit(tipo_campo::real_field, 0, window.get());
    other = new TNEdit(tipo_campo::int_field, 1, window.get());
    button = new QPushButton("Botão", window.get());
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(field);
    layout->addWidget(other);
    layout->addWidget(button);
    window->show();
    // Keys sent before the window is active could miss the field, so the focus is set only after
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    field->setFocus();
    QVERIFY(field->hasFocus());
}

void TestNEdit::cleanup()
{
    // Checked before the window goes, so a dialog still open at the end fails the test that opened
    // it.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    window.reset();
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable("window left open: " + widget->objectName()));
}

void TestNEdit::type_and_leave(const QString& text)
{
    // Select-all then Delete empties the field first, so the typed text replaces the old text
    // instead of being inserted at the cursor.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

void TestNEdit::typed_text_data()
{
    QTest::addColumn<tipo_campo>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<extended>("number");

    const auto real = tipo_campo::real_field;
    const auto integer = tipo_campo::int_field;
    // 1.5e-3 reads as 0.0015; a comma is not a decimal point, and a blank is accepted before the
    // number but not after it.
    QTest::newRow("real exponent") << real << "1.5e-3" << true << extended(0.0015L);
    QTest::newRow("real comma") << real << "1,5" << false << extended(0.0L);
    QTest::newRow("real leading blank") << real << " 12" << true << extended(12.0L);
    QTest::newRow("real trailing blank") << real << "12 " << false << extended(0.0L);
    QTest::newRow("real signed exponent") << real << "-1.1E+2" << true << extended(-110.0L);
    QTest::newRow("real bare exponent") << real << "1e" << false << extended(0.0L);
    QTest::newRow("real empty") << real << "" << false << extended(0.0L);
    QTest::newRow("int leading blank") << integer << " 12" << true << extended(12.0L);
    QTest::newRow("int trailing blank") << integer << "12 " << false << extended(0.0L);
    QTest::newRow("int negative") << integer << "-7" << true << extended(-7.0L);
    // Both hex forms are read by an integer field: $1F is 31 and 0x10 is 16.
    QTest::newRow("int dollar hex") << integer << "$1F" << true << extended(31.0L);
    QTest::newRow("int 0x hex") << integer << "0x10" << true << extended(16.0L);
    QTest::newRow("int with point") << integer << "1.5" << false << extended(0.0L);
}

void TestNEdit::typed_text()
{
    QFETCH(tipo_campo, kind);
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(extended, number);

    // Both stored numbers are set to 5, so an invalid row can check that the number of either kind
    // stays 5.
    field->set_field_type(kind);
    field->set_panel_int(5);
    field->set_panel_real(5);
    TDialogAnswerer answerer;
    // Arms the answerer to take the one error dialog that an invalid entry is expected to raise.
    if (!valid)
        answerer.error();
    type_and_leave(typed);

    // Each kind is read through its own getter; the integer is widened to extended to compare with
    // the data column.
    const extended result = kind == tipo_campo::int_field ? field->panel_int() : field->panel_real();
    if (valid) {
        QCOMPARE(result, number);
        QVERIFY(other->hasFocus());
    } else {
        // QTRY, because the error dialog may come only after the Tab key returns.
        QTRY_COMPARE(answerer.pending(), std::size_t(0));
        QCOMPARE(answerer.errors, QStringList{typed + " is not a valid number"});
        QCOMPARE(result, extended(5));
        // The user corrects the text where it is.
        QTRY_VERIFY(field->hasFocus());
    }
    // The text is left as typed in both cases, so " 12" keeps its blank and invalid text stays for
    // correction.
    QCOMPARE(field->text(), typed);
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(answerer.problems.join('\n')));
}

void TestNEdit::kinds_and_setters()
{
    field->set_panel_real(1E-5L);
    // 1E-5 shows the format the setter writes for a small real.
    QCOMPARE(field->text(), QString("1E-5"));
    field->set_panel_int(7);  // a real field keeps its text
    QCOMPARE(field->text(), QString("1E-5"));
    field->set_field_type(tipo_campo::int_field);
    // Switching the kind rewrites the text from the stored number of the new kind, here the 7 set
    // while the field was real.
    QCOMPARE(field->text(), QString("7"));
    field->set_panel_real(-1.1L);  // an integer field keeps its text
    QCOMPARE(field->text(), QString("7"));
    field->set_field_type(tipo_campo::real_field);
    QCOMPARE(field->text(), QString("-1.1"));
    field->set_field_type(tipo_campo::text_field);
    QCOMPARE(field->text(), QString("-1.1"));

    // A text field holds no number: any text passes, the numbers stay.
    TDialogAnswerer answerer;
    type_and_leave("abc");
    // With no dialog expected there is nothing to wait on, so a fixed wait leaves time for one to
    // appear.
    QTest::qWait(50);
    QCOMPARE(field->panel_int(), 7);
    QCOMPARE(field->panel_real(), -1.1L);
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(answerer.problems.join('\n')));
}

void TestNEdit::field_left_unchanged_keeps_its_number()
{
    const extended third = 1.0L / 3;
    field->set_panel_real(third);
    // The text shows 15 significant digits of 1/3.
    QCOMPARE(field->text(), QString("0.333333333333333"));
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(other->hasFocus());
    // Leaving unchanged text keeps the full extended value instead of reading back the rounded
    // text.
    QCOMPARE(field->panel_real(), third);
}

void TestNEdit::click_that_leaves_an_invalid_field_is_dropped()
{
    QSignalSpy clicks(button, &QPushButton::clicked);
    field->set_panel_real(2);
    field->selectAll();
    // Typing over the selection replaces the old "2".
    QTest::keyClicks(field, "1,5");
    TDialogAnswerer answerer;
    answerer.error();
    // The click takes the focus from the field, which validates the bad text and raises the error.
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(answerer.pending(), std::size_t(0));
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(field->panel_real(), extended(2));

    // Corrected, the same click goes through with the new number.
    field->selectAll();
    QTest::keyClicks(field, "1.5");
    // With valid text, the click both takes the number and reaches the button.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(field->panel_real(), extended(1.5));
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(answerer.problems.join('\n')));
}

QTEST_MAIN(TestNEdit)
#include "tst_nedit.moc"
