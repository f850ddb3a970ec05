#pragma once
// The graph window "Ondrel" (response curves), the pole-zero window "Pólos e
// Zeros" and the graph parameters window "Parâmetros para gráficos".
//
// A plot window keeps an image of its paint box: every repaint draws the plot
// again into it from the table and the plot state, and the mouse's rubber band
// is xor-ed into it, so that drawing the band twice erases it exactly. The two
// plot windows share one TGraphState, owned beside them by the application.

#include <QImage>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "graphs/graph_state.h"
#include "graphs/interaction.h"
#include "numeric/extended.h"
#include "model/params.h"

class QCheckBox;
class QPushButton;
class QStatusBar;
class QWheelEvent;
class TCanvas;
class TCommandRunner;
class TNEdit;
class TPaintBox;
struct TState;
class TUserInterface;

class TPlotForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int status_bar_height = 19;

    TPlotForm(const char* name, const char* caption, TState& st, TGraphState& graphs, TUserInterface& ui,
              TCommandRunner& runner);

    // A graph command of the main menu, drawn in this window: true when it
    // plotted (the table is computed), and the window is then to be shown.
    bool plot_command(void (*command)(TGraphContext&, TCanvas&));
    // The last graph command again, when the window is open: its ranges follow
    // a change of the graph state, such as a new transform.
    void plot_again();

    // The table has changed or is being computed: the plot windows show that
    // they are out of date, instead of curves that no longer belong to it,
    // until a graph command draws them again. The flag is shared: this marks
    // both windows, and repaints this one.
    void show_out_of_date();

    TGraphState& graphs() { return graphs_; }


    // The size the paint box has, or will have once the window is shown.
    QSize paint_box_size() const;
    // The paint box's image, at the paint box's size (cleared when that changed).
    QImage& paint_box_image();
    // A canvas is drawing on the image: the log's repaints during a command can
    // come in the middle of a plot, and must not start another one.
    void canvas_opened() { ++open_canvases_; }
    void canvas_closed() { --open_canvases_; }

    QWidget* PaintBox1;
    QStatusBar* StatusBar1;

protected:
    // The plot with the window's current ranges (the repaint), and what the keys,
    // the zoom and the readout do in this window.
    virtual void plot(TGraphContext& c, TCanvas& canvas) = 0;
    virtual TKeyAction key_action(char key) = 0;
    virtual void zoom() = 0;
    virtual std::string readout(int x, int y) const = 0;
    // The key "S": only the graph window saves curves.
    virtual void save_curve() {}
    // The key "I": the plot as shown, into the file the user chooses.
    void save_image();

    // Draws the plot into the image now; its errors go to the caller.
    void draw_plot();
    // Shows the window and brings it to the front.
    void show_in_front();

    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    TGraphContext context();
    bool is_out_of_date() const;

    TState& st_;
    TGraphState& graphs_;
    TUserInterface& ui_;
    TCommandRunner& runner_;

private:
    friend class TPaintBox;
    void PaintBox1Paint(QPainter& painter);
    void PaintBox1MouseDown(QMouseEvent* event);
    void PaintBox1MouseMove(QMouseEvent* event);
    void PaintBox1MouseUp(QMouseEvent* event);
    void PaintBox1MouseWheel(QWheelEvent* event);
    void FormKeyDown(QKeyEvent* event);

    QImage image_;
    int open_canvases_ = 0;
    void (*last_command_)(TGraphContext&, TCanvas&) = nullptr;
};

// The response curves; its caption is set by each plot.
class TGraphForm : public TPlotForm {
    Q_OBJECT
public:
    TGraphForm(TState& st, TGraphState& graphs, TUserInterface& ui, TCommandRunner& runner);

protected:
    void plot(TGraphContext& c, TCanvas& canvas) override;
    TKeyAction key_action(char key) override;
    void zoom() override;
    std::string readout(int x, int y) const override;
    void save_curve() override;
};

class TPoleZeroForm : public TPlotForm {
    Q_OBJECT
public:
    TPoleZeroForm(TState& st, TGraphState& graphs, TUserInterface& ui, TCommandRunner& runner);

protected:
    void plot(TGraphContext& c, TCanvas& canvas) override;
    TKeyAction key_action(char key) override;
    void zoom() override;
    std::string readout(int x, int y) const override;
};

// The ranges from which every plot command starts. "Aplicar" hides the graph
// window and the parameters window; nothing is redrawn.
class TGraphParamsForm : public QWidget {
    Q_OBJECT
public:
    TGraphParamsForm(TState& st, QWidget& graph_window);

    void params_to_widgets();
    void widgets_to_params();

    QCheckBox* CBlog;     // "Escala logarítmica"
    QPushButton* Button1;  // "Aplicar"

private:
    void Button1Click();

    std::vector<std::pair<TNEdit*, extended TParams::*>> fields_;
    TState& st_;
    QWidget& graph_window_;
};
