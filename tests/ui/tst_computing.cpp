// A computation on the one interface thread: the windows stay alive at its safe
// points, "Parar" (or Esc) stops it as "Sim" to "Interromper?" does, the commands
// that would change the table, the parameters or the files wait, ending the
// program asks to stop first, and a prompt's answer reaches the parameters window.

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <functional>

#include "app_fixture.h"
#include "dialog_answerer.h"
#include "specs/config.h"
#include "ui/graph_windows.h"
#include "ui/main_menu.h"
#include "ui/params_form.h"
#include "ui/spec_form.h"

class TestComputing : public QObject {
    Q_OBJECT

private slots:
    void init() { f.set_up(); }
    void cleanup() { f.tear_down(); }
    void stop_at_a_safe_point_data();
    void stop_at_a_safe_point();
    void ending_asks_to_stop_first_data();
    void ending_asks_to_stop_first();
    void prompt_answer_reaches_the_parameters_window();

private:
    // "Inicializar tabela" with `count` filters (orders 1, 2, ...) and the
    // verification; the main window is active again afterwards.
    void specify(int count);
    // `during` runs once, at the first safe point inside the first filter: the
    // first that shows the filter in work.
    void at_first_safe_point(std::function<void()> during)
    {
        f.app->ui().set_events_interval(0);
        auto* timer = new QTimer(f.app.get());
        connect(timer, &QTimer::timeout, timer, [this, timer, during] {
            if (f.app->main_form()->Progresso->text().isEmpty())
                return;
            timer->deleteLater();
            timer->stop();
            during();
        });
        timer->start(0);
    }

    TAppFixture f;
};

namespace {

QString problems_of(const TDialogAnswerer& answerer)
{
    return answerer.problems.join('\n');
}

}  // namespace

void TestComputing::specify(int count)
{
    f.trigger("Especificar11");
    TSpecForm* spec = f.app->spec_form();
    QVERIFY(QTest::qWaitForWindowActive(spec));
    TAppFixture::type_into(spec->NEnfil, QString::number(count));
    TAppFixture::click(spec->Button1);
    TAppFixture::click(spec->Bterminar);
    QCOMPARE(f.log().last(), QString("O cálculo já pode ser feito"));
    spec->close();
    f.app->main_form()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.app->main_form()));
}

void TestComputing::stop_at_a_safe_point_data()
{
    QTest::addColumn<bool>("by_escape");
    QTest::addColumn<bool>("after_keyboard_menu");  // the menu opened and closed by keys before
    QTest::newRow("Parar") << false << false;
    QTest::newRow("Esc") << true << false;
    QTest::newRow("Esc after the menu by keys") << true << true;
}

void TestComputing::stop_at_a_safe_point()
{
    QFETCH(bool, by_escape);
    QFETCH(bool, after_keyboard_menu);
    constexpr int count = 5;
    QVERIFY(f.start());
    specify(count);
    TMainForm* main = f.app->main_form();
    TSpecForm* spec = f.app->spec_form();
    TParamsForm* params = f.app->params_form();
    f.trigger("Parmetrosdoprograma1");
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    if (after_keyboard_menu) {
        // Closed by Esc, the menu leaves its bar in the keyboard's hands.
        QTest::keyClick(main, Qt::Key_F10);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(main->Arquivos1));
        QTest::keyClick(main->Arquivos1, Qt::Key_Escape);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(main->menuBar()));
    }
    const qsizetype lines_before = main->Memo1->document()->blockCount();

    QString progress;
    qsizetype lines_shown = 0;
    QStringList wrong;  // enabling that does not follow the computation
    at_first_safe_point([&] {
        QVERIFY(f.app->computing());
        progress = main->Progresso->text();
        lines_shown = main->Memo1->document()->blockCount() - lines_before;
        for (const TMenuEntry& entry : main_menu_entries())
            if (main->action(entry.name).isEnabled() != entry.while_computing)
                wrong.append(entry.name);
        for (QWidget* control : std::initializer_list<QWidget*>{spec->Button1, spec->Button2, spec->Bterminar,
                                                                spec->Blistar, params->Button1})
            if (control->isEnabled())
                wrong.append(control->objectName());
        if (!main->Bparar->isEnabled())
            wrong.append("Bparar");
        // The key goes where the keyboard's focus is: the log, or the menu bar.
        QWidget* focus = QApplication::focusWidget();
        if (by_escape)
            QTest::keyClick(focus != nullptr ? focus : main->Memo1, Qt::Key_Escape);
        else
            QTest::mouseClick(main->Bparar, Qt::LeftButton);
    });
    if (after_keyboard_menu)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);  // the menu bar has the keys
    else
        f.trigger("Calcular1");

    QCOMPARE(progress, QString("Filtro 1 de %1").arg(count));
    QVERIFY(lines_shown > 0);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    // Stopped as by "Sim" to "Interromper?": the table not computed, nothing more enabled.
    const QStringList log = f.log();
    QCOMPARE(log.last(), QString("Cálculo interrompido"));
    QCOMPARE(log.filter(QRegularExpression("^Filtro no\\. ")), QStringList{"Filtro no. 1"});
    QVERIFY(!f.app->state().table.computed);
    QVERIFY(!f.action("Recalcular1")->isEnabled());
    QVERIFY(!main->Bparar->isEnabled());
    QCOMPARE(main->Progresso->text(), QString());
    QVERIFY(f.action("Calcular1")->isEnabled() && spec->Bterminar->isEnabled() && params->Button1->isEnabled());

    // The same table computes to the end afterwards, and graphs drawn from it go
    // out of date as soon as it computes again.
    f.trigger("Calcular1");
    QCOMPARE(f.log().last(), QString("Cálculo completo"));
    f.trigger("Grafico2");
    QVERIFY(QTest::qWaitForWindowExposed(f.app->graph_form()));
    QVERIFY(!f.app->graph_state().out_of_date);
    bool out_of_date = false;
    at_first_safe_point([&] {
        out_of_date = f.app->graph_state().out_of_date && f.app->graph_form()->isVisible();
        main->Bparar->click();
    });
    f.trigger("Calcular1");
    QVERIFY(out_of_date);
    QCOMPARE(f.log().last(), QString("Cálculo interrompido"));
}

