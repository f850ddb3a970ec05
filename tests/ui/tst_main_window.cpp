// The program's shell: start-up, the menu and its enabling, the prompts behind
// the core's questions, "Fim", errors at the command boundary and the log.

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCompleter>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <clocale>
#include <string>

#include "app_fixture.h"
#include "dialog_answerer.h"
#include "model/text_file.h"
#include "model/version.h"
#include "specs/config.h"
#include "graphs/response.h"
#include "ui/about_box.h"
#include "ui/graph_windows.h"
#include "ui/instructions.h"
#include "ui/main_menu.h"
#include "ui/main_form.h"
#include "ui/params_form.h"
#include "ui/prompt_dialogs.h"
#include "ui/spec_form.h"

namespace {

// The three lines that open the log at every start-up. Tests compare `f.log().mid(3)` to check
// what follows, so the count of entries here must stay at three.
const QStringList initial_lines{
    "Geração de Tabelas de Filtros Eletricamente Simétricos ou Antimétricos",
    "Ondrel: desenvolvido pela equipe do projeto Ondrel",
    "",
};
// The line logged after "Lendo configuração..." when the fixture's folder has no configuration
// file. The first test expects the whole log to be `initial_lines`, that line, and this one.
const char* const no_config_line =
    "Arquivo de configuração \"zedaruz.cfg\" não encontrado. Configuração normal usada.";

// The entries of the menu table that follow this rule.
QStringList entries_of(TMenuRule rule)
{
    // Names come back in the order of `main_menu_entries()`. If no entry carries the rule, the
    // list is empty, and the enabling loops that use it check nothing.
    QStringList names;
    for (const TMenuEntry& entry : main_menu_entries())
        if (entry.rule == rule)
            names.append(entry.name);
    return names;
}

// A caption as shown, without the mnemonic's marker.
QString shown(const QString& caption)
{
    // Works on a copy because `remove()` changes its string in place and the argument is const.
    // Every '&' goes, so the result is the text a user reads.
    return QString(caption).remove('&');
}

// Joins the answerer's problems one per line, so a failing QVERIFY2 prints each on its own line.
// The result is empty when there were none.
QString problems_of(const TDialogAnswerer& answerer)
{
    return answerer.problems.join('\n');
}

}  // namespace

// Each private slot is a Qt Test function run in declaration order. A slot ending in `_data`
// supplies rows to the slot of the same name without the suffix.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls `init()` before, and `cleanup()` after, every test function and every data
    // row. Each case therefore gets a fresh fixture and cannot see files or state from another.
    void init() { f.set_up(); }
    void cleanup() { f.tear_down(); }

    void start_up_creates_the_windows_and_logs_the_configuration();
    void start_up_reads_the_configuration_file();
    void start_up_survives_a_broken_configuration_file();
    void second_activation_changes_nothing();
    void menu_entries_and_their_enabling();
    void menu_table_is_consistent();
    void specification_window_controls();
    void parameters_window_applies_or_changes_nothing();
    void mnemonics_take_the_field_being_typed_in();
    void instructions_and_about_box();
    void question_answer_starts_false_every_time();
    void number_prompts_take_the_typed_number();
    // Four rows: whether `salvarcfg` is ticked in the window, whether "Aplicar" takes it, the
    // answer to "Terminar?", and whether the file must be rewritten.
    void fim_data();
    void fim();
    void fim_with_an_unwritable_configuration_goes_on();
    void closing_the_main_window_ends_without_question();
    void end_program_at_the_command_boundary_writes_nothing();
    void io_error_shows_a_message_and_the_program_goes_on();
    void log_shows_lines_while_a_command_runs();
    void keyboard_reaches_every_command();
    // Runs the prompt checks twice: with an almost empty log, and with a log long enough to fill
    // the memo.
    void prompts_stay_clear_of_the_log_and_have_no_window_buttons_data();
    void prompts_stay_clear_of_the_log_and_have_no_window_buttons();
    void number_prompt_says_its_range_and_closes_only_as_allowed();
    void filter_number_prompts_say_the_range_and_cancel();
    void enter_answers_nao_to_terminar();
    void shortcuts_work_from_every_window();
    void graph_parameters_apply_by_letter_and_enter();
    void file_dialog_completion_leaves_with_the_dialog();
    void status_line_keeps_parar_whole();
    void cancelled_recomputation_keeps_the_graphs_current();
    void qt_dialogs_speak_portuguese_with_the_locale_unchanged();

private:
    // Types the count in "Especificações" and presses "Inicializar tabela" and the verification.
    void specify_and_verify(int count);

    // The one fixture. The tests reach the application (`f.app`), the log lines (`f.log()`,
    // `f.log_since()`), files (`f.path()`) and the count of program ends (`f.ended`) through it.
    TAppFixture f;
};

// Drives the specification window through its widgets, as a user would. A failing QCOMPARE here
// returns only from this helper: the test is marked failed, but the caller's next line still runs.
void TestMainWindow::specify_and_verify(int count)
{
    f.trigger("Especificar11");
    TSpecForm* spec = f.app->spec_form();
    QVERIFY(QTest::qWaitForWindowActive(spec));
    TAppFixture::type_into(spec->NEnfil, QString::number(count));
    // "Inicializar tabela" sizes the table from `NEnfil`. It must come before `Bterminar`, which
    // verifies the filters of that table.
    TAppFixture::click(spec->Button1);
    TAppFixture::click(spec->Bterminar);
    // The verification's last log line is the proof that it succeeded; the computation commands
    // depend on it.
    QCOMPARE(f.log().last(), QString("O cálculo já pode ser feito"));
}

void TestMainWindow::start_up_creates_the_windows_and_logs_the_configuration()
{
    std::setlocale(LC_NUMERIC, "C.UTF-8");  // as QApplication leaves it under such a locale
    QVERIFY(f.start());
    // Start-up must leave LC_NUMERIC at "C" so C-library number formatting and parsing keep the
    // '.' decimal point. Setting "C.UTF-8" first shows that start resets it instead of relying on
    // the process default.
    QCOMPARE(std::string(std::setlocale(LC_NUMERIC, nullptr)), std::string("C"));
    QCOMPARE(QCoreApplication::applicationName(), QString("Zedaruz"));

    // No zedaruz.cfg exists in the fixture's folder yet, so after the opening lines the log gets
    // the read notice and then the not-found line, nothing else.
    QCOMPARE(f.log(), (initial_lines + QStringList{"Lendo configuração...", no_config_line}));
    QCOMPARE(f.app->about_box()->Version->text(), QString("Versão ") + program_version());
    QCOMPARE(f.app->state().table.nfil, 0);
    // The filter vector already has 101 slots even though `nfil` is 0: the table exists before
    // anything is specified.
    QCOMPARE(f.app->state().table.filters.size(), std::size_t(101));

    // One row per window, in the order `f.app->windows()` returns them.
    struct Window {
        const char* caption;
        int width, height;  // 0: left to the layout
    };
    const Window expected[] = {
        {"Ondrel", 696, 480},        {"Ondrel", 415, 231},        {"Especificações", 0, 0},
        {"Inteiro requerido", 0, 0}, {"Parâmetros", 638, 466},    {"Pergunta", 0, 0},
        {"Real requerido", 0, 0},    {"Ondrel", 696, 480},        {"Parâmetros para gráficos", 498, 248},
        {"Instruções", 0, 0},        {"Pólos e Zeros", 696, 480},
    };
    // Both count and order must match the eleven rows. Only window 0, the main window, is visible
    // after start-up.
    const auto windows = f.app->windows();
    QCOMPARE(windows.size(), std::size(expected));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const QString row = QString("window %1 (%2)").arg(i).arg(expected[i].caption);
        QVERIFY2(windows[i]->windowTitle() == expected[i].caption, qPrintable(row));
        QVERIFY2(windows[i]->isVisible() == (i == 0), qPrintable(row));
        // Windows whose size follows their layout are skipped; only the fixed sizes are compared.
        if (expected[i].width > 0)
            QVERIFY2(windows[i]->size() == QSize(expected[i].width, expected[i].height), qPrintable(row));
    }
    const QRect screen = f.app->main_form()->screen()->availableGeometry();
    // The main window's frame centre and the available screen's centre may differ by at most 2
    // pixels, x and y gaps added together.
    QVERIFY((f.app->main_form()->frameGeometry().center() - screen.center()).manhattanLength() <= 2);

    // The prompts have a title and nothing to close them with.
    for (QWidget* prompt : {static_cast<QWidget*>(f.app->question()), static_cast<QWidget*>(f.app->int_prompt()),
                            static_cast<QWidget*>(f.app->real_prompt())}) {
        // Qt gives a window with a close hint its system menu too.
        QVERIFY(!(prompt->windowFlags() & Qt::WindowMinMaxButtonsHint));
        // Each of the three prompts must have a child label named Label1.
        QVERIFY(prompt->findChild<QLabel*>("Label1") != nullptr);
    }
    QVERIFY(f.app->int_prompt()->findChild<TNEdit*>("NEint") != nullptr);
    QVERIFY(f.app->real_prompt()->findChild<TNEdit*>("NEreal") != nullptr);
    // `shown()` strips the mnemonic marker, so the check holds whichever letter carries it.
    QCOMPARE(shown(f.app->int_prompt()->Prosseguir->text()), QString("Prosseguir"));
}

