#pragma once
// The pole-zero plot: every filter's poles as crosses and its transmission zeros
// as circles on the complex plane, in the pole-zero window's paint box.

#include <optional>

#include "graphs/canvas.h"
#include "graphs/graph_state.h"
#include "numeric/extended.h"

void plot_poles_zeros(TGraphContext& c, TCanvas& canvas, extended re_min, extended re_max, extended im_min,
                      extended im_max);

// The pole-zero window's repaint: the plot with its current limits, or the
// notice that it is out of date.
void repaint_poles_zeros(TGraphContext& c, TCanvas& canvas);

// The column of a real part and the row of an imaginary part, held on the edge
// of the plot area when beyond it; nothing when not a number.
std::optional<int> pz_value_to_column(const TGraphState& g, extended v);
std::optional<int> pz_value_to_row(const TGraphState& g, extended v);

// The point of the complex plane under a pixel.
extended pz_column_to_real(const TGraphState& g, extended column);
extended pz_row_to_imaginary(const TGraphState& g, extended row);

// "Gráfico de polos e zeros": nothing unless the table is computed; the plot is
// then no longer out of date.
void Grafico5Click(TGraphContext& c, TCanvas& canvas);
