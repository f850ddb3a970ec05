/*
 * Builds the windowed program and sends every menu command through one runner. The runner allows
 * one command at a time. Before a command it copies the specification window into the state, and
 * afterwards it copies the state back and enables menu entries. It catches TEndProgram to end the
 * program and shows any other std::exception as an error. Closing the main window ends the program
 * at once, or after the running command. Every prompt and file dialog flushes the log first, so
 * the lines written before a question are on screen.
 */
#include "ui/ondrel_app.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <clocale>
#include <exception>

#include "engine/pipeline.h"
#include "graphs/pole_zero.h"
#include "graphs/response.h"
#include "model/text_file.h"
#include "specs/spec_file.h"
#include "synthesis/listings.h"
#include "table/whole_table.h"
#include "ui/about_box.h"
#include "ui/error_box.h"
#include "ui/graph_windows.h"
#include "ui/instructions.h"
#include "ui/log_view.h"
#include "ui/main_form.h"
#include "ui/modal.h"
#include "ui/params_form.h"
#include "ui/prompt_dialogs.h"
#include "ui/qt_canvas.h"
#include "ui/spec_form.h"

namespace {

// The menu entries whose enabling follows the table's state.
const std::pair<const char*, bool TMenuState::*> state_entries[] = {
    {"Salvar1", &TMenuState::Salvar1},   {"Calcular1", &TMenuState::Calcular1},
    {"Recalcular1", &TMenuState::Recalcular1}, {"Listarsalvar1", &TMenuState::Listarsalvar1},
    {"Salvar2", &TMenuState::Salvar2},   {"Grafico1", &TMenuState::Grafico1},
    {"Grafico2", &TMenuState::Grafico2}, {"Grafico3", &TMenuState::Grafico3},
    {"Grafico4", &TMenuState::Grafico4}, {"Grafico5", &TMenuState::Grafico5},
};

}  // namespace

TOndrelApp::TOndrelApp() : spec_window(st, *this)
{
    // QApplication took the locale of the environment; the core writes and reads
    // numbers with '.' through the C library.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName("Zedaruz");

    Form1 = std::make_unique<TMainForm>();
    AboutBox = std::make_unique<TAboutBox>();
    Especificacoes = std::make_unique<TSpecForm>(spec_window, *this);
    InteiroRequerido = std::make_unique<TNumberPrompt>(false);
    Parametros = std::make_unique<TParamsForm>(params_window, st, *this, *this);
    Pergunta = std::make_unique<TQuestionDialog>();
    RealRequerido = std::make_unique<TNumberPrompt>(true);
    Grafico = std::make_unique<TGraphForm>(st, graphs, *this, *this);
    // Takes the graph window, so Grafico must be created before it.
    ParametrosGraficos = std::make_unique<TGraphParamsForm>(st, *Grafico);
    Instrucoes = std::make_unique<TInstructionsForm>();
    PolosZeros = std::make_unique<TPoleZeroForm>(st, graphs, *this, *this);
    Instrucoes->place_on(QGuiApplication::primaryScreen());

    Form1->Memo1->append_line("Geração de Tabelas de Filtros Eletricamente Simétricos ou Antimétricos");
    Form1->Memo1->append_line("Ondrel: desenvolvido pela equipe do projeto Ondrel");
    Form1->Memo1->append_line(QString());
    // Puts the banner into the document now instead of when the event loop next runs.
    Form1->Memo1->flush();

    connect(Form1.get(), &TMainForm::activated, this, &TOndrelApp::FormActivate);
    connect(Form1.get(), &TMainForm::close_requested, this, &TOndrelApp::FormCloseRequested);
    connect_menu();
    // Every state-driven entry starts disabled; refresh_menu then enables only those whose flag is
    // already set.
    for (const auto& [name, member] : state_entries)
        Form1->action(name)->setEnabled(false);
    refresh_menu();
}

TOndrelApp::~TOndrelApp() = default;

std::vector<QWidget*> TOndrelApp::windows() const
{
    // quit_program hides each of these windows.
    return {Form1.get(),     AboutBox.get(), Especificacoes.get(), InteiroRequerido.get(),
            Parametros.get(), Pergunta.get(), RealRequerido.get(),  Grafico.get(),
            ParametrosGraficos.get(), Instrucoes.get(), PolosZeros.get()};
}