void TestMainWindow::start_up_reads_the_configuration_file()
{
    // Three non-default values are written before start, so start-up must read them rather than
    // keep its defaults.
    TParams params;
    params.cm = 20;
    params.tolr = 1E-15L;
    params.salvarlattice = true;
    write_config(params, f.path("zedaruz.cfg").toStdString());
    QVERIFY(f.start());
    // `mid(3)` skips the opening lines. The second line names the file that was read, replacing
    // the not-found message.
    QCOMPARE(f.log().mid(3), (QStringList{"Lendo configuração...", "Configuração lida do arquivo zedaruz.cfg"}));
    QCOMPARE(f.app->state().params.cm, 20);
    TParamsForm* window = f.app->params_form();
    // The parameters window is filled from what was read: cm as "20" and tolr in the exponent form
    // "1E-15".
    QCOMPARE(window->findChild<TNEdit*>("NEcm")->text(), QString("20"));
    QCOMPARE(window->findChild<TNEdit*>("NEtolr")->text(), QString("1E-15"));
    QVERIFY(window->findChild<QCheckBox*>("CBsalvarlattice")->isChecked());
}

void TestMainWindow::start_up_survives_a_broken_configuration_file()
{
    // A valid file is written first; then the line holding cm's value is turned into a word, so
    // only the reading of that number fails.
    TParams params;
    params.cm = 20;
    write_config(params, f.path("zedaruz.cfg").toStdString());
    QByteArray bytes = TAppFixture::read_file(f.path("zedaruz.cfg"));
    bytes.replace("\r\n20\r\n", "\r\nvinte\r\n");
    TAppFixture::write_file(f.path("zedaruz.cfg"), bytes);

    TDialogAnswerer answerer;
    // Queues an answer for one error message box. Any other dialog would be recorded as a problem.
    answerer.error();
    QVERIFY(f.start());
    // The error box can come after `start()` returns. QTRY_COMPARE keeps running the event loop
    // until the queued answer is used.
    QTRY_COMPARE(answerer.pending(), std::size_t(0));
    // The message must name the file it could not read.
    QVERIFY2(answerer.errors.first().contains("zedaruz.cfg"), qPrintable(answerer.errors.first()));
    // Nothing is logged after the read notice: neither the "lida" line nor the not-found line.
    QCOMPARE(f.log().mid(3), QStringList{"Lendo configuração..."});
    // Start-up finished: defaults in place and shown, the table created.
    QCOMPARE(f.app->state().params.cm, 26);
    // On the failed read, the default value 26 is both in the state and in the window's field.
    QCOMPARE(f.app->params_form()->findChild<TNEdit*>("NEcm")->text(), QString("26"));
    QCOMPARE(f.app->state().table.filters.size(), std::size_t(101));
    // A broken configuration does not end the program.
    QCOMPARE(f.ended->count(), 0);
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

// Start-up must run once only, even though it is tied to the main window coming up.
void TestMainWindow::second_activation_changes_nothing()
{
    QVERIFY(f.start());
    specify_and_verify(3);
    const QStringList before = f.log();
    TParams other;
    other.cm = 11;
    // A different configuration now sits in the folder. If start-up ran again on activation, cm
    // would become 11 and the log would grow.
    write_config(other, f.path("zedaruz.cfg").toStdString());

    f.app->main_form()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.app->main_form()));
    QCOMPARE(f.log(), before);
    QCOMPARE(f.app->state().params.cm, 26);
    QCOMPARE(f.app->state().table.nfil, 3);
    // The verified three-filter table survives untouched; filter 2 still has its order 2.
    QCOMPARE(f.app->state().table.filters[2].n, 2);
}

void TestMainWindow::menu_entries_and_their_enabling()
{
    QVERIFY(f.start());
    QMenuBar* bar = f.app->main_form()->menuBar();
    const auto top = bar->actions();
    // Exactly two entries in the bar: the "Funções" menu and "Sobre", which is a bare action with
    // no menu.
    QCOMPARE(top.size(), 2);
    QCOMPARE(shown(top[0]->text()), QString("Funções"));
    QCOMPARE(top[0]->menu()->objectName(), QString("Arquivos1"));
    QCOMPARE(shown(top[1]->text()), QString("Sobre"));
    QCOMPARE(top[1]->objectName(), QString("Sobre1"));

    // Object name and caption as shown, in menu order.
    const std::pair<const char*, const char*> entries[] = {
        {"Especificar11", "Especificar tabela a gerar"},
        {"Ler1", "Ler especificações"},
        {"Salvar1", "Salvar especificações"},
        {"Calcular1", "Calcular tabela de filtros"},
        {"Recalcular1", "Recalcular um item da tabela, especificando a ordem dos zeros"},
        {"Listarsalvar1", "Listar/salvar itens calculados"},
        {"Transformar1", "Transformar (passa-altas, passa-faixa, rejeita-faixa)…"},
        {"Exportar1", "Exportar netlists SPICE e parâmetros S (Touchstone)"},
        {"PecasReais1", "Peças reais: valores padronizados, perdas e tolerâncias…"},
        {"Salvar2", "Salvar toda a tabela"},
        {"Grafico1", "Gráfico das funções características"},
        {"Grafico2", "Gráfico dos módulos"},
        {"Grafico3", "Gráficos das fases"},
        {"Grafico4", "Gráficos dos atrasos de grupo"},
        {"Grafico5", "Gráfico de polos e zeros"},
        {"Parmetrosparagrficos1", "Parâmetros para gráficos"},
        {"Parmetrosdoprograma1", "Parâmetros do programa"},
        {"Instrues1", "Instruções"},
        {"Fim1", "Fim"},
    };
    const auto actions = top[0]->menu()->actions();
    // QMenu::actions() counts separators too, so an equal count also means the menu has none.
    QCOMPARE(actions.size(), qsizetype(std::size(entries)));
    // The entries that need a verified specification or computed results start disabled; the
    // others start enabled.
    const QStringList disabled_at_start{"Salvar1",  "Calcular1", "Recalcular1", "Listarsalvar1", "Transformar1", "Exportar1", "PecasReais1",
                                        "Salvar2",  "Grafico1",  "Grafico2",    "Grafico3",      "Grafico4",
                                        "Grafico5"};
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions[i]->objectName(), QString(entries[i].first));
        QCOMPARE(shown(actions[i]->text()), QString(entries[i].second));
        // Enabled exactly when the name is not in the list above.
        QVERIFY2(actions[i]->isEnabled() != disabled_at_start.contains(entries[i].first), entries[i].first);
    }
    QVERIFY(top[1]->isEnabled());

    // A verification enables saving the specifications and the computation.
    specify_and_verify(3);
    // After verification, every `specification_ready` entry is on and every `results_ready` entry
    // is still off.
    for (const QString& name : entries_of(TMenuRule::specification_ready))
        QVERIFY2(f.action(qPrintable(name))->isEnabled(), qPrintable(name));
    for (const QString& name : entries_of(TMenuRule::results_ready))
        QVERIFY2(!f.action(qPrintable(name))->isEnabled(), qPrintable(name));

    // A computation without interruption enables the rest.
    TDialogAnswerer answerer;
    // The answerer exists before the computation so that any unexpected dialog during it ends up
    // in `problems`.
    f.trigger("Calcular1");
    QCOMPARE(f.log().last(), QString("Cálculo completo"));
    for (const QString& name : entries_of(TMenuRule::results_ready))
        QVERIFY2(f.action(qPrintable(name))->isEnabled(), qPrintable(name));
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));

    // Nothing disables an entry again, not even a new verification.
    TAppFixture::click(f.app->spec_form()->Bterminar);
    // Clicking `Bterminar` again re-verifies and clears `computed`, yet the loop below requires
    // every action to stay enabled.
    QVERIFY(!f.app->state().table.computed);
    for (const QAction* action : actions)
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
}

