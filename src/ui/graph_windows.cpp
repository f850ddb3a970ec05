/*
 * Implements the two plot windows and the graph parameters window. TPlotForm holds what both plot
 * windows share. Its paint box forwards paint, mouse and wheel events to it. A repaint draws the
 * plot again into the form's image, except during a rubber-band drag or while a canvas is open on
 * it. Keys, the mouse and the wheel change the shared TGraphState and then ask for a repaint.
 * TGraphForm and TPoleZeroForm supply the plot, the key table, the zoom and the readout.
 * TGraphParamsForm copies TParams members to number fields through member pointers, and copies
 * them back on Aplicar.
 */
#include "ui/graph_windows.h"

#include <QBuffer>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QWheelEvent>
#include <exception>

#include "exports/export_file.h"
#include "graphs/plot_frame.h"
#include "graphs/pole_zero.h"
#include "graphs/response.h"
#include "graphs/svg_canvas.h"
#include "model/state.h"
#include "model/user_interface.h"
#include "ui/command_runner.h"
#include "ui/nedit.h"
#include "ui/qt_canvas.h"

// The paint box hands its events to its window.
class TPaintBox : public QWidget {
public:
    explicit TPaintBox(TPlotForm& form) : QWidget(&form), form_(form)
    {
        setObjectName("PaintBox1");
        setMouseTracking(true);  // the readout follows the mouse without a button
        // No background is erased before painting: each paint event covers the whole box, with the
        // image or with black.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        form_.PaintBox1Paint(painter);
    }
    void mousePressEvent(QMouseEvent* event) override { form_.PaintBox1MouseDown(event); }
    void mouseMoveEvent(QMouseEvent* event) override { form_.PaintBox1MouseMove(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { form_.PaintBox1MouseUp(event); }
    void wheelEvent(QWheelEvent* event) override { form_.PaintBox1MouseWheel(event); }

private:
    TPlotForm& form_;
};

namespace {

// Rows the legend moves for a notch of the mouse wheel and for PgUp or PgDn.
constexpr int legend_rows_per_notch = 3;
constexpr int legend_rows_per_page = 10;

}  // namespace

TPlotForm::TPlotForm(const char* name, const char* caption, TState& st, TGraphState& graphs, TUserInterface& ui,
                     TCommandRunner& runner)
    : st_(st), graphs_(graphs), ui_(ui), runner_(runner)
{
    setObjectName(name);
    setWindowTitle(caption);
    setFocusPolicy(Qt::StrongFocus);
    // The paint box and status bar get their geometry in resizeEvent, not from a layout.
    PaintBox1 = new TPaintBox(*this);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    // With the status bar's 19 pixels this leaves a 696x461 paint box.
    resize(696, 480);
}

QSize TPlotForm::paint_box_size() const
{
    // The status bar takes the bottom status_bar_height pixels; a window shorter than that gives
    // an empty box rather than a negative height.
    return QSize(width(), std::max(height() - status_bar_height, 0));
}

QImage& TPlotForm::paint_box_image()
{
    const QSize size = paint_box_size();
    // The image is reallocated only when the size changed, so a rubber band xor-ed into it
    // survives repaints at the same size; an empty size gives a null image, which is left
    // unfilled.
    if (image_.size() != size) {
        image_ = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
        if (!image_.isNull())
            image_.fill(Qt::black);
    }
    return image_;
}

void TPlotForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize box = paint_box_size();
    PaintBox1->setGeometry(0, 0, box.width(), box.height());
    // The status bar gets whatever lies below the box, normally status_bar_height pixels.
    StatusBar1->setGeometry(0, box.height(), width(), height() - box.height());
}

TGraphContext TPlotForm::context()
{
    return {st_.table, st_.params, graphs_, ui_};
}

bool TPlotForm::is_out_of_date() const
{
    // Either the shared flag set by show_out_of_date or a table that is not computed marks the
    // plot out of date.
    return graphs_.out_of_date || !st_.table.computed;
}

void TPlotForm::draw_plot()
{
    TQtCanvas canvas(*this);
    TGraphContext c = context();
    plot(c, canvas);
}

bool TPlotForm::plot_command(void (*command)(TGraphContext&, TCanvas&))
{
    StatusBar1->clearMessage();  // the readout of another plot means nothing here
    // The command is kept for plot_again even when it draws nothing.
    last_command_ = command;
    bool shown = false;
    {
        TQtCanvas canvas(*this);
        TGraphContext c = context();
        command(c, canvas);
        shown = canvas.window_shown();
    }
    // The canvas has been destroyed at the end of the block above, before the paint box is asked
    // to repaint.
    if (shown)
        PaintBox1->update();
    return shown;
}

void TPlotForm::plot_again()
{
    // Hidden windows, and windows that have run no command yet, are left alone.
    if (last_command_ && isVisible())
        plot_command(last_command_);
}

void TPlotForm::show_out_of_date()
{
    // graphs_ is shared by both plot windows, so both read this flag; only this one is repainted
    // now.
    graphs_.out_of_date = true;
    StatusBar1->clearMessage();
    PaintBox1->update();
}

void TPlotForm::show_in_front()
{
    show();
    raise();
    activateWindow();
}

void TPlotForm::PaintBox1Paint(QPainter& painter)
{
    // Every repaint draws the plot again from the table, except under a rubber
    // band, which lives in the image until it is erased, and inside a plot.
    if (!graphs_.dragging && open_canvases_ == 0) {
        // draw_plot runs inside the paint event, so its exceptions must not leave it.
        try {
            draw_plot();
        } catch (const std::exception& e) {
            // A curve file that could not be written: the message box comes once
            // the painting is over.
            const std::string message = e.what();
            // The message is copied into the lambda because the exception no longer exists when
            // the queued call runs.
            QMetaObject::invokeMethod(
                this, [this, message] { ui_.show_error(message); }, Qt::QueuedConnection);
        }
    }
    // The image does not match the box when it is null for an empty box, or when a resize during a
    // drag skipped the redraw.
    if (image_.size() != PaintBox1->size())
        painter.fillRect(PaintBox1->rect(), Qt::black);
    painter.drawImage(0, 0, image_);
}

void TPlotForm::keyPressEvent(QKeyEvent* event)
{
    FormKeyDown(event);
}

void TPlotForm::FormKeyDown(QKeyEvent* event)
{
    // Every key may change the ranges: the readout of the old ones goes.
    StatusBar1->clearMessage();
    char key = 0;
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Page keys scroll by ten rows and return without going through key_action; st_.table.nfil
        // is passed to scroll_legend with the step.
        scroll_legend(graphs_, event->key() == Qt::Key_PageUp ? -legend_rows_per_page : legend_rows_per_page,
                      st_.table.nfil);
        PaintBox1->update();
        return;
    // Arrows become the letters that the graph keys also accept, so key_action sees one code for
    // both.
    case Qt::Key_Left: key = '<'; break;
    case Qt::Key_Right: key = '>'; break;
    case Qt::Key_Up: key = 'U'; break;
    case Qt::Key_Down: key = 'D'; break;
    default: {
        const QString text = event->text();
        // Only a single ASCII character is passed on; any other key leaves key at 0.
        if (text.size() == 1 && text[0].unicode() < 128)
            key = static_cast<char>(text[0].unicode());
    }
    }
    switch (key_action(key)) {
    case TKeyAction::redraw: break;
    case TKeyAction::resize_640x400:
        // The window keeps its extra size beyond the paint box, so the box becomes 640x400: at
        // 696x480 with a 696x461 box, the window becomes 640x419.
        resize(width() - PaintBox1->width() + 640, height() - PaintBox1->height() + 400);
        break;
    case TKeyAction::save_curve: save_curve(); break;
    case TKeyAction::save_image: save_image(); break;
    }
    // Every key that reaches this point repaints, including keys with no action.
    PaintBox1->update();
}

