#pragma once
// The windowed program: the state of the run, the eleven windows and the one
// user interface through which every command talks to the person.
//
// Everything runs on the one interface thread. A computation keeps the event loop
// running at its safe points (each log line, each exchange cycle, between
// filters): the windows repaint, the status line shows the filter in work, and
// "Parar" stops it at the next safe point. Meanwhile the commands that would
// change the table, the parameters or the files are disabled.

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QElapsedTimer>

#include "graphs/graph_state.h"
#include "transforms/transform_listing.h"
#include "order/order_window.h"
#include "model/state.h"
#include "model/user_interface.h"
#include "specs/config.h"
#include "specs/spec_window.h"
#include "ui/command_runner.h"

class QTranslator;
class QWidget;
class TAboutBox;
class TCanvas;
class TGraphForm;
class TGraphParamsForm;
class TInstructionsForm;
class TMainForm;
class TNumberPrompt;
class TOrderForm;
class TParamsForm;
class TPlotForm;
class TPoleZeroForm;
class TQuestionDialog;
class TSpecForm;

class TOndrelApp : public QObject, public TUserInterface, public TCommandRunner {
    Q_OBJECT
public:
    // Creates every window, none shown. The configuration is read from the
    // working folder at the first activation of the main window.
    TOndrelApp();
    ~TOndrelApp() override;

    // Shows the main window, centred on the screen.
    void start();

    TState& state() { return st_; }
    TGraphState& graph_state() { return graphs_; }
    TSpecWindow& spec_logic() { return spec_window_; }
    // The eleven windows in the order of their creation.
    std::vector<QWidget*> windows() const;

    TMainForm* main_form() const { return Form1.get(); }
    TAboutBox* about_box() const { return AboutBox.get(); }
    TSpecForm* spec_form() const { return Especificacoes.get(); }
    TNumberPrompt* int_prompt() const { return InteiroRequerido.get(); }
    TParamsForm* params_form() const { return Parametros.get(); }
    TQuestionDialog* question() const { return Pergunta.get(); }
    TNumberPrompt* real_prompt() const { return RealRequerido.get(); }
    TGraphForm* graph_form() const { return Grafico.get(); }
    TGraphParamsForm* graph_params_form() const { return ParametrosGraficos.get(); }
    TInstructionsForm* instructions() const { return Instrucoes.get(); }
    TPoleZeroForm* pole_zero_form() const { return PolosZeros.get(); }
    TOrderForm* order_form() const { return OrdemMinima.get(); }

    void run_command(const std::function<void()>& command) override;
    // A command that computes the table or a filter (see above).
    void run_computation(const std::function<void()>& command);
    bool computing() const { return computing_; }
    // How often, at most, the event loop runs during a command (tests: every safe point).
    void set_events_interval(qint64 milliseconds) { events_interval_ms_ = milliseconds; }

    // The handlers of the main menu's entries (main_menu.h).
    void Especificar11Click();
    void Ler1Click();
    void Salvar1Click();
    void Calcular1Click();
    void Recalcular1Click();
    void Listarsalvar1Click();
    void Transformar1Click();
    void Exportar1Click();
    void PecasReais1Click();
    void Salvar2Click();
    void Grafico1Click();
    void Grafico2Click();
    void Grafico3Click();
    void Grafico4Click();
    void Grafico5Click();
    void Parmetrosparagrficos1Click();
    void Parmetrosdoprograma1Click();
    void Instrues1Click();
    void Fim1Click();
    void Sobre1Click();
    // "Ordem mínima para uma máscara…" of the specification window: the modal dialog.
    void OrdemminimaClick();

    // TUserInterface
    bool ask_yes_no(const std::string& question) override;
    void ask_int(const std::string& prompt, std::int32_t& value) override;
    void ask_real(const std::string& prompt, extended& value) override;
    void ask_int_in_range(const std::string& prompt, std::int32_t& value, std::int32_t min,
                          std::int32_t max) override;
    bool ask_int_or_cancel(const std::string& prompt, std::int32_t& value, std::int32_t min,
                           std::int32_t max) override;
    std::optional<std::string> choose_open_file() override;
    std::optional<std::string> choose_save_file(TSaveFilter filter) override;
    void show_error(const std::string& message) override;
    bool keep_alive() override;
    void show_progress(const std::string& text) override;

signals:
    // The program has ended: every window is hidden. main() quits the event loop.
    void program_ended();

protected:
    void write_log_line(const std::string& text) override;

private:
    // How the program ends once the running command is over.
    enum class TPendingEnd { none, quit, fim };

    void FormActivate();
    void FormCloseRequested();
    void show_window(QWidget* window);
    // A graph command: plots in the window, which it shows in front.
    void plot_in(TPlotForm* window, void (*command)(TGraphContext&, TCanvas&));
    // At the first showing, beside the main window when the screen has room.
    void place_beside_main(QWidget* window);
    // A question or prompt beside the log's last lines (prompt_position).
    void place_prompt(QWidget& prompt);
    void connect_menu();
    void refresh_menu();

    // Runs a command to completion at the command boundary; true when it ended the program.
    bool run(const std::function<void()>& command);
    void end_as_pending();
    // Saves the configuration when asked to, and ends.
    void end_with_configuration();
    void quit_program();

    void set_computing(bool computing);
    void request_stop();
    // Repaints and takes input, at most every few milliseconds: user input only
    // while a computation runs, so that no other command meets a changed window.
    void keep_events_flowing();
    // Open graph windows would draw a table in the middle of its computation:
    // they say that they are out of date instead.
    void graphs_out_of_date();
    void graphs_current_again();
    // "Terminar?" and the like: Enter answers "Não".
    bool ask_ending(const std::string& question);

    std::unique_ptr<QTranslator> qt_translations_;  // Qt's own dialogs in Portuguese

    TState st_;
    TSpecWindow spec_window_;
    TParamsWindow params_window_;
    TGraphState graphs_;  // shared by the graph window and the pole-zero window
    // The transform chosen by "Transformar": the graphs draw it, the export writes it.
    std::optional<TTransformRequest> transform_;
    TOrderWindow order_window_;

    // Created in this order, the main window first.
    std::unique_ptr<TMainForm> Form1;
    std::unique_ptr<TAboutBox> AboutBox;
    std::unique_ptr<TSpecForm> Especificacoes;
    std::unique_ptr<TNumberPrompt> InteiroRequerido;
    std::unique_ptr<TParamsForm> Parametros;
    std::unique_ptr<TQuestionDialog> Pergunta;
    std::unique_ptr<TNumberPrompt> RealRequerido;
    std::unique_ptr<TGraphForm> Grafico;
    std::unique_ptr<TGraphParamsForm> ParametrosGraficos;
    std::unique_ptr<TInstructionsForm> Instrucoes;
    std::unique_ptr<TPoleZeroForm> PolosZeros;
    // Beside the eleven: the dialog of the specification window's command.
    std::unique_ptr<TOrderForm> OrdemMinima;

    bool activated_once_ = false;
    bool running_ = false;    // a command is running
    bool computing_ = false;  // that command computes the table or a filter
    bool stop_requested_ = false;
    TPendingEnd pending_end_ = TPendingEnd::none;
    bool ended_ = false;
    bool spec_window_placed_ = false;
    QElapsedTimer since_events_;  // since the event loop last ran during a command
    // Often enough for the eye and the hand, rarely enough to cost nothing next to
    // the computation.
    qint64 events_interval_ms_ = 30;
};
