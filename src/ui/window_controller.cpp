/*
 * Owns the program's windows and runs each menu and button command along one path. The constructor
 * builds the windows and prompts, wires the UI adapter to the dialogs, and connects the menu
 * actions. run_command and run_computation refuse while a command runs or after the end, and both
 * go through run(). run() copies the widgets into the logic, runs the command with its exceptions
 * caught, then flushes the log, marks the graphs stale when the table changed, and refreshes the
 * widgets and the menu. An end asked for during a command is kept in pending_end_ and carried out
 * by end_as_pending once the command has returned.
 */
#include "ui/window_controller.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <clocale>
#include <exception>

#include "exports/export_commands.h"
#include "exports/parts_command.h"
#include "exports/transform_command.h"
#include "graphs/pole_zero.h"
#include "graphs/response.h"
#include "model/text_file.h"
#include "model/version.h"
#include "specs/spec_file.h"
#include "synthesis/listings.h"
#include "table/compute.h"
#include "table/whole_table.h"
#include "ui/about_box.h"
#include "ui/graph_windows.h"
#include "ui/instructions.h"
#include "ui/log_view.h"
#include "ui/main_form.h"
#include "ui/main_menu.h"
#include "ui/order_form.h"
#include "ui/params_form.h"
#include "ui/prompt_dialogs.h"
#include "ui/prompt_place.h"
#include "ui/qt_canvas.h"
#include "ui/spec_form.h"

// The order window's callback stores the shown form of each mask in graphs_.mask.
TWindowController::TWindowController()
    : spec_window_(st_, ui_),
      order_window_(st_, spec_window_, [this](const TMask& m) { graphs_.mask = shown_mask(m); }, ui_)
{
    // QApplication took the locale of the environment; the core writes and reads
    // numbers with '.' through the C library.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName("Zedaruz");
    // Qt's own dialogs and buttons in Portuguese whatever the desktop's language;
    // the default QLocale stays, and with it the numbers' decimal point.
    qt_translations_ = std::make_unique<QTranslator>();
    // If the translation fails to load, Qt's texts stay as they are and nothing else changes.
    if (qt_translations_->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt_translations_.get());

    // Created first: the prompts and OrdemMinima take it as their parent.
    Form1 = std::make_unique<TMainForm>();
    AboutBox = std::make_unique<TAboutBox>();
    Especificacoes = std::make_unique<TSpecForm>(spec_window_, *this);
    // The prompts belong to the main window: window managers give such dialogs
    // no minimise button and keep them in front of it.
    InteiroRequerido = std::make_unique<TNumberPrompt>(false, Form1.get());
    Parametros = std::make_unique<TParamsForm>(params_window_, st_, ui_, *this);
    Pergunta = std::make_unique<TQuestionDialog>(Form1.get());
    RealRequerido = std::make_unique<TNumberPrompt>(true, Form1.get());
    Grafico = std::make_unique<TGraphForm>(st_, graphs_, ui_, *this);
    // Built after Grafico, which it takes by reference.
    ParametrosGraficos = std::make_unique<TGraphParamsForm>(st_, *Grafico);
    Instrucoes = std::make_unique<TInstructionsForm>();
    PolosZeros = std::make_unique<TPoleZeroForm>(st_, graphs_, ui_, *this);
    // A first placement on the primary screen with no frame size; Instrues1Click places it again
    // with the main window's frame.
    Instrucoes->place_on(QGuiApplication::primaryScreen(), QSize());
    OrdemMinima = std::make_unique<TOrderForm>(order_window_, *this, Form1.get());
    connect(Especificacoes.get(), &TSpecForm::order_requested, this, &TWindowController::OrdemminimaClick);
    // The order follows TDialogs: main form, question, integer prompt, real prompt.
    ui_.use({Form1.get(), Pergunta.get(), InteiroRequerido.get(), RealRequerido.get()});
    ui_.number_answered = [this] { Parametros->show_params(st_.params); };

    Form1->Memo1->append_line("Geração de Tabelas de Filtros Eletricamente Simétricos ou Antimétricos");
    Form1->Memo1->append_line("Ondrel: desenvolvido pela equipe do projeto Ondrel");
    Form1->Memo1->append_line(QString());
    // Flushed so that the opening lines show before any command runs.
    Form1->Memo1->flush();

    connect(Form1.get(), &TMainForm::activated, this, &TWindowController::FormActivate);
    connect(Form1.get(), &TMainForm::close_requested, this, &TWindowController::FormCloseRequested);
    connect(Form1.get(), &TMainForm::stop_requested, this, &TWindowController::request_stop);
    // Cast to the common base so that the initializer list has a single type.
    for (TPromptDialog* prompt : {static_cast<TPromptDialog*>(InteiroRequerido.get()),
                                  static_cast<TPromptDialog*>(Pergunta.get()),
                                  static_cast<TPromptDialog*>(RealRequerido.get())})
        prompt->place = [this](QWidget& dialog) { place_prompt(dialog); };
    connect_menu();
    refresh_menu();
}