void TPlotForm::save_image()
{
    // A plot that no longer belongs to the table is not saved.
    if (is_out_of_date())
        return;
    // Inside run_command, per TCommandRunner, the windows' fields are taken first and an exception
    // is shown as an error instead of leaving this method.
    runner_.run_command([this] {
        const auto path = ui_.choose_save_file(TSaveFilter::svg);
        if (!path)
            return;
        std::string bytes;
        // The extension picks the format, ignoring case: "plot.PNG" gives PNG, and every other
        // name gives SVG.
        if (QString::fromStdString(*path).endsWith(".png", Qt::CaseInsensitive)) {
            // The image is drawn again from the table first, so the PNG holds the current plot.
            draw_plot();
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            paint_box_image().save(&buffer, "PNG");
            bytes = png.toStdString();
        } else {
            // The SVG has the paint box's size in pixels.
            TSvgCanvas canvas(PaintBox1->width(), PaintBox1->height());
            TGraphContext c = context();
            plot(c, canvas);
            bytes = canvas.svg();
            // The plot's frame follows the widths of the SVG's labels now: the
            // window's own drawing puts it back under the readout.
            draw_plot();
        }
        write_export_file(*path, bytes);
        ui_.log_line("Gráfico salvo em " + *path);
    });
    // The box is repainted after the command, whatever its outcome.
    PaintBox1->update();
}