void TestMainWindow::menu_table_is_consistent()
{
    QVERIFY(f.start());
    QSet<QString> names;
    QSet<QChar> mnemonics;
    QSet<QKeySequence> shortcuts;
    // Each table entry must agree with the QAction built from it: same caption, same shortcut,
    // unique name and mnemonic.
    for (const TMenuEntry& entry : main_menu_entries()) {
        const QString caption = QString::fromUtf8(entry.caption);
        // Every entry needs a handler, and no two entries may share a name.
        QVERIFY2(entry.handler != nullptr, entry.name);
        QVERIFY2(!names.contains(entry.name), entry.name);
        names.insert(entry.name);
        // One mnemonic per entry, a letter no other entry of its menu takes.
        const qsizetype marker = caption.indexOf('&');
        // Exactly one '&': one is found, and none follows it.
        QVERIFY2(marker >= 0 && caption.indexOf('&', marker + 1) < 0, entry.name);
        // Lowercased so that 'E' and 'e' count as the same mnemonic.
        const QChar letter = caption[marker + 1].toLower();
        QVERIFY2(letter.isLetter() && letter.unicode() < 128, entry.name);
        // Entries placed in the bar are not in the "Funções" menu, so only the others compete for
        // its letters.
        if (!entry.in_bar) {
            QVERIFY2(!mnemonics.contains(letter), entry.name);
            mnemonics.insert(letter);
        }
        const QAction& action = f.app->main_form()->action(entry.name);
        // The action's text keeps the '&', so it must equal the caption byte for byte.
        QCOMPARE(action.text(), caption);
        QCOMPARE(action.shortcut(), QKeySequence(entry.shortcut));
        // An empty shortcut string gives an empty sequence. A non-empty one must parse to a
        // non-empty sequence, and no two entries may share it.
        if (*entry.shortcut != '\0') {
            QVERIFY2(!action.shortcut().isEmpty(), entry.name);
            QVERIFY2(!shortcuts.contains(action.shortcut()), entry.name);
            shortcuts.insert(action.shortcut());
        }
    }
    // A name the menu does not have is an error, never a null action.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, f.app->main_form()->action("Calcular2"));
    // The window's lookup and the table's lookup both throw `std::invalid_argument` for an unknown
    // name.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, main_menu_entry("Calcular2"));
    QCOMPARE(QString(main_menu_entry("Calcular1").name), QString("Calcular1"));
}

void TestMainWindow::specification_window_controls()
{
    QVERIFY(f.start());
    f.trigger("Especificar11");
    TSpecForm* spec = f.app->spec_form();
    QVERIFY(QTest::qWaitForWindowActive(spec));
    QCOMPARE(spec->windowTitle(), QString("Especificações"));
    // The specification window is not modal, and the main window stays up beside it.
    QVERIFY(!spec->isModal());
    QVERIFY(f.app->main_form()->isVisible());

    // `text` is read through the "text" property, which both the fields and the buttons have.
    struct Control {
        const char* name;
        const char* text;   // caption, or a field's initial text
        const char* label;  // a field's label, "" for none
        bool enabled;
    };
    // In tab order.
    const Control controls[] = {
        {"NEnfil", "0", "Número de filtros na tabela", true},
        {"Button1", "Inicializar tabela", "", true},
        {"NEfil", "1", "Filtro número  ", true},
        {"NEn", "0", "Ordem", true},
        {"NEAmin", "0", "Atenuação mínima na banda de rejeição (dB)", true},
        {"NEAmax", "0", "Atenuação máxima na banda passante (dB)", true},
        {"NEpx", "0", "Número de zeros de atenuação em zero (px)", true},
        {"NEpy", "0", "Número de zeros de transmissão no infinito (py)", true},
        {"Banterior", "Anterior", "", false},
        {"Bproximo", "Próximo", "", false},
        {"Bterminar", "Verificar e inicializar extremos p/máxima seletividade", "", false},
        {"Blistar", "Listar especificações", "", false},
        {"NEindice", "1", "Alterar extremo ", true},
        {"NEf", "0", "para", true},
        {"NEat", "0", "Ou, alterar a atenuação para (dB) ", true},
        {"Bextremo", "Alterar extremo", "", false},
        {"NEifiltro", "1", "No filtro número ", true},
        {"Batenuacao", "Alterar atenuação", "", false},
        {"CBpassante", "Banda passante", "", true},
        {"Blistarextremos", "Listar extremos", "", false},
        {"Button2", "Mais um", "", true},
        {"CBatual", "Só o filtro atual", "", false},
    };
    // Widgets collected in table order, for the focus-chain comparison further down.
    QList<QWidget*> in_order;
    for (const auto& c : controls) {
        auto* widget = spec->findChild<QWidget*>(c.name);
        QVERIFY2(widget != nullptr, c.name);
        in_order.append(widget);
        const QString text = shown(widget->property("text").toString());
        QVERIFY2(text == c.text, qPrintable(QString(c.name) + ": " + text));
        QVERIFY2(widget->isEnabled() == c.enabled, c.name);
        // An empty label means the control has no label to check.
        if (*c.label != '\0') {
            bool found = false;
            // The label text is compared raw, so these labels must carry no mnemonic marker, and
            // each must have the control as its buddy.
            for (auto* label : spec->findChildren<QLabel*>())
                found = found || (label->buddy() == widget && label->text() == c.label);
            QVERIFY2(found, c.name);
        }
    }
    QVERIFY(spec->NEfil->isReadOnly());
    QVERIFY(spec->CBpassante->isChecked());
    QVERIFY(!spec->CBatual->isChecked());
    QCOMPARE(spec->NEAmin->field_type(), tipo_campo::real_field);
    QCOMPARE(spec->NEn->field_type(), tipo_campo::int_field);

    // The focus chain visits the controls in the order of the table.
    QList<QWidget*> chain;
    // Qt's focus chain is circular, so the walk ends when it reaches the first control again. Each
    // control of the table is kept at its first visit, and others are ignored.
    QWidget* widget = in_order.first();
    do {
        if (in_order.contains(widget) && !chain.contains(widget))
            chain.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget != in_order.first());
    QCOMPARE(chain, in_order);

    // "Inicializar tabela" with 3 through the widgets: the first filter is shown.
    TAppFixture::type_into(spec->NEnfil, "3");
    TAppFixture::click(spec->Button1);
    QCOMPARE(f.log().last(), QString("Número de filtros = 3"));
    // Filter 1 shows the defaults for a new table: order 1 and Amin 40.
    QCOMPARE(spec->NEn->text(), QString("1"));
    QCOMPARE(spec->NEAmin->text(), QString("40"));
    QVERIFY(spec->Bproximo->isEnabled());
    // "Próximo" moves to filter 2, whose default py is 2.
    TAppFixture::click(spec->Bproximo);
    QCOMPARE(spec->NEfil->text(), QString("2"));
    QCOMPARE(spec->NEpy->text(), QString("2"));
    // An edit is stored by moving on, and listed.
    TAppFixture::type_into(spec->NEAmax, "0.5");
    TAppFixture::click(spec->Blistar);
    // The last four lines are the heading and one line per filter, with amounts to three decimals.
    // Only filter 2 has the edited Amax.
    QCOMPARE(f.log().mid(f.log().size() - 4),
             (QStringList{"Especificações:", "Filtro #1: n=1 Amin=40.000 Amax=1.000 px=1 py=1",
                          "Filtro #2: n=2 Amin=40.000 Amax=0.500 px=0 py=2",
                          "Filtro #3: n=3 Amin=40.000 Amax=1.000 px=1 py=1"}));
}

