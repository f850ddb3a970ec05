#pragma once
// A canvas that writes SVG: the plots drawn as a vector image, with the axes,
// labels and curves the windows show. Coordinates are the paint box's pixels
// (the view box is shifted half a pixel, so that a one-pixel line at x covers
// pixel x). Every line and polyline drawn with one pen, from the moment the pen
// is set, is one path: a plot sets the pen of each filter's curve once, so the
// curve is one path, broken by moves where it has no value.

#include <string>
#include <vector>

#include "graphs/canvas.h"

class TSvgCanvas : public TCanvas {
public:
    TSvgCanvas(int width, int height);

    void set_pen_colour(TColour colour) override;
    void set_pen_style(TPenStyle style) override;
    void set_pen_mode(TPenMode mode) override;
    void set_brush_colour(TColour colour) override { brush_ = colour; }
    void set_font_colour(TColour colour) override { font_ = colour; }

    void fill_rect(int left, int top, int right, int bottom) override;
    void frame_rect(int left, int top, int right, int bottom) override;
    void line(int x0, int y0, int x1, int y1) override;
    void polyline(const std::vector<TPoint>& points) override;
    void ellipse(int left, int top, int right, int bottom) override;
    void text_out(int x, int y, const std::string& text) override;
    // 7 pixels a character: the labels are drawn in a monospaced font stretched
    // to exactly that width, so that they stand where the plot placed them.
    int text_width(const std::string& text) override;

    int paint_box_width() override { return width_; }
    int paint_box_height() override { return height_; }
    int plot_right() override { return width_ - 1; }
    void set_caption(const std::string& caption) override { caption_ = caption; }
    void show_window() override {}

    // The whole document, UTF-8.
    std::string svg();

    static constexpr int char_width = 7;
    static constexpr int text_baseline = 10;  // below the top of a line of text_height() pixels

private:
    void end_path();
    std::string pen_attributes() const;

    int width_;
    int height_;
    TColour pen_ = colour_black;
    TColour brush_ = colour_black;
    TColour font_ = colour_black;
    TPenStyle style_ = TPenStyle::solid;
    std::string caption_;
    std::vector<std::string> body_;
    std::string path_;  // the path being drawn: its data
    TPoint path_end_;   // where its last segment ended
};
