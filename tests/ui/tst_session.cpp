// A whole session through the real widgets, as a filter designer runs it:
// three filters specified and verified in "Especificações", the table computed,
// filter 2 listed, the whole table saved and read back as a specification file.

#include <QFile>
#include <QRegularExpression>
#include <cmath>

#include "app_fixture.h"
#include "dialog_answerer.h"
#include "ui/spec_form.h"

class TestSession : public QObject {
    Q_OBJECT

private slots:
    void init() { f.set_up(); }
    void cleanup() { f.tear_down(); }
    void specify_compute_list_save_and_read_back();

private:
    TAppFixture f;
};

namespace {

// The two numbers of a root line "- x(k):<re> <im>j".
bool root_of(const QString& line, double& re, double& im)
{
    static const QRegularExpression form(R"(^- x\(\d+\):\s*(\S+)\s+(\S+)j$)");
    const auto match = form.match(line);
    if (!match.hasMatch())
        return false;
    re = match.captured(1).toDouble();
    im = match.captured(2).toDouble();
    return true;
}

}  // namespace

void TestSession::specify_compute_list_save_and_read_back()
{
    QVERIFY(f.start());
    TDialogAnswerer answerer;

    // Three filters with the default constants: orders 1, 2, 3, Amax 1 dB, Amin 40 dB.
    f.trigger("Especificar11");
    TSpecForm* spec = f.app->spec_form();
    QVERIFY(QTest::qWaitForWindowActive(spec));
    TAppFixture::type_into(spec->NEnfil, "3");
    TAppFixture::click(spec->Button1);
    TAppFixture::click(spec->Bterminar);
    QCOMPARE(f.log().last(), QString("O cálculo já pode ser feito"));

    qsizetype mark = f.log().size();
    f.trigger("Calcular1");
    QStringList lines = f.log_since(mark);
    for (const char* expected : {"Filtro no. 1", "Filtro no. 2", "Filtro no. 3"})
        QVERIFY2(lines.contains(expected), expected);
    QCOMPARE(lines.last(), QString("Cálculo completo"));
    QVERIFY(f.app->state().table.computed);

    // Filter 2 (n = 2, px = 0, py = 2) is the Chebyshev filter of 1 dB ripple:
    // its poles are -sinh(a)·sin(pi/4) ± j·cosh(a)·cos(pi/4), a = asinh(1/epsilon)/2.
    mark = f.log().size();
    answerer.number("InteiroRequerido", "2");
    for (int i = 0; i < 3; ++i)
        answerer.yes_no(false, "Salvar polinômio?");
    answerer.yes_no(false, "Salvar raízes?").yes_no(false, "Salvar raízes?");
    answerer.yes_no(false, "Desnormalizar a rede ladder?").yes_no(false, "Salvar rede ladder?");
    answerer.yes_no(false, "Salvar rede?");
    f.trigger("Listarsalvar1");
    QCOMPARE(answerer.pending(), std::size_t(0));
    lines = f.log_since(mark);
    QCOMPARE(lines.mid(0, 3),
             (QStringList{"Filtro no. 2:", "Ordem: 2; Amin: 4E+1; Amax: 1", "px: 0; py: 2"}));
    QCOMPARE(lines.last(), QString("--//--"));
    for (const char* heading : {"Polinomio F(s):", "Polinômio E(s):", "Polinômio P(s):", "Polos, raízes de E(s):",
                                "Zeros, raízes de P(s):", "Rede ladder LC d. t.:"})
        QVERIFY2(lines.contains(heading), heading);
    const qsizetype poles = lines.indexOf("Polos, raízes de E(s):");
    double re = 0, im = 0;
    QVERIFY2(root_of(lines[poles + 1], re, im), qPrintable(lines[poles + 1]));
    const double epsilon = std::sqrt(std::pow(10.0, 0.1) - 1);
    const double a = std::asinh(1 / epsilon) / 2;
    QVERIFY2(std::abs(re - -std::sinh(a) * std::sqrt(0.5)) < 1e-12, qPrintable(lines[poles + 1]));
    QVERIFY2(std::abs(im - std::cosh(a) * std::sqrt(0.5)) < 1e-12, qPrintable(lines[poles + 1]));

    // The whole table, on the dialog's fourth entry.
    const QString table = f.path("tabela.txt");
    mark = f.log().size();
    answerer.file("SaveDialog1", table);
    f.trigger("Salvar2");
    QCOMPARE(f.log_since(mark), (QStringList{"Salvando a tabela de filtros...", "Tabela salva como " + table}));
    QCOMPARE(answerer.name_filters.last(), QString("Qualquer (*)"));
    const QByteArray written = TAppFixture::read_file(table);  // Windows-1252
    QVERIFY(written.startsWith("3 filtros\r\n"));
    QVERIFY(written.contains("|Polin\xF4mios E(s)"));
    QVERIFY(written.contains("|Polos"));

    // Its first lines are a specification file.
    mark = f.log().size();
    answerer.file("OpenDialog1", table);
    f.trigger("Ler1");
    QCOMPARE(f.log_since(mark), (QStringList{"Especificações lidas para 3 filtros", "O cálculo já pode ser feito"}));
    QVERIFY(!f.app->state().table.computed);
    QCOMPARE(spec->NEnfil->text(), QString("3"));
    QCOMPARE(spec->NEfil->text(), QString("1"));
    for (int i = 1; i <= 3; ++i) {
        const TFilter& filter = f.app->state().table.filters[i];
        QCOMPARE(filter.n, i);
        QCOMPARE(filter.Amax, extended(1));
        QCOMPARE(filter.Amin, extended(40));
    }
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(answerer.problems.join('\n')));
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