void TOndrelApp::start()
{
    Form1->show();
    // Centred with its frame, which is known once the window is shown.
    if (const QScreen* screen = Form1->screen()) {
        QRect frame = Form1->frameGeometry();
        // The frame rectangle is centred and the window moved by its top-left. For example, a
        // 712-pixel-wide frame on an area 1920 pixels wide starts at x 604.
        frame.moveCenter(screen->availableGeometry().center());
        Form1->move(frame.topLeft());
    }
    Form1->raise();
    Form1->activateWindow();
}

void TOndrelApp::connect_menu()
{
    // These entries bypass run_command: they only show a window, or Fim1Click wraps its own
    // command.
    const auto on = [this](const char* name, auto handler) {
        connect(Form1->action(name), &QAction::triggered, this, handler);
    };
    on("Especificar11", [this] {
        // Placed only at the first showing; after that, the place the user moved it to is kept.
        if (!Especificacoes->isVisible() && !spec_window_placed) {
            place_beside_main(Especificacoes.get());
            spec_window_placed = true;
        }
        show_window(Especificacoes.get());
    });
    // Each of these runs through run_command, so it is refused while another command runs.
    connect_command("Ler1", [this] { Ler1Click(st, *this, &spec_window); });
    connect_command("Salvar1", [this] { Salvar1Click(st, *this); });
    connect_command("Calcular1", [this] { Calcular1Click(st, *this); });
    connect_command("Recalcular1", [this] { Recalcular1Click(st, *this); });
    connect_command("Listarsalvar1", [this] { Listarsalvar1Click(st, *this); });
    connect_command("Salvar2", [this] { Salvar2Click(st, *this); });
    connect_command("Grafico1", [this] { plot_in(Grafico.get(), Grafico1Click); });
    connect_command("Grafico2", [this] { plot_in(Grafico.get(), Grafico2Click); });
    connect_command("Grafico3", [this] { plot_in(Grafico.get(), Grafico3Click); });
    connect_command("Grafico4", [this] { plot_in(Grafico.get(), Grafico4Click); });
    // The pole-zero plot has its own window, separate from the other four plots.
    connect_command("Grafico5", [this] { plot_in(PolosZeros.get(), Grafico5Click); });
    on("Parmetrosparagrficos1", [this] {
        // Refilled from the parameters at every opening.
        ParametrosGraficos->params_to_widgets();
        show_window(ParametrosGraficos.get());
    });
    on("Parmetrosdoprograma1", [this] { show_window(Parametros.get()); });
    on("Instrues1", [this] {
        show_window(Instrucoes.get());
        // Its frame is known now; the window never reaches out of the screen.
        const QScreen* screen = Instrucoes->screen();
        // Moved only when its frame sticks out of the available area.
        if (screen != nullptr && !screen->availableGeometry().contains(Instrucoes->frameGeometry()))
            Instrucoes->place_on(screen);
    });
    on("Fim1", &TOndrelApp::Fim1Click);
    on("Sobre1", [this] { show_window(AboutBox.get()); });
}

void TOndrelApp::connect_command(const char* name, const std::function<void()>& body)
{
    // The lambda captures a copy of the function, so the caller's object need not outlive the
    // connection.
    connect(Form1->action(name), &QAction::triggered, this, [this, body] { run_command(body); });
}

// A cleared flag leaves its entry as it was.
void TOndrelApp::refresh_menu()
{
    // No command disables an entry: once enabled, it stays enabled for the run.
    for (const auto& [name, member] : state_entries)
        if (st.menu.*member)
            Form1->action(name)->setEnabled(true);
}

void TOndrelApp::place_beside_main(QWidget* window)
{
    const QScreen* screen = Form1->screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QRect main = Form1->frameGeometry();
    const int width = window->width();
    // Right side first, then left. For example, with the main frame's right edge at 700, a window
    // 400 wide and the area ending at 1919, the window moves to x 701. When neither side has room,
    // the window stays where it is.
    if (main.right() + width < area.right())
        window->move(main.right() + 1, main.top());
    else if (main.left() - width > area.left())
        window->move(main.left() - width, main.top());
}

