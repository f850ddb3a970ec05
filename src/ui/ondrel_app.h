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

    TState& state() { return st; }
    TGraphState& graph_state() { return graphs; }
    TSpecWindow& spec_logic() { return spec_window; }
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
    void Fim1Click();
    void FormCloseRequested();
    void show_window(QWidget* window);
    // A graph command: plots in the window, which it shows in front.
    void plot_in(TPlotForm* window, void (*command)(TGraphContext&, TCanvas&));
    // At the first showing, beside the main window when the screen has room.
    void place_beside_main(QWidget* window);
    void refresh_menu();
    void quit_program();
    void connect_menu();
    void connect_command(const char* name, const std::function<void()>& body);

    TState st;
    TSpecWindow spec_window;
    TParamsWindow params_window;
    TGraphState graphs;  // shared by the graph window and the pole-zero window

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

    bool activated_once = false;
    bool running = false;      // a command is running
    bool end_pending = false;  // the main window was closed during a command
    bool ended = false;
    bool spec_window_placed = false;
};
