// The default table of 40 filters computed from the main window, as a person
// does it: "Especificar", 40 typed into the count, "Inicializar tabela", the
// verification, then "Calcular" from the menu. The computation runs on the one
// interface thread with everything the window adds: the event loop at its safe
// points, the log receiving its lines, the status line's progress. Compare with
// BM_Table40MinimumPxPy (bench_tables.cpp), the same table without a window.
//
// Run both in one run, without a display:
//   QT_QPA_PLATFORM=offscreen ./build/bench/ondrel_bench --benchmark_filter='Table40MinimumPxPy'

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ui/log_view.h"
#include "ui/main_form.h"
#include "ui/nedit.h"
#include "ui/spec_form.h"
#include "ui/window_controller.h"

namespace {

// One application for the whole run, as a program has; left to the process's end.
void ensure_application()
{
    if (QApplication::instance() != nullptr)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ondrel_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// Types the count and presses "Inicializar tabela" and the verification; the
// specification window is closed and the main window active again. False when
// a window never became active or the verification did not end as it should.
bool initialise_and_verify(TWindowController& app, int count)
{
    app.main_form()->action("Especificar11").trigger();
    TSpecForm* spec = app.spec_form();
    if (!QTest::qWaitForWindowActive(spec))
        return false;
    QTest::mouseClick(spec->NEnfil, Qt::LeftButton);
    spec->NEnfil->selectAll();
    QTest::keyClick(spec->NEnfil, Qt::Key_Delete);
    QTest::keyClicks(spec->NEnfil, QString::number(count));
    click(spec->Button1);
    click(spec->Bterminar);
    if (app.main_form()->Memo1->lines().last() != QStringLiteral("O cálculo já pode ser feito"))
        return false;
    spec->close();
    app.main_form()->activateWindow();
    return QTest::qWaitForWindowActive(app.main_form());
}

void BM_WindowTable40MinimumPxPy(benchmark::State& state)
{
    ensure_application();
    // A folder of its own: no configuration file but the defaults (px and py minimum).
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    {
        TWindowController app;
        app.start();
        if (!QTest::qWaitForWindowActive(app.main_form()) || !initialise_and_verify(app, 40)) {
            state.SkipWithError("the window did not reach a verified table");
        } else {
            for (auto _ : state)
                app.main_form()->action("Calcular1").trigger();
            const QStringList log = app.main_form()->Memo1->lines();
            if (!log.contains(QStringLiteral("Cálculo completo")))
                state.SkipWithError("the computation did not complete");
            state.counters["filters"] = app.state().table.nfil;
            state.counters["log_lines"] = static_cast<double>(log.size());
        }
    }
    QDir::setCurrent(previous);
}

}  // namespace

// The CPU time of the whole process: Qt's own threads, if any, count too.
BENCHMARK(BM_WindowTable40MinimumPxPy)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime();
