#pragma once
// What the response plot and the pole-zero plot share: rounding to pixels, the
// grid's steps, the placing of labels, the legend of the filters and the notice
// of a plot that no longer matches the table.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphs/canvas.h"
#include "graphs/graph_state.h"
#include "numeric/extended.h"

// v rounded to the nearest integer, ties to even.
extended nearest(extended v);

// nearest(v) as a pixel coordinate; nothing when v is NaN. Coordinates far
// outside any screen are held at ±2^20 so that no conversion overflows.
std::optional<int> to_pixel(extended v);

// v rounded into low..high: low when below it, high when above it, else nearest(v).
// Nothing when v is NaN. A value beyond the limits lands on the edge.
std::optional<int> clamped_pixel(extended v, int low, int high);

// The grid step of a range of length h: 10^nearest(log10 h − offset), log10 and
// the power of ten correctly rounded. Offset 0.499999 gives the power of ten at
// or just below h, offset 0.5 the one nearest to h/√10.
extended grid_step(extended h, extended offset);
inline constexpr extended frequency_step_offset = 0.499999L;
inline constexpr extended value_step_offset = 0.5L;

// The decimals that tell apart the values of a grid whose step is `step`, a power
// of ten: none from 1 up, one for 0.1, two for 0.01, ...
int decimals_of_step(extended step);

// The grid values s = step·nearest(low/step + 0.5), s + step, ... while s < high,
// each passed to line_at(s, step, decade). With decades (a logarithmic axis), when
// nearest(s/step) = 10 the step grows tenfold and that value is a decade line.
// A step that is not positive and finite draws nothing, and the walk ends when
// s stops growing, so crossed, equal or infinite limits never hang it.
void for_grid_values(extended step, extended low, extended high, bool decades,
                     const std::function<void(extended s, extended step, bool decade)>& line_at);

// The plot area of a paint box and its pixel mapping:
// column = x_scale·x + x_offset, row = y_scale·y + y_offset.
struct TPlotFrame {
    int left = 0, top = 0, right = 0, bottom = 0;
    extended x_scale = 1, x_offset = 0;
    extended y_scale = -1, y_offset = 0;
};

// Shows the window, takes the area 57, 0, width, height − 13 of its paint box
// (the right edge as the canvas's plot_right says), clears the whole paint box
// to black, and maps x_low..x_high onto the columns left..right and
// y_low..y_high onto the rows bottom..top. Equal limits give infinite scales:
// every point then maps to an edge or to no number.
TPlotFrame start_plot(TCanvas& canvas, extended x_low, extended x_high, extended y_low, extended y_high);

// A grid line and the label it will carry.
struct TGridLine {
    int pixel = 0;  // the column of a vertical line, the row of a horizontal one
    std::string label;
};
struct TGridLines {
    std::vector<TGridLine> vertical, horizontal;
};

// The grid of a plot: vertical lines at the steps of xmin..xmax, the step set by
// the range h with the offset 0.499999, through s or ln s on a logarithmic axis,
// whose decade lines are yellow; horizontal lines at the steps of ymin..ymax
// with the offset 0.5. Each line's label has the decimals of its step.
struct TGridSpec {
    bool log = false;
    extended h = 0;
    extended xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// Draws the dotted silver grid and returns its lines with their labels.
TGridLines draw_grid(TCanvas& canvas, const TPlotFrame& frame, const TGridSpec& grid);

// Labels that never overprint one another: each one is drawn only when its box,
// with a little room around it, meets none of the boxes drawn before and lies
// within the paint box's width and below its top; otherwise it is skipped.
class TLabelPlacer {
public:
    explicit TLabelPlacer(TCanvas& canvas);
    // Yellow text on black at (x, y), drawn whatever it meets; its box is kept.
    void place_always(int x, int y, const std::string& text);
    // The same, or nothing when it would meet a label already placed.
    bool place_if_free(int x, int y, const std::string& text);
    TCanvas& canvas() { return canvas_; }

private:
    struct TBox {
        int left, top, right, bottom;
    };
    TBox box_of(int x, int y, const std::string& text);
    TCanvas& canvas_;
    std::vector<TBox> placed_;
};

// The white outline of the area (its bottom row included), and the four limits
// in yellow on black: the upper and lower values left of the area at its top and
// bottom, the horizontal limits under its two ends.
void draw_frame_and_limits(TLabelPlacer& labels, const TPlotFrame& frame, const std::string& ymax,
                           const std::string& ymin, const std::string& xmin, const std::string& xmax);

// The grid's labels where they fit: values left of the area centred on their
// rows, horizontal values under the area centred on their columns.
void label_grid(TLabelPlacer& labels, const TPlotFrame& frame, const TGridLines& lines);

// The value axis's unit left of the area: at its middle when that is free, or
// else between the two grid values nearest to it; at the middle whatever it
// hides when no place is free.
void label_unit(TLabelPlacer& labels, const TPlotFrame& frame, const TGridLines& lines, const std::string& unit);

// Yellow text on black: at (x, y), or with its right end at right_end.
void label_at(TCanvas& canvas, int x, int y, const std::string& text);
void label_right_at(TCanvas& canvas, int right_end, int y, const std::string& text);

// The pen of a filter's curve: its colour and dash, or white with a dash of its
// own in black and white.
void set_curve_pen(TCanvas& canvas, int i, bool black_white);

// The legend: a framed black panel in a corner of the area with one row per
// filter, a stretch of its pen and its number. It takes the corner that hides
// the fewest of the points `drawn` (the top right when none does better), so
// that a zoom does not bring curves or roots under it. When the rows do not
// fit, it shows those from g.legend_first on, with a mark where more lie above
// or below.
void draw_legend(TCanvas& canvas, const TPlotFrame& frame, TGraphState& g, int nfil, bool black_white,
                 const std::vector<TPoint>& drawn = {});

// After a graph command: the filters of a computed table that have no curve.
void log_filters_left_out(TUserInterface& ui, const TFilterTable& table);

// The rows of the legend that fit in a plot area of the given height.
int legend_rows(int area_height, int text_height);

// The paint box cleared to black with the notice that the plot no longer matches
// the table.
void draw_out_of_date(TCanvas& canvas);
inline constexpr const char* out_of_date_text[] = {
    "Gráfico desatualizado: a tabela mudou ou está sendo calculada.",
    "Quando a tabela estiver calculada, escolha o gráfico no menu outra vez.",
};