void TestComputing::ending_asks_to_stop_first_data()
{
    QTest::addColumn<bool>("by_fim");  // else the main window's close box
    QTest::addColumn<bool>("answer");
    QTest::newRow("Fim, Sim") << true << true;
    QTest::newRow("Fim, Não") << true << false;
    QTest::newRow("close box, Sim") << false << true;
}

void TestComputing::ending_asks_to_stop_first()
{
    QFETCH(bool, by_fim);
    QFETCH(bool, answer);
    QVERIFY(f.start());
    f.app->state().params.salvarcfg = true;
    specify(5);

    TDialogAnswerer answerer;
    answerer.yes_no(answer, "Parar o cálculo e terminar?");
    at_first_safe_point([&] {
        if (by_fim)
            f.trigger("Fim1");
        else
            f.app->main_form()->close();
    });
    f.trigger("Calcular1");
    QCOMPARE(answerer.pending(), std::size_t(0));
    QCOMPARE(f.log().last(), QString(answer ? "Cálculo interrompido" : "Cálculo completo"));
    QCOMPARE(f.ended->count(), answer ? 1 : 0);
    // "Fim" saves the configuration as it does without a computation; the close box does not.
    QCOMPARE(QFile::exists(f.path("zedaruz.cfg")), answer && by_fim);
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

void TestComputing::prompt_answer_reaches_the_parameters_window()
{
    QVERIFY(f.start());
    // A tolerance the optimisation never meets: it asks for another one.
    f.trigger("Parmetrosdoprograma1");
    TParamsForm* window = f.app->params_form();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* NEtolo = window->findChild<TNEdit*>("NEtolo");
    auto* NEcm = window->findChild<TNEdit*>("NEcm");
    TAppFixture::type_into(NEtolo, "-1");
    TAppFixture::click(window->Button1);
    QCOMPARE(f.app->state().params.tolo, -1.0L);
    // An edit left in the window without "Aplicar".
    f.trigger("Parmetrosdoprograma1");
    QVERIFY(QTest::qWaitForWindowActive(window));
    TAppFixture::type_into(NEcm, "30");
    specify(3);

    TDialogAnswerer answerer;
    answerer.yes_no(false, "Interromper?").number("RealRequerido", "1E-9");
    f.trigger("Calcular1");
    QCOMPARE(answerer.pending(), std::size_t(0));
    QCOMPARE(f.log().last(), QString("Cálculo completo"));
    QCOMPARE(f.app->state().params.tolo, 1E-9L);

    // The window shows the answer and keeps the edit; "Aplicar" loses neither.
    f.trigger("Parmetrosdoprograma1");
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(NEtolo->text(), QString("1E-9"));
    QCOMPARE(NEcm->text(), QString("30"));
    TAppFixture::click(window->Button1);
    QCOMPARE(f.app->state().params.tolo, 1E-9L);
    QCOMPARE(f.app->state().params.cm, 30);
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

QTEST_MAIN(TestComputing)
#include "tst_computing.moc"
