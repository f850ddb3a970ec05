#pragma once
// What the response plot and the pole-zero plot share: rounding to pixels, the
// grid's steps and the placing of labels.

#include <functional>
#include <optional>
#include <string>

#include "graphs/canvas.h"
#include "model/extended.h"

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

// Clears the paint box to black: pen and brush black, the whole box filled.
void clear_paint_box(TCanvas& canvas);

// The white one-pixel outline of the plot area, with the pen solid; the area's
// bottom row is part of it.
void frame_area(TCanvas& canvas, int left, int top, int right, int bottom);

// Yellow text on black: at (x, y), or with its right end at right_end.
void label_at(TCanvas& canvas, int x, int y, const std::string& text);
void label_right_at(TCanvas& canvas, int right_end, int y, const std::string& text);
