#pragma once
// The work of one repaint of the graph window with a full table, shared by the
// plots' benchmark and by the helper that writes it out for numpy's
// freqs_zpk (numpy_freqs_zpk.py): 100 filters of order 40 with poles, zeros
// and polynomials that agree, one sample per pixel column of a paint box 1920
// pixels wide. Every repaint shows other ranges, as a zoom that follows the
// mouse does, so no sample of one repaint serves the next.

#include <string>
#include <vector>

#include "quiet_ui.h"
#include "graphs/canvas.h"
#include "graphs/graph_state.h"
#include "model/filter.h"

inline constexpr int paint_box_width = 1920;

// Draws nothing: the time is the plot's own.
class TNullCanvas : public TCanvas {
public:
    void set_pen_colour(TColour) override {}
    void set_pen_style(TPenStyle) override {}
    void set_pen_mode(TPenMode) override {}
    void set_brush_colour(TColour) override {}
    void set_font_colour(TColour) override {}
    void fill_rect(int, int, int, int) override {}
    void frame_rect(int, int, int, int) override {}
    void line(int x0, int, int x1, int) override;
    void polyline(const std::vector<TPoint>& points) override;
    void ellipse(int, int, int, int) override {}
    void text_out(int, int, const std::string&) override {}
    int text_width(const std::string& text) override { return 7 * static_cast<int>(text.size()); }
    int paint_box_width() override { return ::paint_box_width; }
    int paint_box_height() override { return 1000; }
    void set_caption(const std::string&) override {}
    void show_window() override {}
};

// The table of 100 filters of order 40, built once.
const TFilterTable& highest_order_table();

struct TRanges {
    extended wmin, wmax, ymin, ymax;
};

// Repaints cycle through this many zoom steps.
inline constexpr int zoom_steps = 16;

// Step `step` (modulo zoom_steps) of a zoom from the default ranges of each
// kind into the passband edge and, for the magnitude, into the ripple.
TRanges zoom_step(int kind, int step);
