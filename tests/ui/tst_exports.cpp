// The exports in the windowed program: the menu command that saves the
// netlists and the S-parameters of one filter, on the save dialog's new
// entries, and the plot windows' images.

#include <QImage>
#include <QRegularExpression>
#include <QStatusBar>

#include "app_fixture.h"
#include "graphs/canvas.h"
#include "dialog_answerer.h"
#include "ui/graph_windows.h"
#include "ui/spec_form.h"

class TestExports : public QObject {
    Q_OBJECT

private slots:
    void init() { f.set_up(); }
    void cleanup() { f.tear_down(); }
    void menu_command_saves_the_netlists_and_the_s_parameters();
    void plot_windows_save_their_images_data();
    void plot_windows_save_their_images();
    void out_of_date_or_cancelled_image_writes_nothing();
    void real_parts_command_reports_the_yield();
    void transform_by_its_shortcut_replots_the_open_graph();

private:
    // Three filters of orders 1, 2, 3 specified, verified and computed.
    void compute_table();

    TAppFixture f;
};

void TestExports::compute_table()
{
    QVERIFY(f.start());
    f.trigger("Especificar11");
    TSpecForm* spec = f.app->spec_form();
    QVERIFY(QTest::qWaitForWindowActive(spec));
    TAppFixture::type_into(spec->NEnfil, "3");
    TAppFixture::click(spec->Button1);
    TAppFixture::click(spec->Bterminar);
    f.trigger("Calcular1");
    QCOMPARE(f.log().last(), QString("Cálculo completo"));
}

void TestExports::menu_command_saves_the_netlists_and_the_s_parameters()
{
    compute_table();
    TDialogAnswerer answerer;
    const QString ladder = f.path("escada.cir");
    const QString lattice = f.path("lattice.cir");
    const QString sparameters = f.path("escada.s2p");
    answerer.number("InteiroRequerido", "3")
        .yes_no(true, "Desnormalizar as redes?")
        .yes_no(false, "Desnormalizar para frequências em Hz?")
        .number("RealRequerido", "50")
        .number("RealRequerido", "1000")
        .yes_no(true, "Salvar netlist SPICE da rede ladder?")
        .file("SaveDialog1", ladder)
        .yes_no(true, "Salvar netlist SPICE da lattice desbalanceada sem acoplamentos?")
        .file("SaveDialog1", lattice)
        .yes_no(true, "Salvar parâmetros S da rede ladder (Touchstone)?")
        .number("RealRequerido", "0")
        .number("RealRequerido", "1000")
        .number("InteiroRequerido", "11")
        .file("SaveDialog1", sparameters);
    const qsizetype mark = f.log().size();
    f.trigger("Exportar1");
    QCOMPARE(answerer.pending(), std::size_t(0));
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(answerer.problems.join("\n")));
    QCOMPARE(f.log_since(mark), (QStringList{"Exportação do filtro no. 3:",
                                             "Netlist SPICE da rede ladder salva em " + ladder,
                                             "Netlist SPICE da lattice salva em " + lattice,
                                             "Parâmetros S salvos em " + sparameters, "--//--"}));
    // Each file on its own entry, after the four the dialog always had.
    QCOMPARE(answerer.name_filters, (QStringList{"Netlists SPICE (*.cir)", "Netlists SPICE (*.cir)",
                                                 "Touchstone (*.s2p)"}));
    const QByteArray netlist = TAppFixture::read_file(ladder);
    QVERIFY(netlist.startsWith("* Ondrel, versao "));
    QVERIFY(netlist.contains("* Desnormalizada: impedancias x 50, borda da banda passante em 1000 rad/s\n"));
    QVERIFY(!netlist.contains('\r'));
    QVERIFY(TAppFixture::read_file(lattice).contains(".subckt filtro3_lattice in out ref\n"));
    QVERIFY(TAppFixture::read_file(sparameters).contains("# Hz S RI R 5.00000000000000000e+01\n"));
}

void TestExports::plot_windows_save_their_images_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");
    QTest::newRow("magnitude, SVG") << "Grafico2" << "modulo.svg";
    QTest::newRow("group delay, PNG") << "Grafico4" << "atraso.PNG";
    QTest::newRow("poles and zeros, SVG") << "Grafico5" << "polos.svg";
    QTest::newRow("poles and zeros, PNG") << "Grafico5" << "polos.png";
}