void TestMainWindow::parameters_window_applies_or_changes_nothing()
{
    QVERIFY(f.start());
    f.trigger("Parmetrosdoprograma1");
    TParamsForm* window = f.app->params_form();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(window->size(), QSize(638, 466));
    QCOMPARE(window->RGterm->title(), QString("Terminações para rede \"ladder\""));
    // The index of each radio button equals the `term` value it stands for: the first starts
    // checked with term 0, and clicking the third gives term 2.
    const auto items = window->RGterm->findChildren<QRadioButton*>();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0]->text(), QString("Rg=1/Rl"));
    QCOMPARE(items[2]->text(), QString("Rg=1 ohm"));
    QVERIFY(items[0]->isChecked());
    QCOMPARE(window->findChild<QCheckBox*>("CBlistarz22")->text(),
             QString("Listar Z22(s) e detalhes da realização em \"ladder\""));
    // Initial field texts come from the default parameters.
    QCOMPARE(window->findChild<TNEdit*>("NExr0")->text(), QString("-1.1"));
    QCOMPARE(window->findChild<TNEdit*>("NEAmin0")->text(), QString("40"));

    // Edited and closed without "Aplicar": nothing changes, the edits stay.
    auto* NEcm = window->findChild<TNEdit*>("NEcm");
    TAppFixture::type_into(NEcm, "30");
    TAppFixture::click(items[2]);
    window->close();
    // Closing without "Aplicar" leaves cm at 26 and term at 0.
    QCOMPARE(f.app->state().params.cm, 26);
    QCOMPARE(f.app->state().params.term, 0);
    // The log size before "Aplicar", so that `log_since` returns only what it adds.
    const qsizetype lines = f.log().size();
    f.trigger("Parmetrosdoprograma1");
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Reopening does not refill the fields from the parameters: the unapplied text is still there.
    QCOMPARE(NEcm->text(), QString("30"));

    // "Aplicar" takes them, logs and closes.
    TAppFixture::click(window->Button1);
    // "Aplicar" logs exactly one line.
    QCOMPARE(f.log_since(lines), QStringList{"Configuração atualizada"});
    QCOMPARE(f.app->state().params.cm, 30);
    QCOMPARE(f.app->state().params.term, 2);
    QVERIFY(!window->isVisible());
}