void TOndrelApp::show_window(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void TOndrelApp::plot_in(TPlotForm* window, void (*command)(TGraphContext&, TCanvas&))
{
    // A table that is not computed is not plotted, and nothing is shown.
    if (window->plot_command(command))
        show_window(window);
}

void TOndrelApp::run_command(const std::function<void()>& command)
{
    // A command triggered while another runs, or after the end, is dropped rather than queued.
    if (running || ended)
        return;
    running = true;
    // The form's fields become the state the command works on; logic_to_widgets below shows the
    // command's changes.
    Especificacoes->widgets_to_logic();
    Form1->Memo1->set_live(true);
    bool end = false;
    try {
        command();
    } catch (const TEndProgram&) {
        // The end is kept for later, so the cleanup below still runs before quitting.
        end = true;
    } catch (const std::exception& e) {
        // File errors (TIoError) and anything else a command could not handle:
        // the command stops, the program goes on.
        show_error(e.what());
    }
    // These steps run on every outcome: normal return, end or error.
    Form1->Memo1->set_live(false);
    Especificacoes->logic_to_widgets();
    refresh_menu();
    running = false;
    // A close requested during the command is acted on here.
    if (end || end_pending)
        quit_program();
}

void TOndrelApp::FormActivate()
{
    // Only the first activation reads the configuration.
    if (activated_once)
        return;
    activated_once = true;
    run_command([this] {
        AboutBox->Version->setText(QStringLiteral("Versão ") + QString::fromUtf8(config_version));
        log_line("Lendo configuração...");
        std::optional<std::string> error;
        try {
            read_config(st.params, *this);
        } catch (const TIoError& e) {
            error = e.what();  // start-up finishes first
        }
        params_window.params_to_window(st.params);
        Parametros->logic_to_widgets();
        // Starts from an empty table whatever the configuration held.
        st.table = TFilterTable{};
        if (error)
            show_error(*error);
    });
}

void TOndrelApp::Fim1Click()
{
    run_command([this] {
        // Answering no leaves the program running and the configuration unwritten.
        if (!ask_yes_no("Terminar?"))
            return;
        if (st.params.salvarcfg)
            write_config(st.params);
        end_program();
    });
}

void TOndrelApp::FormCloseRequested()
{
    // Closing during a command waits for it to finish; run_command then quits.
    if (running)
        end_pending = true;
    else
        quit_program();
}

void TOndrelApp::quit_program()
{
    // A second call, such as a close after Fim1, does nothing.
    if (ended)
        return;
    ended = true;
    for (QWidget* window : windows())
        window->hide();
    emit program_ended();
}

void TOndrelApp::write_log_line(const std::string& text)
{
    Form1->Memo1->append_line(QString::fromStdString(text));
}

bool TOndrelApp::ask_yes_no(const std::string& question)
{
    // Flushes the log before the modal question, so its last lines are visible.
    Form1->Memo1->flush();
    return Pergunta->ask(question);
}

void TOndrelApp::ask_int(const std::string& prompt, std::int32_t& value)
{
    Form1->Memo1->flush();
    InteiroRequerido->ask(prompt, value);
}

void TOndrelApp::ask_real(const std::string& prompt, extended& value)
{
    Form1->Memo1->flush();
    RealRequerido->ask(prompt, value);
}

namespace {

std::optional<std::string> chosen_file(QFileDialog* dialog)
{
    // Cancelling, or accepting with no file selected, gives no file.
    if (exec_modal(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().first().toStdString();
}

}  // namespace

std::optional<std::string> TOndrelApp::choose_open_file()
{
    Form1->Memo1->flush();
    return chosen_file(Form1->OpenDialog1);
}

std::optional<std::string> TOndrelApp::choose_save_file(TSaveFilter filter)
{
    Form1->Memo1->flush();
    const QStringList filters = Form1->SaveDialog1->nameFilters();
    // The filter's value counts from 1 in the dialog's list, so value 2 selects the second name
    // filter. A value outside the list keeps the current selection.
    const int entry = static_cast<int>(filter);
    if (entry >= 1 && entry <= filters.size())
        Form1->SaveDialog1->selectNameFilter(filters[entry - 1]);
    return chosen_file(Form1->SaveDialog1);
}

void TOndrelApp::show_error(const std::string& message)
{
    // The log is flushed so the lines leading up to the error show before the box.
    Form1->Memo1->flush();
    show_error_box(Form1.get(), QString::fromStdString(message));
}