// "I" saves what the window shows, at the paint box's size: SVG, or PNG by the
// name's ending; the curves' colours are the window's.
void TestExports::plot_windows_save_their_images()
{
    QFETCH(QString, command);
    QFETCH(QString, file);
    compute_table();
    TPlotForm* window = command == "Grafico5" ? static_cast<TPlotForm*>(f.app->pole_zero_form())
                                              : static_cast<TPlotForm*>(f.app->graph_form());
    f.trigger(command.toLatin1().constData());
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, '+');  // a zoom of its own, which the image keeps
    window->PaintBox1->repaint();
    const QImage shown = window->paint_box_image().copy();
    const QString path = f.path(file);
    TDialogAnswerer answerer;
    answerer.file("SaveDialog1", path);
    QTest::keyClick(window, 'i');
    QCOMPARE(answerer.pending(), std::size_t(0));
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(answerer.problems.join("\n")));
    QCOMPARE(answerer.name_filters, QStringList{"Imagens SVG (*.svg)"});
    QCOMPARE(f.log().last(), "Gráfico salvo em " + path);
    const QByteArray written = TAppFixture::read_file(path);
    if (file.endsWith(".svg")) {
        QVERIFY(written.contains(QString("width=\"%1\" height=\"%2\"")
                                     .arg(window->PaintBox1->width())
                                     .arg(window->PaintBox1->height())
                                     .toUtf8()));
        // Each filter's curve (or crosses) in its colour, as in the window.
        for (int i = 1; i <= 3; ++i) {
            const TColour c = curve_colour(i);
            QVERIFY2(written.contains(QString("stroke=\"rgb(%1,%2,%3)\"").arg(c.r).arg(c.g).arg(c.b).toUtf8()),
                     qPrintable(QString::number(i)));
        }
    } else {
        QImage image;
        QVERIFY(image.loadFromData(written, "PNG"));
        QCOMPARE(image.size(), window->PaintBox1->size());
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
    }
    // The window still reads out its own plot.
    QMouseEvent move(QEvent::MouseMove, QPoint(300, 200), window->PaintBox1->mapToGlobal(QPoint(300, 200)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->PaintBox1, &move);
    QVERIFY(!window->StatusBar1->currentMessage().isEmpty());
}

// A cancelled dialog writes nothing and logs nothing; a plot out of date has
// nothing to save and asks nothing.
void TestExports::out_of_date_or_cancelled_image_writes_nothing()
{
    compute_table();
    TGraphForm* graph = f.app->graph_form();
    f.trigger("Grafico2");
    QVERIFY(QTest::qWaitForWindowActive(graph));
    TDialogAnswerer answerer;
    answerer.file("SaveDialog1", QString());
    const qsizetype mark = f.log().size();
    QTest::keyClick(graph, 'i');
    QCOMPARE(answerer.pending(), std::size_t(0));
    graph->show_out_of_date();
    QTest::keyClick(graph, 'i');
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(answerer.problems.join("\n")));
    QCOMPARE(f.log_since(mark), QStringList());
    QCOMPARE(QDir(f.path(".")).entryList({"*.svg", "*.png"}, QDir::Files), QStringList());
}