// A button pressed by its letter acts as a click: the number being typed counts,
// and a text that is no number stops the button with the message.
void TestMainWindow::mnemonics_take_the_field_being_typed_in()
{
    QVERIFY(f.start());
    f.trigger("Parmetrosdoprograma1");
    TParamsForm* params = f.app->params_form();
    QVERIFY(QTest::qWaitForWindowActive(params));
    TAppFixture::type_into(params->findChild<TNEdit*>("NEAmin0"), "60");
    QTRY_VERIFY(QApplication::focusWidget());  // focus comes back to the field after a dialog, not at once
    // Alt+A goes to the field still being edited and presses "Aplicar", which must take the number
    // typed there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(!params->isVisible());  // the button's press is shown before it acts
    // The typed 60 reached the parameters, so the field was read at the press.
    QCOMPARE(f.app->state().params.Amin0, 60);
    QCOMPARE(f.log().last(), QString("Configuração atualizada"));

    f.trigger("Especificar11");
    TSpecForm* spec = f.app->spec_form();
    QVERIFY(QTest::qWaitForWindowActive(spec));
    TDialogAnswerer answerer;
    // One error box is expected for the text that is not a number.
    answerer.error();
    TAppFixture::type_into(spec->NEnfil, "3x");
    // The log size before the failed press; both presses below are measured from it.
    const qsizetype lines = f.log().size();
    QTRY_VERIFY(QApplication::focusWidget());  // focus comes back to the field after a dialog, not at once
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
    QTRY_COMPARE(answerer.errors, QStringList{"3x is not a valid number"});
    // The bad text stops the button before it logs or changes the table: nfil stays 0.
    QCOMPARE(f.log_since(lines), QStringList{});
    QCOMPARE(f.app->state().table.nfil, 0);

    TAppFixture::type_into(spec->NEnfil, "3");
    QTRY_VERIFY(QApplication::focusWidget());  // focus comes back to the field after a dialog, not at once
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
    // Only the second press logs, so the failed one added nothing.
    QTRY_COMPARE(f.log_since(lines), QStringList{"Número de filtros = 3"});
    QCOMPARE(spec->NEAmin->text(), QString("60"));  // the applied Amin0
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

void TestMainWindow::instructions_and_about_box()
{
    QVERIFY(f.start());
    f.trigger("Instrues1");
    TInstructionsForm* help = f.app->instructions();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    // The instructions window fits in the available area and sits at its top-left corner.
    const QRect area = help->screen()->availableGeometry();
    QVERIFY(area.contains(help->frameGeometry()));
    QCOMPARE(help->frameGeometry().topLeft(), area.topLeft());
    QVERIFY(help->Memo1->isReadOnly());
    // The graph commands must be the last lines of the memo, preceded by a newline.
    const QString graph_lines = QStringList{
        "Os comandos nos gráficos são:",
        "Mouse: Zoom em área marcada.",
        "R: Reduzir escala horizontal.",
        "A: Ampliar escala horizontal.",
        "+: Ampliar escala vertical.",
        "-: Reduzir escala vertical.",
        "Setas (ou <>UD): Mover curvas.",
        "L: Escala logarítmica ou linear.",
        "G: Ligar ou desligar a grade.",
        "S: Salvar curva.",
        "I: Salvar o gráfico como imagem: SVG, ou PNG se o nome terminar em .png.",
        "C: Graficos em preto e branco (exceto polos e zeros).",
        "#: Coloca o gráfico em 640x400 pixels.",
        "N: Mostrar ou esconder a legenda (número, cor e traço de cada filtro).",
        "M: Mostrar ou esconder a máscara no gráfico dos módulos.",
        "PgUp, PgDn ou a roda do mouse: Rolar a legenda quando os filtros não cabem nela.",
        "O efeito das mudanças de escala é temporário. Para mudanças permanentes ou precisas",
        "há uma janela onde os valores podem ser especificados.",
    }.join('\n');
    QVERIFY(help->Memo1->toPlainText().endsWith("\n" + graph_lines));
    help->close();
    // Placed before a window manager has framed it: with room for the frame it
    // is given (a title bar of 40 pixels), never taller than the screen.
    help->place_on(help->screen(), QSize(8, 40));
    QVERIFY(help->height() + 40 <= area.height() && help->width() + 8 <= area.width());
    QCOMPARE(help->pos(), area.topLeft());

    f.trigger("Sobre1");
    TAboutBox* about = f.app->about_box();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    // The about box is not modal either, and "Fechar" hides it.
    QVERIFY(!about->isModal());
    QCOMPARE(about->ProductName->text(), QString("Programa Ondrel, versão Windows"));
    QCOMPARE(shown(about->OKButton->text()), QString("Fechar"));
    TAppFixture::click(about->OKButton);
    QVERIFY(!about->isVisible());
}

void TestMainWindow::question_answer_starts_false_every_time()
{
    QVERIFY(f.start());
    TDialogAnswerer answerer;
    // Two answers tied to their question texts, then a "Sim" to any question, then a handler that
    // presses Escape.
    answerer.yes_no(true, "Primeira?").yes_no(false, "Segunda?");
    answerer.yes_no(true).expect("Pergunta", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QCOMPARE(f.app->ui().ask_yes_no("Primeira?"), true);
    QCOMPARE(f.app->ui().ask_yes_no("Segunda?"), false);
    QCOMPARE(f.app->ui().ask_yes_no("Terceira?"), true);
    // The previous question was answered "Sim", yet a prompt closed without a button returns
    // false: the answer is reset each time.
    QCOMPARE(f.app->ui().ask_yes_no("Fechada sem botão?"), false);
    QCOMPARE(answerer.pending(), std::size_t(0));
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

void TestMainWindow::number_prompts_take_the_typed_number()
{
    QVERIFY(f.start());
    TDialogAnswerer answerer;
    answerer.number("InteiroRequerido", "7");
    // Not a number: the message, and the prompt stays until a number comes.
    answerer.number("RealRequerido", "1,5").error().number("RealRequerido", "1.5e-3");
    // Enter presses "Prosseguir" with the focus still in the field.
    answerer.expect("InteiroRequerido", [](QWidget* dialog) {
        // `selectAll()` makes the typed "-12" replace whatever the field shows.
        auto* field = dialog->findChild<TNEdit*>();
        field->selectAll();
        QTest::keyClicks(field, "-12");
        QTest::keyClick(field, Qt::Key_Return);
    });

    std::int32_t i = 3;
    // `ask_int` writes the answer into its reference argument: 3 becomes 7.
    f.app->ui().ask_int("Ordem dos zeros?", i);
    QCOMPARE(i, 7);
    extended x = 2;
    f.app->ui().ask_real("Tolerância para otimização", x);
    QCOMPARE(x, 1.5E-3L);
    f.app->ui().ask_int("Outro?", i);
    QCOMPARE(i, -12);
    // The real prompt's question is recorded twice because it was answered twice. The
    // handler-driven integer prompt adds no entry.
    QCOMPARE(answerer.questions,
             (QStringList{"Ordem dos zeros?", "Tolerância para otimização", "Tolerância para otimização"}));
    // Only the comma text produced an error; "1.5e-3" was accepted.
    QCOMPARE(answerer.errors, QStringList{"1,5 is not a valid number"});
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

void TestMainWindow::fim_data()
{
    QTest::addColumn<bool>("tick_salvarcfg");
    QTest::addColumn<bool>("apply");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("config_written");

    // The file is rewritten only when the box is ticked, applied, and "Sim" is answered.
    QTest::newRow("Não") << true << true << false << false;
    QTest::newRow("Sim without salvarcfg") << false << false << true << false;
    QTest::newRow("Sim with salvarcfg") << true << true << true << true;
    QTest::newRow("Sim with salvarcfg ticked, not applied") << true << false << true << false;
}

void TestMainWindow::fim()
{
    QFETCH(bool, tick_salvarcfg);
    QFETCH(bool, apply);
    QFETCH(bool, answer);
    QFETCH(bool, config_written);

    const QString config = f.path("zedaruz.cfg");
    // Written before start. Wherever nothing is saved, these exact bytes must still be there at
    // the end.
    TAppFixture::write_file(config, "outra versão\r\n");
    QVERIFY(f.start());
    if (tick_salvarcfg) {
        f.trigger("Parmetrosdoprograma1");
        TParamsForm* window = f.app->params_form();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Clicking toggles the box. The rows rely on it starting unticked: "without salvarcfg"
        // expects no write.
        TAppFixture::click(window->CBsalvarcfg);
        if (apply)
            TAppFixture::click(window->Button1);
        else
            window->close();
    }
    // "Fim" must add no log line, whatever the answer.
    const QStringList before = f.log();

    TDialogAnswerer answerer;
    answerer.yes_no(answer, "Terminar?");
    f.trigger("Fim1");
    QCOMPARE(answerer.pending(), std::size_t(0));
    QCOMPARE(f.ended->count(), answer ? 1 : 0);
    QCOMPARE(f.log(), before);
    // On "Sim" every window is hidden; on "Não" only the main window stays visible.
    for (QWidget* window : f.app->windows())
        QVERIFY(window->isVisible() == (!answer && window == f.app->main_form()));
    if (config_written) {
        const QString expected = f.path("expected.cfg");
        // The saved file must equal what `write_config` produces for default parameters.
        write_config(TParams{}, expected.toStdString());
        QCOMPARE(TAppFixture::read_file(config), TAppFixture::read_file(expected));
    } else {
        QCOMPARE(TAppFixture::read_file(config), QByteArray("outra versão\r\n"));
    }
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

void TestMainWindow::fim_with_an_unwritable_configuration_goes_on()
{
    QVERIFY(QDir(f.path("")).mkdir("zedaruz.cfg"));  // a folder: the file cannot be created
    QVERIFY(f.start());
    // `salvarcfg` is set in the state directly, without going through the window.
    f.app->state().params.salvarcfg = true;
    TDialogAnswerer answerer;
    // "Sim" to "Terminar?", then the error box for the file that cannot be created.
    answerer.yes_no(true, "Terminar?").error();
    f.trigger("Fim1");
    QCOMPARE(answerer.pending(), std::size_t(0));
    QVERIFY2(answerer.errors.first().contains("zedaruz.cfg"), qPrintable(answerer.errors.first()));
    // The failed save stops the ending: the program goes on with the main window up.
    QCOMPARE(f.ended->count(), 0);
    QVERIFY(f.app->main_form()->isVisible());
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

void TestMainWindow::closing_the_main_window_ends_without_question()
{
    QVERIFY(f.start());
    f.app->state().params.salvarcfg = true;
    TDialogAnswerer answerer;
    // Closing the main window ends the program with no "Terminar?" and no config write, even with
    // `salvarcfg` on.
    f.app->main_form()->close();
    QCOMPARE(f.ended->count(), 1);
    QVERIFY(!f.app->main_form()->isVisible());
    QVERIFY(!QFile::exists(f.path("zedaruz.cfg")));
    // Gives any dialog posted after the close a moment to show, so the answerer can record it.
    QTest::qWait(30);
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

void TestMainWindow::end_program_at_the_command_boundary_writes_nothing()
{
    QVERIFY(f.start());
    f.app->state().params.salvarcfg = true;
    bool went_on = false;
    // `end_program()` inside a command stops it: the assignment after the call never runs.
    f.app->run_command([&] {
        f.app->ui().log_line("Interromper (e terminar o programa)?");
        f.app->ui().end_program();
        went_on = true;
    });
    QVERIFY(!went_on);
    QCOMPARE(f.ended->count(), 1);
    QVERIFY(!QFile::exists(f.path("zedaruz.cfg")));
    // Ending at the command boundary hides every window and writes no configuration.
    for (QWidget* window : f.app->windows())
        QVERIFY(!window->isVisible());
}

void TestMainWindow::io_error_shows_a_message_and_the_program_goes_on()
{
    QVERIFY(f.start());
    const QString broken = f.path("quebrado.txt");
    TAppFixture::write_file(broken, "dois filtros\r\n");
    const qsizetype lines = f.log().size();

    TDialogAnswerer answerer;
    // The file dialog gets the broken file, then one error box is expected.
    answerer.file("OpenDialog1", broken).error();
    f.trigger("Ler1");
    QCOMPARE(answerer.pending(), std::size_t(0));
    QVERIFY2(answerer.errors.first().contains(broken), qPrintable(answerer.errors.first()));
    // A failed read logs nothing and does not end the program.
    QCOMPARE(f.log_since(lines), QStringList{});
    QCOMPARE(f.ended->count(), 0);

    // The program goes on: the next command works.
    const QString good = f.path("bom.txt");
    // A one-filter specification in the text format the read command accepts.
    TAppFixture::write_file(good, "1 filtros\r\n n        Amax/min px/y fx/y\r\n"
                                  " 3    1.0000000000    1  1\r\n     40.0000000000    1  1\r\n");
    answerer.file("OpenDialog1", good);
    f.trigger("Ler1");
    // Measured from before the failed read, so the two lines come from the second read alone.
    QCOMPARE(f.log_since(lines), (QStringList{"Especificações lidas para 1 filtros", "O cálculo já pode ser feito"}));
    QVERIFY(f.action("Calcular1")->isEnabled());
    // The read also fills the specification window's fields.
    QCOMPARE(f.app->spec_form()->NEnfil->text(), QString("1"));
    QCOMPARE(f.app->spec_form()->NEn->text(), QString("3"));
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

void TestMainWindow::log_shows_lines_while_a_command_runs()
{
    QVERIFY(f.start());
    QPlainTextEdit* memo = f.app->main_form()->Memo1;
    // Block count before the command, to measure what the command adds.
    const int blocks = memo->document()->blockCount();
    int shown_during_command = 0;
    f.app->run_command([&] {
        f.app->ui().log_line("primeira");
        QElapsedTimer busy;
        busy.start();
        // Busy-waits 80 ms without processing any event.
        while (busy.elapsed() < 80) {
        }  // a long stage: no event is processed here
        f.app->ui().log_line("segunda");
        // Both lines are already in the document even though no event ran; lines must not wait for
        // the event loop.
        shown_during_command = memo->document()->blockCount() - blocks;
        // 50000 numbered lines, then one of 300 characters.
        for (int i = 1; i <= 50000; ++i)
            f.app->ui().log_line("Linha " + std::to_string(i));
        f.app->ui().log_line(std::string(300, 'x'));
    });
    QCOMPARE(shown_during_command, 2);
    const QStringList log = f.log();
    // The total counts "primeira", "segunda", the 50000 numbered lines and the long one; none is
    // dropped.
    QCOMPARE(log.size(), blocks + 50003);
    QCOMPARE(log[blocks + 2], QString("Linha 1"));
    QCOMPARE(log[blocks + 50001], QString("Linha 50000"));
    // The 300-character line is kept cut to 255.
    QCOMPARE(log.last(), QString(255, 'x'));
}

void TestMainWindow::keyboard_reaches_every_command()
{
    QVERIFY(f.start());
    TMainForm* main = f.app->main_form();
    // F10 and Alt+F open "Funções"; a letter then chooses its entry.
    for (const auto& [key, modifier] : {std::pair{Qt::Key_F10, Qt::NoModifier}, std::pair{Qt::Key_F, Qt::AltModifier}}) {
        QTest::keyClick(main, key, modifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(main->Arquivos1));
        // Escape closes the popup. The main window must be active again before the next way is
        // tried.
        QTest::keyClick(main->Arquivos1, Qt::Key_Escape);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        QVERIFY(QTest::qWaitForWindowActive(main));
    }
    QTest::keyClick(main, Qt::Key_F10);
    QTRY_VERIFY(main->Arquivos1->isVisible());
    // With the menu open, 'E' picks "Especificar" by its mnemonic.
    QTest::keyClick(main->Arquivos1, Qt::Key_E);
    QVERIFY(QTest::qWaitForWindowActive(f.app->spec_form()));
    f.app->spec_form()->close();

    // Every shortcut of the table reaches its entry, and "Instruções" lists it.
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    // Counts triggers of "Ler1", so the check below shows its shortcut reached that action.
    QSignalSpy opened(&main->action("Ler1"), &QAction::triggered);
    TDialogAnswerer answerer;
    // The open dialog is answered with an empty name, and the queue must be used up.
    answerer.file("OpenDialog1", "");
    QTest::keySequence(main, QKeySequence(main_menu_entry("Ler1").shortcut));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(answerer.pending(), std::size_t(0));
    const QString help = f.app->instructions()->Memo1->toPlainText();
    for (const TMenuEntry& entry : main_menu_entries()) {
        if (*entry.shortcut == '\0')
            continue;
        // The help line format: two spaces, the shortcut in native text, ": ", and the caption
        // without '&', with a newline on each side.
        const QString line = QKeySequence(entry.shortcut).toString(QKeySequence::NativeText) + ": " +
                             shown(QString::fromUtf8(entry.caption));
        QVERIFY2(help.contains("\n  " + line + "\n"), qPrintable(line));
        QVERIFY2(main->action(entry.name).shortcut() == QKeySequence(entry.shortcut), entry.name);
    }
    // The buttons have their letters too.
    for (QAbstractButton* button : f.app->spec_form()->findChildren<QAbstractButton*>())
        QVERIFY2(button->text().contains('&'), qPrintable(button->objectName()));
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

void TestMainWindow::prompts_stay_clear_of_the_log_and_have_no_window_buttons_data()
{
    // With 60 lines the log fills the memo, so its last lines sit at the bottom and the prompt
    // must move.
    QTest::addColumn<int>("lines");  // logged before the question
    QTest::newRow("short log") << 0;
    QTest::newRow("full log") << 60;
}

void TestMainWindow::prompts_stay_clear_of_the_log_and_have_no_window_buttons()
{
    QFETCH(int, lines);
    QVERIFY(f.start());
    for (int i = 1; i <= lines; ++i)
        f.app->ui().log_line("Linha " + std::to_string(i));
    TMainForm* main = f.app->main_form();
    const QRect screen = main->screen()->availableGeometry();

    QStringList problems;
    // Faults are collected in a list instead of asserted, because a QVERIFY inside this lambda
    // would return only from the lambda while the dialog runs.
    const auto check = [&](QWidget* dialog) {
        // No button but the close box, whose hint makes X11 window managers
        // read the window's allowed functions at all (openbox keeps it anyway).
        const Qt::WindowFlags flags = dialog->windowFlags();
        for (const auto hint : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
            if (flags & hint)
                problems.append(dialog->objectName() + ": a window button");
        if (!(flags & Qt::CustomizeWindowHint) || !(flags & Qt::WindowCloseButtonHint))
            problems.append(dialog->objectName() + ": no functions for the window manager");
        // Each prompt must have the main window as its parent and a fixed size, with minimum equal
        // to maximum.
        if (dialog->parentWidget() != main || dialog->minimumSize() != dialog->maximumSize())
            problems.append(dialog->objectName() + ": not a fixed dialog of the main window");
        // Global rectangle of the log's last three lines. An empty rectangle counts as a problem.
        const QRect log = main->Memo1->last_lines_on_screen(3);
        const QRect frame = dialog->frameGeometry();
        if (log.isEmpty() || frame.intersects(log) || !screen.contains(frame))
            problems.append(dialog->objectName() + ": over the log's last lines or off the screen");
        // Beside them: just under or just over, from the log's left edge.
        if (frame.top() != log.bottom() + 1 && frame.bottom() + 1 != log.top())
            problems.append(QString("%1: at row %2, the log's last lines at %3..%4")
                                .arg(dialog->objectName()).arg(frame.top()).arg(log.top()).arg(log.bottom()));
        // The frame's left edge must line up with the memo's viewport at global x.
        if (frame.left() != main->Memo1->viewport()->mapToGlobal(QPoint(0, 0)).x())
            problems.append(dialog->objectName() + ": not at the log's left edge");
        // The window manager's close box is no answer.
        dialog->close();
        if (!dialog->isVisible())
            problems.append(dialog->objectName() + ": closed by its close box");
    };
    TDialogAnswerer answerer;
    answerer.expect("Pergunta", [&](QWidget* dialog) {
        check(dialog);
        QTest::keyClick(dialog, Qt::Key_Return);  // "Sim" has the focus
    });
    answerer.expect("InteiroRequerido", [&](QWidget* dialog) {
        check(dialog);
        // Enter with the field unchanged returns the value passed in, so `i` stays 4 and `x` stays
        // 0.5.
        QTest::keyClick(dialog->findChild<TNEdit*>(), Qt::Key_Return);
    });
    answerer.expect("RealRequerido", [&](QWidget* dialog) {
        check(dialog);
        QTest::keyClick(dialog->findChild<TNEdit*>(), Qt::Key_Return);
    });
    QVERIFY(f.app->ui().ask_yes_no("Salvar polinômio?"));
    std::int32_t i = 4;
    f.app->ui().ask_int("Número do filtro:", i);
    extended x = 0.5L;
    f.app->ui().ask_real("Tolerância p/raízes", x);
    QCOMPARE(i, 4);
    QCOMPARE(x, 0.5L);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

void TestMainWindow::number_prompt_says_its_range_and_closes_only_as_allowed()
{
    QVERIFY(f.start());
    TDialogAnswerer answerer;
    // Out of range: the range is shown and the prompt stays; then Esc cancels.
    QString hint;
    bool stayed = false;
    // In the cancellable prompt: "Cancelar" shows, 5 is out of 1..4, and after Enter the range
    // hint is read while the prompt must still be open. Escape then cancels.
    answerer.expect("InteiroRequerido", [&](QWidget* dialog) {
        auto* prompt = static_cast<TNumberPrompt*>(dialog);
        stayed = prompt->Cancelar->isVisible();
        prompt->field->selectAll();
        QTest::keyClicks(prompt->field, "5");
        QTest::keyClick(prompt->field, Qt::Key_Return);
        hint = prompt->range_hint->isVisible() ? prompt->range_hint->text() : QString();
        stayed = stayed && prompt->isVisible();
        QTest::keyClick(prompt->field, Qt::Key_Escape);
    });
    std::int32_t k = 1;
    // A cancel returns false and leaves `k` at 1.
    QVERIFY(!f.app->ui().ask_int_or_cancel("Recalcular qual filtro dos 4?", k, 1, 4));
    QCOMPARE(k, 1);
    QVERIFY(stayed);
    // The out-of-range message gives both bounds.
    QCOMPARE(hint, QString("O número deve estar entre 1 e 4."));

    // A prompt that may not be cancelled ignores Esc and its close box, and shows no
    // "Cancelar": only a number in range closes it.
    answerer.expect("InteiroRequerido", [&](QWidget* dialog) {
        auto* prompt = static_cast<TNumberPrompt*>(dialog);
        // The non-cancellable prompt shows its range hint from the start, has no "Cancelar", and
        // Escape and `close()` leave it open.
        stayed = !prompt->Cancelar->isVisible() && prompt->range_hint->text() == "Entre 0 e 3.";
        QTest::keyClick(prompt->field, Qt::Key_Escape);
        prompt->close();
        stayed = stayed && prompt->isVisible();
    });
    // Only the in-range "3" closes it, and it lands in `a`.
    answerer.number("InteiroRequerido", "3");
    std::int32_t a = 1;
    f.app->ui().ask_int_in_range("Próximo zero (0=infinito)", a, 0, 3);
    QVERIFY(stayed);
    QCOMPARE(a, 3);
    QCOMPARE(answerer.pending(), std::size_t(0));
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

// "Número do filtro" of the listing and of the export says the table's range
// and may be cancelled, by "Cancelar" or by Esc.
void TestMainWindow::filter_number_prompts_say_the_range_and_cancel()
{
    QVERIFY(f.start());
    specify_and_verify(2);
    f.trigger("Calcular1");
    QCOMPARE(f.log().last(), QString("Cálculo completo"));
    const qsizetype lines = f.log().size();
    QStringList hints;
    TDialogAnswerer answerer;
    // Two handlers in order: the first answers by Escape, the second by the "Cancelar" button.
    for (const bool by_escape : {true, false})
        answerer.expect("InteiroRequerido", [&hints, by_escape](QWidget* dialog) {
            auto* prompt = static_cast<TNumberPrompt*>(dialog);
            // A hint is recorded only when the range hint and "Cancelar" are both visible.
            hints.append(prompt->range_hint->isVisible() && prompt->Cancelar->isVisible() ? prompt->range_hint->text()
                                                                                          : QString());
            if (by_escape)
                QTest::keyClick(prompt->field, Qt::Key_Escape);
            else
                QTest::mouseClick(prompt->Cancelar, Qt::LeftButton);
        });
    // The listing prompt comes first, the export prompt second.
    f.trigger("Listarsalvar1");
    f.trigger("Exportar1");
    QCOMPARE(answerer.pending(), std::size_t(0));
    QCOMPARE(answerer.questions, QStringList{});
    // Both give the table's range, from 1 to nfil = 2.
    QCOMPARE(hints, (QStringList{"Entre 1 e 2.", "Entre 1 e 2."}));
    // A cancelled filter number logs nothing.
    QCOMPARE(f.log_since(lines), QStringList{});
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

// "Terminar?" loses the session on "Sim": Enter answers "Não".
void TestMainWindow::enter_answers_nao_to_terminar()
{
    QVERIFY(f.start());
    TDialogAnswerer answerer;
    // Enter on "Terminar?" must answer "Não": the program does not end and the main window stays.
    answerer.expect("Pergunta", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    f.trigger("Fim1");
    QCOMPARE(answerer.pending(), std::size_t(0));
    QCOMPARE(f.ended->count(), 0);
    QVERIFY(f.app->main_form()->isVisible());
    // Other questions keep "Sim" for Enter.
    answerer.expect("Pergunta", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    // For another question, Enter still answers "Sim".
    QVERIFY(f.app->ui().ask_yes_no("Salvar polinômio?"));
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

// The main window's shortcuts act from the specification window and from the
// graph windows too.
void TestMainWindow::shortcuts_work_from_every_window()
{
    QVERIFY(f.start());
    // Qt::ApplicationShortcut lets each shortcut fire from any window of the application, not only
    // the main one.
    for (const TMenuEntry& entry : main_menu_entries())
        QVERIFY2(f.action(entry.name)->shortcutContext() == Qt::ApplicationShortcut, entry.name);
    specify_and_verify(2);
    TSpecForm* spec = f.app->spec_form();
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(spec));
    // F9 from the specification window completes the computation.
    QTest::keyClick(spec, Qt::Key_F9);
    QCOMPARE(f.log().last(), QString("Cálculo completo"));
    // Ctrl+2 opens the magnitude graph; Ctrl+3, pressed in the graph window itself, switches it to
    // phase and retitles it.
    QTest::keyClick(spec, Qt::Key_2, Qt::ControlModifier);
    TGraphForm* graph = f.app->graph_form();
    QVERIFY(QTest::qWaitForWindowActive(graph));
    QCOMPARE(f.app->graph_state().plot_kind, kind_magnitude);
    QTest::keyClick(graph, Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(f.app->graph_state().plot_kind, kind_phase);
    QCOMPARE(graph->windowTitle(), QString("Fase"));
}

// "Parâmetros para gráficos": "Aplicar" by its letter or by Enter in a field,
// the number being typed included.
void TestMainWindow::graph_parameters_apply_by_letter_and_enter()
{
    QVERIFY(f.start());
    TGraphParamsForm* window = f.app->graph_params_form();
    QCOMPARE(shown(window->Button1->text()), QString("Aplicar"));
    // The button carries a mnemonic, and the shown text is "Aplicar".
    QVERIFY(window->Button1->text().contains('&'));
    auto* NEwmax = window->findChild<TNEdit*>("NEwmax");
    struct Way {
        const char* text;
        Qt::Key key;
        Qt::KeyboardModifier modifier;
    };
    // Each pass reopens the window and types a number, then presses Alt+A or Enter inside the
    // field.
    for (const Way& way : {Way{"100", Qt::Key_A, Qt::AltModifier}, Way{"50", Qt::Key_Return, Qt::NoModifier}}) {
        f.trigger("Parmetrosparagrficos1");
        QVERIFY(QTest::qWaitForWindowActive(window));
        TAppFixture::type_into(NEwmax, way.text);
        QTest::keyClick(NEwmax, way.key, way.modifier);
        // QTRY, because the press is shown before the button acts.
        QTRY_VERIFY2(!window->isVisible(), way.text);
        // The parameters get the number typed just before the key.
        QVERIFY2(f.app->state().params.wmax == extended(std::stoi(way.text)),
                 qPrintable(QString("%1: %2").arg(way.text).arg(double(f.app->state().params.wmax))));
        // Alt+A must not put an 'a' into the field.
        QCOMPARE(NEwmax->text(), QString(way.text));  // no letter typed into the field
    }
}

// The file dialog's completion list goes with the dialog, and the next key
// reaches the main window. (Offscreen the list goes with the dialog anyway;
// under X11 it stayed.)
void TestMainWindow::file_dialog_completion_leaves_with_the_dialog()
{
    QVERIFY(f.start());
    TAppFixture::write_file(f.path("alfa1.txt"), "x");
    TAppFixture::write_file(f.path("alfa2.txt"), "x");
    bool listed = false;
    TDialogAnswerer answerer;
    answerer.expect("OpenDialog1", [&](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        // Points the dialog at the folder with the two "alfa" files, so typing the name brings up
        // completion.
        dialog->setDirectory(f.path(""));
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        name->setFocus();
        QTest::keyClicks(name, "alfa1.txt");
        // Waits up to 1000 ms for the completion popup.
        listed = QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; }, 1000);
        // Accepted while the list is up, as the window system may leave it after Enter.
        static_cast<QDialog*>(dialog)->accept();
    });
    // The accepted file holds "x", which is no specification, so one error box follows.
    answerer.error();  // "x" is no specification
    f.trigger("Ler1");
    QTRY_COMPARE(answerer.pending(), std::size_t(0));
    QVERIFY(listed);
    // After the dialog, no popup is active and no completer list is visible.
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    for (QCompleter* completer : f.app->main_form()->OpenDialog1->findChildren<QCompleter*>())
        QVERIFY(!completer->popup()->isVisible());
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

// A long progress text is cut; "Parar" keeps its size inside the status line.
void TestMainWindow::status_line_keeps_parar_whole()
{
    QVERIFY(f.start());
    TMainForm* main = f.app->main_form();
    QCOMPARE(main->width(), 696);
    // The offscreen platform does not squeeze the button as a desktop's font
    // did: the label's width policy is what keeps it whole there.
    QCOMPARE(main->Progresso->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    main->set_computing(true);
    // A progress text six times the length of one message, far wider than the window.
    main->show_progress(QString("Filtro 40 de 40, 320 dígitos ").repeated(6));
    QTest::qWait(20);
    QVERIFY(main->Bparar->isVisible());
    // "Parar" gets at least its size-hint width, its right edge lies inside the window, and the
    // window's width stays 696.
    QVERIFY(main->Bparar->width() >= main->Bparar->sizeHint().width());
    QVERIFY(main->Bparar->mapTo(main, QPoint(main->Bparar->width(), 0)).x() <= main->width());
    QCOMPARE(main->width(), 696);
    // Leaves computing mode so later code sees the window as idle.
    main->set_computing(false);
}

// A recomputation cancelled at its prompt changes nothing: the graphs stay
// current. "Mais um" changes the table: they go out of date.
void TestMainWindow::cancelled_recomputation_keeps_the_graphs_current()
{
    QVERIFY(f.start());
    specify_and_verify(2);
    f.trigger("Calcular1");
    f.trigger("Grafico2");
    QVERIFY(QTest::qWaitForWindowExposed(f.app->graph_form()));
    QVERIFY(!f.app->graph_state().out_of_date);
    TDialogAnswerer answerer;
    // Escape cancels the filter number prompt of "Recalcular1", and the graphs stay current.
    answerer.expect("InteiroRequerido",
                    [](QWidget* dialog) { QTest::keyClick(static_cast<TNumberPrompt*>(dialog)->field, Qt::Key_Escape); });
    f.trigger("Recalcular1");
    QCOMPARE(answerer.pending(), std::size_t(0));
    QVERIFY(!f.app->graph_state().out_of_date);
    // "Mais um" changes the table, which marks the graphs out of date.
    TAppFixture::click(f.app->spec_form()->Button2);
    QVERIFY(f.app->graph_state().out_of_date);
    QVERIFY2(answerer.problems.isEmpty(), qPrintable(problems_of(answerer)));
}

void TestMainWindow::qt_dialogs_speak_portuguese_with_the_locale_unchanged()
{
    // The default locale taken before start must be the same after it.
    const QLocale before;
    QVERIFY(f.start());
    QCOMPARE(QLocale(), before);
    QFileDialog* save = f.app->main_form()->SaveDialog1;
    QStringList captions;
    for (const QPushButton* button : save->findChildren<QPushButton*>())
        captions.append(shown(button->text()));
    // The save dialog's buttons read "Salvar" and "Cancelar" even though the locale is unchanged.
    QVERIFY2(captions.contains("Salvar") && captions.contains("Cancelar"), qPrintable(captions.join(", ")));
}

// QTEST_MAIN generates `main()`, which creates the application object and runs every test slot.
// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
