#pragma once
// What the response plot and the pole-zero plot share: rounding to pixels, the
// grid's steps and the placing of labels.

#include <functional>
#include <optional>
#include <string>

#include "graphs/canvas.h"
#include "numeric/extended.h"

// v rounded to the nearest integer, ties to even.
extended nearest(extended v);

// nearest(v) as a pixel coordinate; nothing when v is NaN. Coordinates far
// outside any screen are held at ±2^20 so that no conversion overflows.
std::optional<int> to_pixel(extended v);

// v rounded into low..high: low when below it, high when above it, else nearest(v).
// Nothing when v is NaN. A value beyond the limits lands on the edge.
std::optional<int> clamped_pixel(extended v, int low, int high);

// The grid step of a range of length h: 10^nearest(log10 h − offset), with
// log10 h = ln h / ln 10 and 10^e = e^(e·ln 10). Offset 0.499999 gives the power
// of ten at or just below h, offset 0.5 the one nearest to h/√10.
extended grid_step(extended h, extended offset);

// The grid values s = step·nearest(low/step + 0.5), s + step, ... while s < high,
// each passed to line_at(s, decade). With decades (a logarithmic axis), when
// nearest(s/step) = 10 the step grows tenfold and that value is a decade line.
// A step that is not positive and finite draws nothing, and the walk ends when
// s stops growing, so crossed, equal or infinite limits never hang it.
void for_grid_values(extended step, extended low, extended high, bool decades,
                     const std::function<void(extended s, bool decade)>& line_at);

// The plot area of a paint box and its pixel mapping:
// column = x_scale·x + x_offset, row = y_scale·y + y_offset.
struct TPlotFrame {
    int left = 0, top = 0, right = 0, bottom = 0;
    extended x_scale = 1, x_offset = 0;
    extended y_scale = -1, y_offset = 0;
};

// Shows the window, takes the area 57, 0, width, height − 13 of its paint box,
// clears the whole paint box to black, and maps x_low..x_high onto the columns
// left..right and y_low..y_high onto the rows bottom..top. Equal limits give
// infinite scales: every point then maps to an edge or to no number.
TPlotFrame start_plot(TCanvas& canvas, extended x_low, extended x_high, extended y_low, extended y_high);

// The dotted silver grid: vertical lines at the steps of xmin..xmax, the step
// set by the range h with the offset 0.499999, through s or ln s on a
// logarithmic axis, whose decade lines are yellow; horizontal lines at the
// steps of ymin..ymax with the offset 0.5.
void draw_grid(TCanvas& canvas, const TPlotFrame& frame, bool log, extended h, extended xmin, extended xmax,
               extended ymin, extended ymax);

// The white outline of the area (its bottom row included), and the four limits
// in yellow on black: the upper and lower values left of the area at its top and
// bottom, the horizontal limits under its two ends.
void draw_frame_and_limits(TCanvas& canvas, const TPlotFrame& frame, const std::string& ymax,
                           const std::string& ymin, const std::string& xmin, const std::string& xmax);

// Yellow text on black: at (x, y), or with its right end at right_end.
void label_at(TCanvas& canvas, int x, int y, const std::string& text);
void label_right_at(TCanvas& canvas, int right_end, int y, const std::string& text);
