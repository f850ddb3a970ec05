/*
 * Draws the plots on a plot form's paint-box image through one QPainter. The constructor and
 * destructor tell the form that the canvas opened and closed. The painter opens lazily in begin()
 * at the first drawing call and ends in the destructor. The pen colour, style and mode, and the
 * brush and font colours, are kept as members. apply_pen rebuilds the painter's pen and
 * composition mode whenever one of them changes, and again after text_out, which borrows the pen.
 * Rectangles are given as left, top, exclusive right and exclusive bottom.
 */
#include "ui/qt_canvas.h"

#include <QFontMetrics>

#include "ui/graph_windows.h"

namespace {

QColor qt_colour(TColour c)
{
    // No alpha is given, so every canvas colour is opaque.
    return QColor(c.r, c.g, c.b);
}

Qt::PenStyle qt_pen_style(TPenStyle style)
{
    // Solid, and any value not listed, falls through to the solid line after the switch.
    switch (style) {
    case TPenStyle::solid: break;
    case TPenStyle::dotted: return Qt::DotLine;
    case TPenStyle::dashed: return Qt::DashLine;
    case TPenStyle::dash_dot: return Qt::DashDotLine;
    case TPenStyle::dash_dot_dot: return Qt::DashDotDotLine;
    }
    return Qt::SolidLine;
}

}  // namespace

TQtCanvas::TQtCanvas(TPlotForm& form) : form_(form)
{
    form_.canvas_opened();
}

TQtCanvas::~TQtCanvas()
{
    // The painting on the image ends before the form hears that the canvas is closed.
    if (painter_.isActive())
        painter_.end();
    form_.canvas_closed();
}

bool TQtCanvas::begin()
{
    // A later call reuses the open painter, so font and pen are set once per session, when it
    // first opens.
    if (painter_.isActive())
        return true;
    QImage& image = form_.paint_box_image();
    // A null image makes begin fail, and then every drawing call below draws nothing.
    if (image.isNull() || !painter_.begin(&image))
        return false;
    painter_.setFont(form_.font());
    apply_pen();
    return true;
}

void TQtCanvas::apply_pen()
{
    if (!painter_.isActive())
        return;
    // A cosmetic one-pixel pen with flat caps leaves out a line's end point.
    QPen pen(pen_colour_);
    pen.setWidth(0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setStyle(qt_pen_style(pen_style_));
    painter_.setPen(pen);
    // No brush, so ellipse draws only its outline, while fill_rect passes its colour explicitly.
    painter_.setBrush(Qt::NoBrush);
    // In XOR mode, drawing the same pixels twice restores them; copy mode paints over.
    painter_.setCompositionMode(pen_mode_ == TPenMode::exclusive_or ? QPainter::RasterOp_SourceXorDestination
                                                                    : QPainter::CompositionMode_SourceOver);
}

void TQtCanvas::set_pen_colour(TColour colour)
{
    pen_colour_ = qt_colour(colour);
    apply_pen();
}

void TQtCanvas::set_pen_style(TPenStyle style)
{
    pen_style_ = style;
    apply_pen();
}

void TQtCanvas::set_pen_mode(TPenMode mode)
{
    pen_mode_ = mode;
    apply_pen();
}

void TQtCanvas::set_brush_colour(TColour colour)
{
    brush_colour_ = qt_colour(colour);
}

void TQtCanvas::set_font_colour(TColour colour)
{
    font_colour_ = qt_colour(colour);
}

void TQtCanvas::fill_rect(int left, int top, int right, int bottom)
{
    // An empty or inverted rectangle draws nothing: for example, (10, 20, 15, 20) has height zero.
    if (begin() && right > left && bottom > top)
        painter_.fillRect(QRect(left, top, right - left, bottom - top), brush_colour_);
}

void TQtCanvas::frame_rect(int left, int top, int right, int bottom)
{
    if (!begin() || right <= left || bottom <= top)
        return;
    // Four one-pixel bands: exactly the outermost pixels, in the pen's colour.
    const int width = right - left;
    const int height = bottom - top;
    painter_.fillRect(QRect(left, top, width, 1), pen_colour_);
    // Bottom is exclusive, so the last row inside is bottom - 1: with top 20 and bottom 30, the
    // band lies on row 29.
    painter_.fillRect(QRect(left, bottom - 1, width, 1), pen_colour_);
    painter_.fillRect(QRect(left, top, 1, height), pen_colour_);
    painter_.fillRect(QRect(right - 1, top, 1, height), pen_colour_);
}

void TQtCanvas::line(int x0, int y0, int x1, int y1)
{
    // A line without its end point has no pixel when it has no length.
    if (begin() && (x0 != x1 || y0 != y1))
        painter_.drawLine(x0, y0, x1, y1);
}

void TQtCanvas::polyline(const std::vector<TPoint>& points)
{
    if (pen_mode_ == TPenMode::exclusive_or) {
        // Segment by segment, each without its end point: a closed figure sets
        // every pixel once, so that drawing it again erases it.
        for (std::size_t i = 1; i < points.size(); ++i)
            line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
        return;
    }
    // One path: a curve of two thousand columns in one call, and a dash
    // pattern that runs on from segment to segment.
    if (points.size() < 2 || !begin())
        return;
    // The points keep their order, and drawPolyline joins each one to the next.
    QPolygon polygon(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        polygon.setPoint(static_cast<int>(i), points[i].x, points[i].y);
    painter_.drawPolyline(polygon);
}

void TQtCanvas::ellipse(int left, int top, int right, int bottom)
{
    if (begin() && right > left && bottom > top)
        painter_.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void TQtCanvas::text_out(int x, int y, const std::string& text)
{
    if (!begin())
        return;
    const QString line = QString::fromStdString(text);
    const QFontMetrics metrics(form_.font());
    // Text is always drawn in source-over, even in XOR mode, and the old mode is put back
    // afterwards.
    const QPainter::CompositionMode mode = painter_.compositionMode();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // y is the text's top: the box is the text's advance wide and the font's height tall, filled
    // with the brush colour, and the baseline is y + ascent.
    painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(line), metrics.height()), brush_colour_);
    painter_.setPen(font_colour_);
    painter_.drawText(x, y + metrics.ascent(), line);
    painter_.setCompositionMode(mode);
    // setPen above replaced the stored pen with the font colour, so the pen is rebuilt from the
    // members.
    apply_pen();
}

int TQtCanvas::text_width(const std::string& text)
{
    // The same font metrics as text_out, so the widths match what is drawn; this needs no open
    // painter.
    return QFontMetrics(form_.font()).horizontalAdvance(QString::fromStdString(text));
}

int TQtCanvas::text_height()
{
    return QFontMetrics(form_.font()).height();
}

int TQtCanvas::paint_box_width()
{
    return form_.paint_box_size().width();
}

int TQtCanvas::paint_box_height()
{
    return form_.paint_box_size().height();
}

void TQtCanvas::set_caption(const std::string& caption)
{
    const QString title = QString::fromStdString(caption);
    // The title is written only when it differs.
    if (form_.windowTitle() != title)
        form_.setWindowTitle(title);
}

void TQtCanvas::show_window()
{
    // The flag is set even when the form was already visible.
    window_shown_ = true;
    if (!form_.isVisible())
        form_.show();
}