void TPlotForm::PaintBox1MouseDown(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Only the point and whether the left button went down are passed on.
    zoom_button_down(graphs_, event->button() == Qt::LeftButton, at.x(), at.y());
}

void TPlotForm::PaintBox1MouseMove(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // During a drag the band is moved in the image through a canvas, then shown.
    if (graphs_.dragging) {
        {
            TQtCanvas canvas(*this);
            zoom_mouse_move(graphs_, canvas, at.x(), at.y());
        }
        PaintBox1->update();
    }
    // Over the notice of an out-of-date plot there is nothing to read.
    StatusBar1->showMessage(is_out_of_date() ? QString() : QString::fromStdString(readout(at.x(), at.y())));
}

void TPlotForm::PaintBox1MouseUp(QMouseEvent*)
{
    // A release with no drag under way does nothing.
    if (!graphs_.dragging)
        return;
    bool zooms = false;
    {
        TQtCanvas canvas(*this);
        zooms = zoom_button_up(graphs_, canvas);
    }
    // zoom_button_up decided whether the marked area zooms; the window's own zoom then changes the
    // ranges, and the readout of the old ones goes.
    if (zooms) {
        zoom();
        StatusBar1->clearMessage();
    }
    PaintBox1->update();
}

void TPlotForm::PaintBox1MouseWheel(QWheelEvent* event)
{
    // One notch is 120 units of angleDelta; integer division drops partial notches, so a delta of
    // 60 gives 0 and is ignored.
    const int notches = event->angleDelta().y() / 120;
    // Without a legend the wheel does nothing, although PgUp and PgDn do not check this.
    if (notches == 0 || !graphs_.legend)
        return;
    // Wheel up scrolls back: one notch up gives -3 rows.
    scroll_legend(graphs_, -notches * legend_rows_per_notch, st_.table.nfil);
    PaintBox1->update();
}

TGraphForm::TGraphForm(TState& st, TGraphState& graphs, TUserInterface& ui, TCommandRunner& runner)
    : TPlotForm("Grafico", "Ondrel", st, graphs, ui, runner)
{
}

void TGraphForm::plot(TGraphContext& c, TCanvas& canvas)
{
    repaint_response(c, canvas);
}

TKeyAction TGraphForm::key_action(char key)
{
    // The graph window's keys get the whole context, whereas the pole-zero window's keys get only
    // graphs_.
    TGraphContext c = context();
    return graph_key(c, key);
}

void TGraphForm::zoom()
{
    graph_zoom(graphs_);
}

std::string TGraphForm::readout(int x, int y) const
{
    return graph_readout(graphs_, x, y);
}

void TGraphForm::save_curve()
{
    // Curves that no longer belong to the table are not saved.
    if (is_out_of_date())
        return;
    hide();
    // A file that cannot be created stops here, with the window hidden until
    // the next plot; otherwise the plot writes the curve while it draws it.
    runner_.run_command([this] {
        // If ask_curve_file throws, the two calls after it are skipped and the window stays
        // hidden.
        TGraphContext c = context();
        ask_curve_file(c);
        show_in_front();
        draw_plot();
    });
}

TPoleZeroForm::TPoleZeroForm(TState& st, TGraphState& graphs, TUserInterface& ui, TCommandRunner& runner)
    : TPlotForm("PolosZeros", "Pólos e Zeros", st, graphs, ui, runner)
{
}

void TPoleZeroForm::plot(TGraphContext& c, TCanvas& canvas)
{
    repaint_poles_zeros(c, canvas);
}

TKeyAction TPoleZeroForm::key_action(char key)
{
    return pole_zero_key(graphs_, key);
}

void TPoleZeroForm::zoom()
{
    pole_zero_zoom(graphs_);
}

std::string TPoleZeroForm::readout(int x, int y) const
{
    return pole_zero_readout(graphs_, x, y);
}