TWindowController::~TWindowController() = default;

std::vector<QWidget*> TWindowController::windows() const
{
    return {Form1.get(),     AboutBox.get(), Especificacoes.get(), InteiroRequerido.get(),
            Parametros.get(), Pergunta.get(), RealRequerido.get(),  Grafico.get(),
            ParametrosGraficos.get(), Instrucoes.get(), PolosZeros.get()};
}

void TWindowController::start()
{
    Form1->show();
    // Centred with its frame, which is known once the window is shown.
    if (const QScreen* screen = Form1->screen()) {
        QRect frame = Form1->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        Form1->move(frame.topLeft());
    }
    Form1->raise();
    Form1->activateWindow();
}

void TWindowController::connect_menu()
{
    for (const TMenuEntry& entry : main_menu_entries()) {
        // The handler is copied into the lambda, so the connection does not depend on the entry.
        const auto handler = entry.handler;
        connect(&Form1->action(entry.name), &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
}

void TWindowController::refresh_menu()
{
    for (const TMenuEntry& entry : main_menu_entries())
        Form1->action(entry.name)
            .setEnabled(menu_rule_holds(entry.rule, st_.menu) && (!command_.computing || entry.while_computing));
}

void TWindowController::Especificar11Click()
{
    // Placed beside the main window only at its first opening; later openings keep the position it
    // was left at.
    if (!Especificacoes->isVisible() && !spec_window_placed_) {
        place_beside_main(Especificacoes.get());
        spec_window_placed_ = true;
    }
    show_window(Especificacoes.get());
}

void TWindowController::OrdemminimaClick()
{
    // A modal dialog opened during a command or a computation, or after the end, is refused.
    if (command_.running || ended_ || command_.computing)
        return;
    OrdemMinima->exec();
}

void TWindowController::Ler1Click()
{
    run_command([this] {
        // The read table is shown only when the read succeeded.
        if (::Ler1Click(st_, ui_))
            spec_window_.show_read_table();
    });
}

void TWindowController::Salvar1Click()
{
    run_command([this] { ::Salvar1Click(st_, ui_); });
}

void TWindowController::Calcular1Click()
{
    // It goes through run_computation, which clears the stop flag and sets the computing state, so
    // that Parar and user input work while it runs.
    run_computation([this] { ::Calcular1Click(st_, ui_); });
}

void TWindowController::Recalcular1Click()
{
    run_computation([this] { ::Recalcular1Click(st_, ui_); });
}

void TWindowController::Listarsalvar1Click()
{
    run_command([this] { ::Listarsalvar1Click(st_, ui_); });
}

// The open graph windows plot again with the new transform and its ranges.
void TWindowController::Transformar1Click()
{
    run_command([this] {
        ::Transformar1Click(st_, graphs_, transform_, ui_);
        Grafico->plot_again();
        PolosZeros->plot_again();
    });
}

void TWindowController::Exportar1Click()
{
    run_command([this] { ::Exportar1Click(st_, ui_, transform_); });
}

// A Monte Carlo of a million samples takes seconds: "Parar" stops it.
void TWindowController::PecasReais1Click()
{
    run_computation([this] { ::PecasReais1Click(st_, ui_, transform_); });
}

void TWindowController::Salvar2Click()
{
    run_command([this] { ::Salvar2Click(st_, ui_); });
}

void TWindowController::Grafico1Click()
{
    // Plotting also runs as a command, so it is refused while another command runs.
    run_command([this] { plot_in(Grafico.get(), ::Grafico1Click); });
}

void TWindowController::Grafico2Click()
{
    run_command([this] { plot_in(Grafico.get(), ::Grafico2Click); });
}

void TWindowController::Grafico3Click()
{
    run_command([this] { plot_in(Grafico.get(), ::Grafico3Click); });
}

void TWindowController::Grafico4Click()
{
    run_command([this] { plot_in(Grafico.get(), ::Grafico4Click); });
}

void TWindowController::Grafico5Click()
{
    run_command([this] { plot_in(PolosZeros.get(), ::Grafico5Click); });
}

void TWindowController::Parmetrosparagrficos1Click()
{
    // Refilled from the parameters at every opening.
    ParametrosGraficos->params_to_widgets();
    show_window(ParametrosGraficos.get());
}

void TWindowController::Parmetrosdoprograma1Click()
{
    Parametros->show_params(st_.params);
    show_window(Parametros.get());
}

void TWindowController::Instrues1Click()
{
    // Placed before it is shown, for a window manager may add its frame only
    // later: the main window's frame stands in for it.
    if (!Instrucoes->isVisible())
        Instrucoes->place_on(Form1->screen(), Form1->frameGeometry().size() - Form1->size());
    show_window(Instrucoes.get());
}

void TWindowController::Sobre1Click()
{
    show_window(AboutBox.get());
}

void TWindowController::place_beside_main(QWidget* window)
{
    const QScreen* screen = Form1->screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QRect main = Form1->frameGeometry();
    const int width = window->width();
    // The right side is tried first, then the left; when neither fits, the window is not moved.
    // For example, with an area ending at 1919, main.right() at 1200 and a width of 600: 1800 <
    // 1919, so x = 1201.
    if (main.right() + width < area.right())
        window->move(main.right() + 1, main.top());
    else if (main.left() - width > area.left())
        window->move(main.left() - width, main.top());
}

void TWindowController::place_prompt(QWidget& prompt)
{
    const QScreen* screen = Form1->screen();
    if (screen == nullptr)
        return;
    // Its frame is not known before its first showing: the main window's stands in.
    const QSize frame = prompt.size() + (Form1->frameGeometry().size() - Form1->size());
    // The viewport's local rectangle is moved by its global origin into screen coordinates.
    const QRect log = Form1->Memo1->viewport()->rect().translated(Form1->Memo1->viewport()->mapToGlobal(QPoint(0, 0)));
    // The prompt sits next to the log's last three lines on screen.
    prompt.move(prompt_position(screen->availableGeometry(), log, Form1->Memo1->last_lines_on_screen(3), frame));
}

void TWindowController::show_window(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void TWindowController::plot_in(TPlotForm* window, void (*command)(TGraphContext&, TCanvas&))
{
    // A table that is not computed is not plotted, and nothing is shown.
    if (window->plot_command(command))
        show_window(window);
}

void TWindowController::run_command(const std::function<void()>& command)
{
    if (command_.running || ended_)
        return;
    // True means the command threw TEndProgram, so the program quits. Any end recorded meanwhile
    // is carried out next.
    if (run(command))
        pending_end_ = TPendingEnd::quit;
    end_as_pending();
}

void TWindowController::run_computation(const std::function<void()>& command)
{
    if (command_.running || ended_)
        return;
    command_.stop_requested = false;
    // Taken before set_computing(true), which marks the graphs out of date.
    const bool graphs_were_current = !graphs_.out_of_date;
    const std::uint64_t revision = st_.table.revision;
    set_computing(true);
    const bool end = run(command);
    set_computing(false);
    // Nothing computed after all (a cancelled prompt): the plots are as current as before.
    if (graphs_were_current && st_.table.revision == revision && st_.table.computed)
        graphs_current_again();
    if (end)
        pending_end_ = TPendingEnd::quit;
    end_as_pending();
}

bool TWindowController::run(const std::function<void()>& command)
{
    command_.running = true;
    const std::uint64_t revision = st_.table.revision;
    // The typed values reach the logic before the command reads them.
    Especificacoes->widgets_to_logic();
    ui_.command_started();
    bool end = false;
    try {
        command();
    } catch (const TEndProgram&) {
        // The end is reported to the caller rather than shown as an error.
        end = true;
    } catch (const std::exception& e) {
        // File errors (TIoError) and anything else a command could not handle:
        // the command stops, the program goes on.
        ui_.show_error(e.what());
    }
    Form1->Memo1->flush();
    // Another file, a new verification, a changed specification or extreme:
    // what the graph windows draw no longer belongs to the table.
    if (!st_.table.computed || st_.table.revision != revision)
        graphs_out_of_date();
    // The widgets, parameters and menu are refreshed even when the command failed.
    Especificacoes->logic_to_widgets();
    Parametros->show_params(st_.params);
    refresh_menu();
    command_.running = false;
    return end;
}

void TWindowController::end_as_pending()
{
    const TPendingEnd pending = pending_end_;
    // Cleared before acting, since the run_command for fim calls end_as_pending again; otherwise
    // fim would repeat without end.
    pending_end_ = TPendingEnd::none;
    if (pending == TPendingEnd::quit)
        quit_program();
    else if (pending == TPendingEnd::fim)
        run_command([this] { end_with_configuration(); });
}

void TWindowController::set_computing(bool computing)
{
    command_.computing = computing;
    refresh_menu();
    Especificacoes->set_computing(computing);
    Parametros->set_computing(computing);
    Form1->set_computing(computing);
    if (computing)
        graphs_out_of_date();
}

void TWindowController::request_stop()
{
    // Outside a computation, a stop request is ignored.
    if (!command_.computing)
        return;
    command_.stop_requested = true;
    // Once is enough: the computation stops at its next safe point.
    Form1->set_computing(false);
    Form1->show_progress(QStringLiteral("Parando..."));
}

void TWindowController::graphs_out_of_date()
{
    Grafico->show_out_of_date();
    PolosZeros->show_out_of_date();
}

void TWindowController::graphs_current_again()
{
    graphs_.out_of_date = false;
    // Both paint boxes repaint with the flag cleared.
    Grafico->PaintBox1->update();
    PolosZeros->PaintBox1->update();
}

void TWindowController::FormActivate()
{
    // The configuration is read only at the first activation.
    if (activated_once_)
        return;
    activated_once_ = true;
    run_command([this] {
        AboutBox->Version->setText(QStringLiteral("Versão ") + QString::fromUtf8(program_version()));
        ui_.log_line("Lendo configuração...");
        std::optional<std::string> error;
        try {
            read_config(st_.params, ui_);
        } catch (const TIoError& e) {
            // The error is kept and shown only after the parameters and the empty table are set.
            error = e.what();  // start-up finishes first
        }
        Parametros->show_params(st_.params);
        st_.table = TFilterTable{};
        if (error)
            ui_.show_error(*error);
    });
}

void TWindowController::Fim1Click()
{
    // During a computation no command can start, so the end waits: stop is requested and fim is
    // carried out when run_computation returns.
    if (command_.computing) {
        if (ask_ending("Parar o cálculo e terminar?")) {
            request_stop();
            pending_end_ = TPendingEnd::fim;
        }
        return;
    }
    run_command([this] {
        if (ask_ending("Terminar?"))
            end_with_configuration();
    });
}

void TWindowController::end_with_configuration()
{
    // The configuration is written only when salvarcfg is set.
    if (st_.params.salvarcfg)
        write_config(st_.params);
    ui_.end_program();
}

bool TWindowController::ask_ending(const std::string& question)
{
    Form1->Memo1->flush();
    return Pergunta->ask(question, false);
}

void TWindowController::FormCloseRequested()
{
    // While computing, the user is asked first, and a "no" leaves everything running. During
    // another command, the quit waits for it to return. When idle, the program quits at once.
    if (command_.computing) {
        if (ask_ending("Parar o cálculo e terminar?")) {
            request_stop();
            pending_end_ = TPendingEnd::quit;
        }
    } else if (command_.running) {
        pending_end_ = TPendingEnd::quit;
    } else {
        quit_program();
    }
}

void TWindowController::quit_program()
{
    // ended_ makes a second quit do nothing and makes run_command refuse from now on.
    if (ended_)
        return;
    ended_ = true;
    // Each window is hidden before program_ended is emitted.
    for (QWidget* window : windows())
        window->hide();
    emit program_ended();
}
