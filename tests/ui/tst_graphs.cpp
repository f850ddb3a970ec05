// The graph windows on a computed table of three filters: the plot commands, the
// keys, the mouse zoom with its rubber band, the readout, a curve saved through
// the dialogs, and the graph parameters window.

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>

#include "app_fixture.h"
#include "dialog_answerer.h"
#include "graphs/pole_zero.h"
#include "graphs/response.h"
#include "ui/graph_windows.h"
#include "ui/spec_form.h"

class TestGraphs : public QObject {
    Q_OBJECT

private slots:
    void init() { f.set_up(); }
    void cleanup() { f.tear_down(); }
    void graph_window();
    void pole_zero_window_and_graph_parameters();
    void out_of_date_plots_and_the_readout();
    void graphs_follow_the_table_data();
    void graphs_follow_the_table();

private:
    // Three filters of orders 1, 2, 3 specified, verified and computed.
    void compute_table();

    TAppFixture f;
};

namespace {

// No prompt, file dialog or message box is left open.
QString open_dialogs()
{
    QStringList open;
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->isWindow() && widget->isVisible() && qobject_cast<QDialog*>(widget) != nullptr)
            open.append(widget->objectName());
    return open.join(", ");
}

QRgb pixel(TPlotForm* window, int x, int y)
{
    return window->paint_box_image().pixel(x, y) & 0xFFFFFF;
}

}  // namespace

void TestGraphs::compute_table()
{
    f.trigger("Especificar11");
    TSpecForm* spec = f.app->spec_form();
    QVERIFY(QTest::qWaitForWindowActive(spec));
    TAppFixture::type_into(spec->NEnfil, "3");
    TAppFixture::click(spec->Button1);
    TAppFixture::click(spec->Bterminar);
    f.trigger("Calcular1");
    QCOMPARE(f.log().last(), QString("Cálculo completo"));
    spec->close();
}

