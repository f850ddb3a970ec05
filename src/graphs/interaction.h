#pragma once
// The keys, the mouse zoom and the readout of the graph window and of the
// pole-zero window, as functions of the plot state. The windows redraw after
// every key, and do themselves what needs the window ("#", hiding and showing
// it around "S", and the image file of "I").

#include <string>

#include "graphs/canvas.h"
#include "graphs/graph_state.h"

// What a window does after a key, besides redrawing.
enum class TKeyAction { redraw, resize_640x400, save_curve, save_image };

// A character key, taken without regard to case; the windows pass the arrow
// keys as '<', '>', 'U' and 'D'. "N" shows or hides the legend and "I" saves
// the plot as an image, in both windows.
// Every other key only redraws.
TKeyAction graph_key(TGraphContext& c, char key);
TKeyAction pole_zero_key(TGraphState& g, char key);

// Moves the legend's first row by `rows` (negative: up) among filters 1..nfil.
void scroll_legend(TGraphState& g, int rows, int nfil);

// The key "S" between hiding and showing the graph window: asks for the
// filter and the file, and opens the curve file for the next plot. A file that
// cannot be created throws TIoError with save_curve as it was.
void ask_curve_file(TGraphContext& c);

// The rubber band of the mouse zoom, drawn in exclusive-or mode: drawing it a
// second time at the same place erases it.
void zoom_button_down(TGraphState& g, bool left_button, int x, int y);
void zoom_mouse_move(TGraphState& g, TCanvas& canvas, int x, int y);
// Ends a drag and erases the band. True when the band was drawn right and down,
// which zooms; a band drawn leftward or upward is ignored.
bool zoom_button_up(TGraphState& g, TCanvas& canvas);
void draw_zoom_rect(const TGraphState& g, TCanvas& canvas);

// The ranges under the band: the next plot of the window shows them. A band
// whose ranges are not finite numbers leaves the ranges as they are.
void graph_zoom(TGraphState& g);
void pole_zero_zoom(TGraphState& g);

// The status bar's text for the mouse at (x, y).
std::string graph_readout(const TGraphState& g, int x, int y);
std::string pole_zero_readout(const TGraphState& g, int x, int y);
