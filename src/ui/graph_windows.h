#pragma once
// The graph window, the graph parameters window and the pole-zero window, with
// their captions and sizes; they hold no plot yet.

#include <QWidget>

QWidget* make_graph_window();         // "Ondrel", response curves
QWidget* make_graph_params_window();  // "Parâmetros para gráficos"
QWidget* make_pole_zero_window();     // "Pólos e Zeros"