void TestGraphs::graph_window()
{
    QVERIFY(f.start());
    TGraphForm* graph = f.app->graph_form();
    TGraphState& g = f.app->graph_state();

    // Before the computation the command plots nothing and shows nothing.
    f.action("Grafico2")->setEnabled(true);
    f.trigger("Grafico2");
    QVERIFY(!graph->isVisible());

    compute_table();
    f.trigger("Grafico2");
    QVERIFY(QTest::qWaitForWindowActive(graph));
    QCOMPARE(graph->windowTitle(), QString("Módulo"));
    QCOMPARE(graph->size(), QSize(696, 480));
    QCOMPARE(graph->PaintBox1->geometry(), QRect(0, 0, 696, 461));
    QCOMPARE(graph->StatusBar1->geometry(), QRect(0, 461, 696, 19));
    QCOMPARE(g.plot_kind, kind_magnitude);
    QCOMPARE(g.area_right, 696);
    QCOMPARE(g.area_bottom, 448);
    // The frame is white; at 0.1 rad/s filter 1 (white) is at about 0 dB, below
    // the top edge of 10 dB.
    QCOMPARE(pixel(graph, 57, 200), QRgb(0xFFFFFF));
    QCOMPARE(pixel(graph, 20, 200), QRgb(0x000000));
    const int zero_dB = *value_to_row(g, 0);
    QCOMPARE(pixel(graph, 58, zero_dB), QRgb(0xFFFFFF));

    // Keys, by letter in either case and by arrow.
    QTest::keyClick(graph, 'a');
    QCOMPARE(g.plot_wmax, 1.0L);
    QTest::keyClick(graph, 'R');
    QTest::keyClick(graph, '+');
    QCOMPARE(g.plot_ymax, -25.0L);
    QTest::keyClick(graph, Qt::Key_Up);
    QCOMPARE(g.plot_ymin, -51.25L);
    QTest::keyClick(graph, Qt::Key_Down);
    QTest::keyClick(graph, '-');
    QTest::keyClick(graph, Qt::Key_Right);
    QTest::keyClick(graph, Qt::Key_Left);
    QVERIFY(std::fabs(g.plot_wmin - 0.1L) < 1E-15L && std::fabs(g.plot_wmax - 10) < 1E-14L);
    QTest::keyClick(graph, 'g');
    QVERIFY(!g.grid);
    QTest::keyClick(graph, 'G');
    QTest::keyClick(graph, '#');
    QCOMPARE(graph->PaintBox1->size(), QSize(640, 400));
    QCOMPARE(graph->size(), QSize(640, 419));
    graph->PaintBox1->repaint();
    QCOMPARE(g.area_right, 640);

    // The rubber band is xor-ed in and out: back where it started, the image is
    // the plot again, pixel for pixel. A leftward drag zooms nothing.
    const QImage before = graph->paint_box_image().copy();
    QTest::mousePress(graph->PaintBox1, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(graph->PaintBox1, QPoint(400, 300));
    QVERIFY(g.dragging);
    QVERIFY(graph->paint_box_image() != before);
    QVERIFY(graph->StatusBar1->currentMessage().startsWith("w="));
    QTest::mouseMove(graph->PaintBox1, QPoint(300, 200));
    QVERIFY(graph->paint_box_image() == before);
    QTest::mouseMove(graph->PaintBox1, QPoint(200, 250));
    QTest::mouseRelease(graph->PaintBox1, Qt::LeftButton, {}, QPoint(200, 250));
    QVERIFY(!g.dragging);
    QVERIFY(graph->paint_box_image() == before);
    QVERIFY(std::fabs(g.plot_wmin - 0.1L) < 1E-15L);

    // Right and down: the ranges under the band.
    const extended w0 = std::exp((100 - g.x_offset) / g.x_scale);
    const extended w1 = std::exp((300 - g.x_offset) / g.x_scale);
    const extended y0 = (50 - g.y_offset) / g.y_scale, y1 = (250 - g.y_offset) / g.y_scale;
    QTest::mousePress(graph->PaintBox1, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseMove(graph->PaintBox1, QPoint(300, 250));
    QCOMPARE(graph->StatusBar1->currentMessage(),
             QString::fromStdString(graph_readout(g, 300, 250)));
    QTest::mouseRelease(graph->PaintBox1, Qt::LeftButton, {}, QPoint(300, 250));
    QCOMPARE(g.plot_wmin, w0);
    QCOMPARE(g.plot_wmax, w1);
    QCOMPARE(g.plot_ymin, y1);
    QCOMPARE(g.plot_ymax, y0);

    // "S" for filter 2 into a file: one line per pixel column 57..640. Then
    // nfil + 1, which is refused.
    TDialogAnswerer answerer;
    const QString path = f.path("curva.txt");
    answerer.number("InteiroRequerido", "2").file("SaveDialog1", path);
    QTest::keyClick(graph, 's');
    QCOMPARE(answerer.pending(), std::size_t(0));
    QVERIFY(graph->isVisible());
    QCOMPARE(f.log().last(), "Curva #2 salva em " + path);
    const QByteArray curve = TAppFixture::read_file(path);
    QCOMPARE(curve.count("\r\n"), qsizetype(640 - 57 + 1));
    QVERIFY(!g.save_curve);

    answerer.number("InteiroRequerido", "4");
    QTest::keyClick(graph, 'S');
    QCOMPARE(answerer.pending(), std::size_t(0));
    QCOMPARE(f.log().last(), QString("Número de filtro inválido"));
    QCOMPARE(g.curve_number, 1);
    QVERIFY(graph->isVisible());
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(answerer.problems.join('\n')));
    QCOMPARE(open_dialogs(), QString());
}

void TestGraphs::pole_zero_window_and_graph_parameters()
{
    QVERIFY(f.start());
    compute_table();
    TPoleZeroForm* pz = f.app->pole_zero_form();
    TGraphState& g = f.app->graph_state();

    f.trigger("Grafico5");
    QVERIFY(QTest::qWaitForWindowActive(pz));
    QCOMPARE(pz->windowTitle(), QString("Pólos e Zeros"));
    QCOMPARE(pz->size(), QSize(696, 480));
    // Filter 1, of order 1, has its pole at −1 on the real axis: a white cross.
    const TFilter& first = f.app->state().table.filters[1];
    QCOMPARE(first.pole_im[1], 0.0L);
    const int x = *pz_value_to_column(g, first.pole_re[1]);
    const int y = *pz_value_to_row(g, 0);
    QCOMPARE(pixel(pz, x + 2, y + 2), QRgb(0xFFFFFF));

    QTest::keyClick(pz, 'a');
    QCOMPARE(g.pz_remax, 0.0L);
    QTest::keyClick(pz, Qt::Key_Left);
    QCOMPARE(g.pz_remin, -2.5L);
    QCOMPARE(g.pz_remax, -0.5L);
    QTest::mouseMove(pz->PaintBox1, QPoint(57, 0));
    QCOMPARE(pz->StatusBar1->currentMessage(), QString("Re=-2.5000 Im=2.0000"));
    QTest::mousePress(pz->PaintBox1, Qt::LeftButton, {}, QPoint(57, 0));
    QTest::mouseMove(pz->PaintBox1, QPoint(57 + (696 - 57) / 2, 224));
    QTest::mouseRelease(pz->PaintBox1, Qt::LeftButton, {}, QPoint(57 + (696 - 57) / 2, 224));
    QCOMPARE(g.pz_remin, -2.5L);
    QVERIFY(std::fabs(g.pz_remax - (-2.5L + 2.0L * ((696 - 57) / 2) / (696 - 57))) < 1E-15L);
    QCOMPARE(g.pz_immin, 0.0L);
    QCOMPARE(g.pz_immax, 2.0L);

    // The graph parameters: shown with the parameters, applied by "Aplicar",
    // which hides the graph window but not the pole-zero window.
    f.trigger("Grafico1");
    TGraphForm* graph = f.app->graph_form();
    QVERIFY(QTest::qWaitForWindowActive(graph));
    QCOMPARE(graph->windowTitle(), QString("Função característica normalizada"));
    f.trigger("Parmetrosparagrficos1");
    TGraphParamsForm* params = f.app->graph_params_form();
    QVERIFY(QTest::qWaitForWindowActive(params));
    QCOMPARE(params->windowTitle(), QString("Parâmetros para gráficos"));
    QCOMPARE(params->size(), QSize(498, 248));
    QVERIFY(params->CBlog->isChecked());
    const std::pair<const char*, const char*> shown[] = {
        {"NEkmax", "4"},   {"NEkmin", "-4"},   {"NEtmax", "10"},  {"NEtmin", "-60"},   {"NEfmax", "180"},
        {"NEfmin", "-180"}, {"NEdmax", "20"},  {"NEdmin", "0"},   {"NEwmax", "10"},    {"NEwmin", "0.1"},
        {"NEremax", "2"},  {"NEremin", "-2"},  {"NEimmax", "2"},  {"NEimmin", "-2"},
    };
    for (const auto& [name, text] : shown) {
        auto* field = params->findChild<TNEdit*>(name);
        QVERIFY2(field != nullptr, name);
        QCOMPARE(field->text(), QString(text));
    }
    TAppFixture::type_into(params->findChild<TNEdit*>("NEwmin"), "0");
    TAppFixture::type_into(params->findChild<TNEdit*>("NEkmax"), "8");
    TAppFixture::click(params->Button1);
    QVERIFY(!params->isVisible());
    QVERIFY(!graph->isVisible());
    QVERIFY(pz->isVisible());
    QCOMPARE(f.app->state().params.wmin, 0.0L);
    QCOMPARE(f.app->state().params.kmax, 8.0L);

    // The next plot starts from them; wmin = 0 makes it linear for good.
    f.trigger("Grafico1");
    QVERIFY(QTest::qWaitForWindowActive(graph));
    QCOMPARE(g.plot_ymax, 8.0L);
    QVERIFY(!g.plot_log);
    QVERIFY(!f.app->state().params.logscale);
    f.trigger("Parmetrosparagrficos1");
    QVERIFY(!params->CBlog->isChecked());
    params->close();
    QCOMPARE(open_dialogs(), QString());
}

// The readout goes with every zoom and every change of plot kind; a table that
// changes (or starts computing) turns both plots into a notice, with nothing to
// read or save, until a graph command draws them again.
void TestGraphs::out_of_date_plots_and_the_readout()
{
    QVERIFY(f.start());
    compute_table();
    TGraphForm* graph = f.app->graph_form();
    TPoleZeroForm* pz = f.app->pole_zero_form();
    TGraphState& g = f.app->graph_state();
    f.trigger("Grafico5");
    QVERIFY(QTest::qWaitForWindowActive(pz));
    f.trigger("Grafico2");
    QVERIFY(QTest::qWaitForWindowActive(graph));
    const int zero_dB = *value_to_row(g, 0);
    QCOMPARE(pixel(graph, 58, zero_dB), QRgb(0xFFFFFF));

    // A move of the mouse over the paint box, as the window receives it.
    const auto read_at = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, graph->PaintBox1->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(graph->PaintBox1, &move);
        return graph->StatusBar1->currentMessage();
    };
    QVERIFY(read_at({300, 200}).startsWith("w="));
    QTest::keyClick(graph, '+');
    QCOMPARE(graph->StatusBar1->currentMessage(), QString());
    QVERIFY(read_at({310, 200}).startsWith("w="));
    QTest::mousePress(graph->PaintBox1, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseMove(graph->PaintBox1, QPoint(300, 250));
    QTest::mouseRelease(graph->PaintBox1, Qt::LeftButton, {}, QPoint(300, 250));
    QCOMPARE(graph->StatusBar1->currentMessage(), QString());
    QVERIFY(read_at({320, 200}).startsWith("w="));
    f.trigger("Grafico1");
    QCOMPARE(graph->windowTitle(), QString("Função característica normalizada"));
    QCOMPARE(graph->StatusBar1->currentMessage(), QString());

    f.trigger("Grafico2");
    graph->show_out_of_date();
    QVERIFY(g.out_of_date);
    graph->PaintBox1->repaint();
    pz->PaintBox1->repaint();
    for (TPlotForm* window : {static_cast<TPlotForm*>(graph), static_cast<TPlotForm*>(pz)}) {
        const QImage image = window->paint_box_image();
        QCOMPARE(image.pixel(58, zero_dB) & 0xFFFFFF, QRgb(0x000000));  // no frame, no curve
        bool yellow_text = false;
        for (int x = 0; x < image.width() && !yellow_text; ++x)
            yellow_text = (image.pixel(x, image.height() / 2 - 6) & 0xFFFFFF) == 0xFFFF00;
        QVERIFY2(yellow_text, qPrintable(window->objectName()));
    }
    QCOMPARE(read_at({300, 200}), QString());
    QTest::keyClick(graph, 's');  // nothing to save: no question
    QCOMPARE(open_dialogs(), QString());
    QVERIFY(graph->isVisible());

    f.trigger("Grafico2");
    QVERIFY(!g.out_of_date);
    QCOMPARE(pixel(graph, 58, zero_dB), QRgb(0xFFFFFF));
}

void TestGraphs::graphs_follow_the_table_data()
{
    QTest::addColumn<QString>("change");
    for (const char* change : {"Verificar", "Alterar extremo", "Ler"})
        QTest::newRow(change) << QString(change);
}

// A command that leaves the table no longer computed turns the open plots into
// the notice at once and takes their readout away.
void TestGraphs::graphs_follow_the_table()
{
    QFETCH(QString, change);
    QVERIFY(f.start());
    f.app->state().params.pxmin = true;  // passbands with extremes to change
    compute_table();
    TGraphForm* graph = f.app->graph_form();
    TPoleZeroForm* pz = f.app->pole_zero_form();
    TSpecForm* spec = f.app->spec_form();
    TDialogAnswerer answerer;
    const QString file = f.path("tabela.txt");
    if (change == "Ler") {
        answerer.file("SaveDialog1", file);
        f.trigger("Salvar1");
        QVERIFY(QFile::exists(file));
    }
    f.trigger("Grafico5");
    QVERIFY(QTest::qWaitForWindowActive(pz));
    f.trigger("Grafico2");
    QVERIFY(QTest::qWaitForWindowActive(graph));
    const QPoint at(300, 200);
    QMouseEvent move(QEvent::MouseMove, at, graph->PaintBox1->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(graph->PaintBox1, &move);
    QVERIFY(graph->StatusBar1->currentMessage().startsWith("w="));
    QVERIFY(!f.app->graph_state().out_of_date);

    f.trigger("Especificar11");
    QVERIFY(QTest::qWaitForWindowActive(spec));
    if (change == "Verificar") {
        TAppFixture::click(spec->Bterminar);
    } else if (change == "Alterar extremo") {
        TAppFixture::type_into(spec->NEifiltro, "3");
        TAppFixture::type_into(spec->NEindice, "1");
        TAppFixture::type_into(spec->NEf, "0.5");
        TAppFixture::click(spec->Bextremo);
        QCOMPARE(f.log().last(), QString("Extremo alterado"));
    } else {
        answerer.file("OpenDialog1", file);
        f.trigger("Ler1");
        QCOMPARE(f.log().last(), QString("O cálculo já pode ser feito"));
    }
    QVERIFY(!f.app->state().table.computed);
    QVERIFY(f.app->graph_state().out_of_date);
    QCOMPARE(graph->StatusBar1->currentMessage(), QString());
    QVERIFY(graph->isVisible() && pz->isVisible());
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(answerer.problems.join('\n')));
}

QTEST_MAIN(TestGraphs)
#include "tst_graphs.moc"
