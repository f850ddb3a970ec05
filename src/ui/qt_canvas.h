#pragma once
// The plots' canvas on a plot window: QPainter on the window's image of its
// paint box. One object is one drawing session; the painter starts at the first
// figure, when the paint box has its size, and ends with the object.

#include <QColor>
#include <QPainter>

#include "graphs/canvas.h"

class TPlotForm;

class TQtCanvas : public TCanvas {
public:
    explicit TQtCanvas(TPlotForm& form);
    ~TQtCanvas() override;

    void set_pen_colour(TColour colour) override;
    void set_pen_style(TPenStyle style) override;
    void set_pen_mode(TPenMode mode) override;
    void set_brush_colour(TColour colour) override;
    void set_font_colour(TColour colour) override;

    void fill_rect(int left, int top, int right, int bottom) override;
    void frame_rect(int left, int top, int right, int bottom) override;
    void line(int x0, int y0, int x1, int y1) override;
    void polyline(const std::vector<TPoint>& points) override;
    void ellipse(int left, int top, int right, int bottom) override;
    void text_out(int x, int y, const std::string& text) override;
    int text_width(const std::string& text) override;
    int text_height() override;

    int paint_box_width() override;
    int paint_box_height() override;
    void set_caption(const std::string& caption) override;
    void show_window() override;

    // The plot showed the window: it drew.
    bool window_shown() const { return window_shown_; }

private:
    // False when the paint box has no pixel to draw on.
    bool begin();
    void apply_pen();

    TPlotForm& form_;
    QPainter painter_;
    QColor pen_colour_{Qt::black};
    QColor brush_colour_{Qt::black};
    QColor font_colour_{Qt::black};
    TPenStyle pen_style_ = TPenStyle::solid;
    TPenMode pen_mode_ = TPenMode::copy;
    bool window_shown_ = false;
};