namespace {

// One number field of the parameters window: its object name, its label and the TParams member of
// type extended that it edits.
struct FieldSpec {
    const char* name;
    const char* label;
    extended TParams::*member;
};

// Eight ranges in the left column pair, rows 0 to 7.
const FieldSpec left_fields[] = {
    {"NEkmax", "Máximo K", &TParams::kmax},         {"NEkmin", "Mínimo K", &TParams::kmin},
    {"NEtmax", "Máximo módulo", &TParams::tmax},    {"NEtmin", "Mínimo módulo", &TParams::tmin},
    {"NEfmax", "Máxima fase", &TParams::fmax},      {"NEfmin", "Mínima fase", &TParams::fmin},
    {"NEdmax", "Máximo atraso", &TParams::dmax},    {"NEdmin", "Mínimo atraso", &TParams::dmin},
};
// Six ranges in the right column pair, rows 1 to 6, under the check box.
const FieldSpec right_fields[] = {
    {"NEwmax", "Máxima frequência (rad/s)", &TParams::wmax}, {"NEwmin", "Mínima frequência (rad/s)", &TParams::wmin},
    {"NEremax", "Máximo real", &TParams::remax},             {"NEremin", "Mínimo real", &TParams::remin},
    {"NEimmax", "Máximo imaginário", &TParams::immax},       {"NEimmin", "Mínimo imaginário", &TParams::immin},
};

}  // namespace

TGraphParamsForm::TGraphParamsForm(TState& st, QWidget& graph_window) : st_(st), graph_window_(graph_window)
{
    setObjectName("ParametrosGraficos");
    setWindowTitle("Parâmetros para gráficos");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(6);
    std::vector<QWidget*> tab_order;
    // Each field puts its label in column and its number in column + 1, and adds its member
    // pointer to fields_ and itself to the tab order.
    const auto add_field = [&](const FieldSpec& spec, int row, int column) {
        auto* field = new TNEdit(tipo_campo::real_field, 0, this);
        field->setObjectName(spec.name);
        field->setMaximumWidth(90);
        auto* label = new QLabel(spec.label, this);
        label->setBuddy(field);
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1);
        fields_.emplace_back(field, spec.member);
        tab_order.push_back(field);
        // Enter in a field applies, the field's number included.
        connect(field, &QLineEdit::returnPressed, this, [this, field] {
            // A number that does not parse is reported, and nothing is applied.
            if (!field->commit()) {
                field->report_invalid();
                return;
            }
            Button1Click();
        });
    };
    // The counts match the arrays' sizes, 8 and 6.
    for (int i = 0; i < 8; ++i)
        add_field(left_fields[i], i, 0);
    CBlog = new QCheckBox("Escala logarítmica", this);
    CBlog->setObjectName("CBlog");
    // The check box takes row 0 of the right pair, across both of its columns.
    grid->addWidget(CBlog, 0, 3, 1, 2);
    tab_order.push_back(CBlog);
    for (int i = 0; i < 6; ++i)
        add_field(right_fields[i], i + 1, 3);
    // Column 2 stays empty as a 12-pixel gap between the two pairs.
    grid->setColumnMinimumWidth(2, 12);

    Button1 = new QPushButton("&Aplicar", this);
    Button1->setObjectName("Button1");
    Button1->setAutoDefault(false);
    // The button goes on row 8, below both columns, aligned right in the right pair.
    grid->addWidget(Button1, 8, 3, 1, 2, Qt::AlignRight);
    tab_order.push_back(Button1);
    // Row 9 takes the spare height, which keeps the rows at the top.
    grid->setRowStretch(9, 1);
    // Tab follows the creation order: the left fields, the check box, the right fields, then the
    // button.
    for (std::size_t i = 1; i < tab_order.size(); ++i)
        setTabOrder(tab_order[i - 1], tab_order[i]);

    connect(Button1, &QPushButton::clicked, this, &TGraphParamsForm::Button1Click);
    // The fields start from the current params.
    params_to_widgets();
    resize(498, 248);
}

void TGraphParamsForm::params_to_widgets()
{
    // Each member pointer reads its field's value out of st_.params.
    for (const auto& [field, member] : fields_)
        field->set_panel_real(st_.params.*member);
    CBlog->setChecked(st_.params.logscale);
}

void TGraphParamsForm::widgets_to_params()
{
    for (const auto& [field, member] : fields_)
        st_.params.*member = field->panel_real();
    st_.params.logscale = CBlog->isChecked();
}

void TGraphParamsForm::Button1Click()
{
    // When leave_focused_field returns false, nothing is stored and no window is hidden.
    if (!leave_focused_field(*this))
        return;
    // Nothing is redrawn with the new params; only a later plot command starts from them.
    graph_window_.hide();
    widgets_to_params();
    hide();
}
