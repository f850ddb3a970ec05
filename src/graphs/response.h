#pragma once
// The response curves: for every filter of the table, one curve of the kind
// against frequency, one pixel column per sample, drawn into the graph window's
// paint box; on request one filter's curve is written to the curve file.
//
// The curves are drawn in double precision, from the poles and zeros (the
// characteristic function from Chebyshev series of X and Y); the curve file is
// computed in extended, from the poles and zeros too (filter_response: the
// expanded polynomials of order 23 and up have lost their digits at the band
// edge), from the polynomials for a filter without them.

#include <optional>
#include <string>

#include "graphs/canvas.h"
#include "graphs/graph_state.h"
#include "numeric/extended.h"
#include "model/filter.h"

// Kinds of curve (plot_kind).
inline constexpr int kind_characteristic = 1;  // normalised characteristic function
inline constexpr int kind_magnitude = 2;       // dB
inline constexpr int kind_group_delay = 3;     // seconds
inline constexpr int kind_phase = 4;           // degrees

// Clears the plot, draws grid, frame and labels, then every filter's curve and
// the legend. A curve file requested by the key "S" is written while filter
// curve_number is drawn, then closed and logged. A write error ends the curve
// file, lets the drawing finish, and is then thrown as TIoError.
void plot_response(TGraphContext& c, TCanvas& canvas, int kind, extended wmin, extended wmax, extended ymin,
                   extended ymax);

// The graph window's repaint: the plot with its current ranges, or the notice
// that it is out of date when the table has changed since the graph command
// or is not computed.
void repaint_response(TGraphContext& c, TCanvas& canvas);

// The first stage of plot_response: shows the window, sets the area and the
// mapping, draws the grid, the frame and the labels.
void draw_axes(TGraphState& g, TCanvas& canvas, bool log, extended wmin, extended wmax, extended ymin,
               extended ymax);

// The row of a curve value, held on the area's top or bottom edge when beyond
// it; nothing when the row is not a number (an undefined sample or mapping).
std::optional<int> value_to_row(const TGraphState& g, extended y);

// The frequency of a pixel column and the value of a pixel row, by the inverse
// of the current plot's mapping.
extended column_to_frequency(const TGraphState& g, extended column);
extended row_to_value(const TGraphState& g, extended row);

// The value of each kind at the frequency w, in extended: the curve file's
// values. group_delay_value is the polynomials' delay of 1/E, from E′(s)
// (derivative()).
extended compressed_characteristic(extended K);  // K, or sign(K)·(1 + log10|K|) beyond ±1
extended characteristic_value(const TFilter& filter, extended w);
extended magnitude_value(const TFilter& filter, extended w);
extended group_delay_value(const TPoly& E, const TPoly& dE, extended w);
extended phase_value(const TFilter& filter, extended w);

// p′(s): the coefficients k·coef[k], the same constant.
TPoly derivative(const TPoly& p);

// Keeps a filter's real ladder for the plots, in place of the one it had.
void keep_real_ladder(TGraphState& g, TRealLadderCurve curve);

// The graph commands of the main menu: nothing unless the table is computed;
// they start again from the graph parameters, and the plot is no longer out of date.
void Grafico1Click(TGraphContext& c, TCanvas& canvas);  // characteristic functions
void Grafico2Click(TGraphContext& c, TCanvas& canvas);  // magnitudes
void Grafico3Click(TGraphContext& c, TCanvas& canvas);  // phases
void Grafico4Click(TGraphContext& c, TCanvas& canvas);  // group delays
