// The exports in the windowed program: the menu command that saves the
// netlists and the S-parameters of one filter, on the save dialog's new
// entries.

#include "app_fixture.h"
#include "dialog_answerer.h"
#include "ui/spec_form.h"

class TestExports : public QObject {
    Q_OBJECT

private slots:
    void init() { f.set_up(); }
    void cleanup() { f.tear_down(); }
    void menu_command_saves_the_netlists_and_the_s_parameters();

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

QTEST_MAIN(TestExports)
#include "tst_exports.moc"
