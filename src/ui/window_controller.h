#pragma once
// The window controller: the state of the run, the eleven windows, the menu's
// commands run at the command boundary, and the one user interface through
// which every command talks to the person (ui/qt_user_interface.h).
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

#include "graphs/graph_state.h"
#include "transforms/transform_listing.h"
#include "order/order_window.h"
#include "model/state.h"
#include "model/user_interface.h"
#include "specs/config.h"
#include "specs/spec_window.h"
#include "ui/command_runner.h"
#include "ui/qt_user_interface.h"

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

class TWindowController : public QObject, public TCommandRunner {
    Q_OBJECT
public:
    // Creates every window, none shown. The configuration is read from the
    // working folder at the first activation of the main window.
    TWindowController();
    ~TWindowController() override;

    // Shows the main window, centred on the screen.
    void start();

    TState& state() { return st_; }
    TQtUserInterface& ui() { return ui_; }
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
    bool computing() const { return command_.computing; }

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

signals:
    // The program has ended: every window is hidden. main() quits the event loop.
    void program_ended();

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
    // Open graph windows would draw a table in the middle of its computation:
    // they say that they are out of date instead.
    void graphs_out_of_date();
    void graphs_current_again();
    // "Terminar?" and the like: Enter answers "Não".
    bool ask_ending(const std::string& question);

    std::unique_ptr<QTranslator> qt_translations_;  // Qt's own dialogs in Portuguese

    TCommandState command_;
    TQtUserInterface ui_{command_};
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
    TPendingEnd pending_end_ = TPendingEnd::none;
    bool ended_ = false;
    bool spec_window_placed_ = false;
};
