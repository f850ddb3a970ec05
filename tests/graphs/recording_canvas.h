/*
 * Records drawing calls as TFigure entries for tests to inspect afterwards. The pen, brush, font,
 * style and mode setters only update private state, and record stamps each new figure with
 * whatever was set last, so every figure shows the state current when it was drawn. The queries
 * filter the figures vector, and segments_if splits copy-mode polylines into line figures so that
 * grid and curve checks treat both alike. The PrintTo overloads let gtest print colours and points
 * as tuples.
 */
#pragma once
// A canvas for tests: it records every figure with the pen, brush and font it
// was drawn with, and has a paint box of the size the test gives it. Text is
// 7 pixels per character.

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "graphs/canvas.h"
#include "model/text_forms.h"

// Every figure keeps all five drawing states even where they do not apply; a text figure, for
// example, also carries the pen.
struct TFigure {
    enum class Kind { fill, frame, line, polyline, ellipse, text };
    Kind kind;
    TColour pen, brush, font;
    TPenStyle style;
    TPenMode mode;
    // Text stores its position in both corners, and a polyline leaves all four at zero.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // corners or end points
    std::vector<TPoint> points;          // polyline
    std::string text;

    std::array<int, 4> corners() const { return {x0, y0, x1, y1}; }
    // A line of zero length counts as both vertical and horizontal.
    bool vertical_line() const { return kind == Kind::line && x0 == x1; }
    bool horizontal_line() const { return kind == Kind::line && y0 == y1; }
};

class TRecordingCanvas : public TCanvas {
public:
    TRecordingCanvas(int width = 680, int height = 413) : width(width), height(height) {}

    void set_pen_colour(TColour colour) override { pen_ = colour; }
    void set_pen_style(TPenStyle style) override { style_ = style; }
    void set_pen_mode(TPenMode mode) override { mode_ = mode; }
    void set_brush_colour(TColour colour) override { brush_ = colour; }
    void set_font_colour(TColour colour) override { font_ = colour; }

    void fill_rect(int left, int top, int right, int bottom) override
    {
        record(TFigure::Kind::fill, left, top, right, bottom);
    }
    void frame_rect(int left, int top, int right, int bottom) override
    {
        record(TFigure::Kind::frame, left, top, right, bottom);
    }
    void line(int x0, int y0, int x1, int y1) override { record(TFigure::Kind::line, x0, y0, x1, y1); }
    void polyline(const std::vector<TPoint>& points) override
    {
        // record returns a reference to the figure it just appended, so the points are set before
        // any further push can move it.
        record(TFigure::Kind::polyline, 0, 0, 0, 0).points = points;
    }
    void ellipse(int left, int top, int right, int bottom) override
    {
        record(TFigure::Kind::ellipse, left, top, right, bottom);
    }
    void text_out(int x, int y, const std::string& text) override
    {
        record(TFigure::Kind::text, x, y, x, y).text = text;
    }
    // The width is 7 times the count that utf8_length returns, as TextIsEscapedAndKeepsItsWidth
    // expects.
    int text_width(const std::string& text) override { return 7 * static_cast<int>(utf8_length(text)); }

    int paint_box_width() override { return width; }
    int paint_box_height() override { return height; }
    void set_caption(const std::string& text) override { caption = text; }
    // Counts the calls, so a test can check how many times the window was shown.
    void show_window() override { ++shown; }

    std::vector<TFigure> of_kind(TFigure::Kind kind) const
    {
        std::vector<TFigure> found;
        for (const TFigure& f : figures)
            if (f.kind == kind)
                found.push_back(f);
        return found;
    }
    // The dotted lines are the grid; the others the curves (a polyline counts as
    // its segments), the crosses and the legend's stretches of pen.
    std::vector<TFigure> grid_lines() const { return segments_if([](const TFigure& f) { return f.style == TPenStyle::dotted; }); }
    // solid_lines keeps only the solid style, while curve_segments keeps every style except
    // dotted.
    std::vector<TFigure> solid_lines() const { return segments_if([](const TFigure& f) { return f.style == TPenStyle::solid; }); }
    std::vector<TFigure> curve_segments() const { return segments_if([](const TFigure& f) { return f.style != TPenStyle::dotted; }); }
    std::vector<TFigure> lines_of_style(TPenStyle style) const
    {
        return segments_if([style](const TFigure& f) { return f.style == style; });
    }
    // Lines, and the segments of the polylines drawn in copy mode, that pass the test.
    template <class Test>
    std::vector<TFigure> segments_if(Test test) const
    {
        std::vector<TFigure> found;
        for (const TFigure& f : figures) {
            if (!test(f))
                continue;
            if (f.kind == TFigure::Kind::line)
                found.push_back(f);
            // Polylines in any other pen mode are left out completely, but single lines are kept
            // whatever their mode.
            if (f.kind == TFigure::Kind::polyline && f.mode == TPenMode::copy)
                for (std::size_t i = 1; i < f.points.size(); ++i) {
                    TFigure segment = f;
                    // The copy keeps the polyline's colours, style and mode, but becomes a line
                    // with its points cleared. A polyline of k points gives k − 1 segments, and
                    // none for a single point.
                    segment.kind = TFigure::Kind::line;
                    segment.points.clear();
                    segment.x0 = f.points[i - 1].x;
                    segment.y0 = f.points[i - 1].y;
                    segment.x1 = f.points[i].x;
                    segment.y1 = f.points[i].y;
                    found.push_back(segment);
                }
        }
        return found;
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> found;
        for (const TFigure& f : of_kind(TFigure::Kind::text))
            found.push_back(f.text);
        return found;
    }

    int width, height;
    std::string caption;
    int shown = 0;
    std::vector<TFigure> figures;

private:
    TFigure& record(TFigure::Kind kind, int x0, int y0, int x1, int y1)
    {
        // The two trailing empties are the points and the text, filled in by polyline and text_out
        // through the returned reference.
        figures.push_back({kind, pen_, brush_, font_, style_, mode_, x0, y0, x1, y1, {}, {}});
        return figures.back();
    }

    // Until a setter runs, the colours are value-initialised, the pen is solid and the mode is
    // copy.
    TColour pen_{}, brush_{}, font_{};
    TPenStyle style_ = TPenStyle::solid;
    TPenMode mode_ = TPenMode::copy;
};

// Prints a colour as (r, g, b) in gtest failure messages.
inline void PrintTo(TColour c, std::ostream* os)
{
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

inline void PrintTo(TPoint p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
