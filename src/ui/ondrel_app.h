#pragma once
// The windowed program: the state of the run, the eleven windows and the one
// user interface through which every command talks to the person.

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphs/graph_state.h"
#include "model/state.h"
#include "model/user_interface.h"
#include "specs/config.h"
#include "specs/spec_window.h"
#include "ui/command_runner.h"

class QWidget;
class TAboutBox;
class TCanvas;
class TGraphForm;
class TGraphParamsForm;
class TInstructionsForm;
class TMainForm;
class TNumberPrompt;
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

    void run_command(const std::function<void()>& command) override;

    // The handlers of the main menu's entries (main_menu.h).
    void Especificar11Click();
    void Ler1Click();
    void Salvar1Click();
    void Calcular1Click();
    void Recalcular1Click();
    void Listarsalvar1Click();
    void Exportar1Click();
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

    // TUserInterface
    bool ask_yes_no(const std::string& question) override;
    void ask_int(const std::string& prompt, std::int32_t& value) override;
    void ask_real(const std::string& prompt, extended& value) override;
    std::optional<std::string> choose_open_file() override;
    std::optional<std::string> choose_save_file(TSaveFilter filter) override;
    void show_error(const std::string& message) override;

signals:
    // The program has ended: every window is hidden. main() quits the event loop.
    void program_ended();

protected:
    void write_log_line(const std::string& text) override;

private:
    void FormActivate();
    void FormCloseRequested();
    void show_window(QWidget* window);
    // A graph command: plots in the window, which it shows in front.
    void plot_in(TPlotForm* window, void (*command)(TGraphContext&, TCanvas&));
    // At the first showing, beside the main window when the screen has room.
    void place_beside_main(QWidget* window);
    void connect_menu();
    void refresh_menu();
    void quit_program();

    TState st_;
    TSpecWindow spec_window_;
    TParamsWindow params_window_;
    TGraphState graphs_;  // shared by the graph window and the pole-zero window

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

    bool activated_once_ = false;
    bool running_ = false;      // a command is running
    bool end_pending_ = false;  // the main window was closed during a command
    bool ended_ = false;
    bool spec_window_placed_ = false;
};