// "Peças reais" by its shortcut from the open phase plot: standard values, a Q
// and tolerances for filter 3, the mask proposed as the filter's own, its yield
// in the log and the envelope saved on the dialog's SVG entry; the plot draws
// the real ladder from then on, until another transform is chosen.
void TestExports::real_parts_command_reports_the_yield()
{
    compute_table();
    TGraphForm* graph = f.app->graph_form();
    f.trigger("Grafico4");
    QVERIFY(QTest::qWaitForWindowActive(graph));
    const QImage ideal = graph->paint_box_image().copy();
    TDialogAnswerer answerer;
    const QString envelope = f.path("envoltoria.svg");
    answerer.number("InteiroRequerido", "3")
        .yes_no(false, "Desnormalizar a rede (os valores padronizados são os das peças)?")
        .number("InteiroRequerido", "24")
        .number("InteiroRequerido", "24")
        .number("RealRequerido", "100")
        .number("RealRequerido", "0")
        .number("RealRequerido", "5")
        .number("RealRequerido", "5")
        .number("InteiroRequerido", "500")
        .keep("RealRequerido")
        .keep("RealRequerido")
        .keep("RealRequerido")
        .keep("RealRequerido")
        .yes_no(true, "Salvar a envoltória da atenuação (SVG)?")
        .file("SaveDialog1", envelope)
        .yes_no(false, "Salvar o histograma da atenuação máxima (SVG)?");
    const qsizetype mark = f.log().size();
    QTest::keyClick(graph, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(answerer.pending(), std::size_t(0));
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(answerer.problems.join("\n")));
    QCOMPARE(answerer.questions.filter(QRegularExpression("^Máscara: ")),
             (QStringList{"Máscara: FP, borda da banda passante (rad/s)", "Máscara: FS, borda da banda de rejeição (rad/s)",
                          "Máscara: AMAX, atenuação máxima na banda passante (dB)",
                          "Máscara: AMIN, atenuação mínima na banda de rejeição (dB)"}));
    QCOMPARE(answerer.proposed.first(), QString("1"));
    const TGraphState& g = f.app->graph_state();
    QCOMPARE(g.real_ladders.size(), std::size_t(1));
    QCOMPARE(g.real_ladders.front().filter, 3);
    QVERIFY(graph->paint_box_image() != ideal);
    const QStringList log = f.log_since(mark);
    QCOMPARE(log.first(), QString("Peças reais do filtro no. 3:"));
    QVERIFY2(log.filter(QRegularExpression("^rendimento: \\d+\\.\\d\\d %$")).size() == 1, qPrintable(log.join("\n")));
    QCOMPARE(log.last(), QString("--//--"));
    QCOMPARE(answerer.name_filters, QStringList{"Imagens SVG (*.svg)"});
    QVERIFY(TAppFixture::read_file(envelope).contains("<svg"));

    // Back to the lowpass (no transform): the real ladder was of the old axis.
    answerer.number("InteiroRequerido", "3").number("InteiroRequerido", "0");
    f.trigger("Transformar1");
    QCOMPARE(answerer.pending(), std::size_t(0));
    QVERIFY(g.real_ladders.empty());
    QVERIFY(graph->paint_box_image() == ideal);
}

// Ctrl+Shift+T from the open magnitude plot: the bandpass is listed, and the
// plot is drawn again around its band in Hz; kind 0 brings the lowpass back.
void TestExports::transform_by_its_shortcut_replots_the_open_graph()
{
    compute_table();
    TGraphForm* graph = f.app->graph_form();
    f.trigger("Grafico2");
    QVERIFY(QTest::qWaitForWindowActive(graph));
    QVERIFY(f.app->graph_state().plot_wmax < 100);
    TDialogAnswerer answerer;
    answerer.number("InteiroRequerido", "3")
        .number("InteiroRequerido", "2")
        .number("RealRequerido", "1E6")
        .number("RealRequerido", "2E6")
        .number("RealRequerido", "50")
        .yes_no(false, "Rede ladder dual (primeira seção em série)?")
        .yes_no(false, "Salvar rede ladder transformada?");
    const qsizetype mark = f.log().size();
    QTest::keyClick(graph, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(answerer.pending(), std::size_t(0));
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(answerer.problems.join("\n")));
    const QStringList log = f.log_since(mark);
    QVERIFY2(log.contains("Transformação: passa-faixa de 1 a 2 MHz; os gráficos e a exportação mostram o filtro"
                          " transformado"),
             qPrintable(log.join("\n")));
    QVERIFY(f.app->graph_state().transform.has_value());
    QVERIFY(f.app->graph_state().plot_wmin > 1E4L && f.app->graph_state().plot_wmax > 2E6L);

    answerer.number("InteiroRequerido", "3").number("InteiroRequerido", "0");
    f.trigger("Transformar1");
    QCOMPARE(answerer.pending(), std::size_t(0));
    QVERIFY(!f.app->graph_state().transform.has_value());
    QVERIFY(f.app->graph_state().plot_wmax < 100);
}

QTEST_MAIN(TestExports)
#include "tst_exports.moc"
