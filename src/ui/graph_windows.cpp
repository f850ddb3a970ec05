#include "ui/graph_windows.h"

namespace {

QWidget* make_window(const char* name, const char* caption, int width, int height)
{
    auto* window = new QWidget;
    window->setObjectName(name);
    window->setWindowTitle(caption);
    window->resize(width, height);
    return window;
}

}  // namespace

QWidget* make_graph_window()
{
    return make_window("Grafico", "Ondrel", 696, 480);
}

QWidget* make_graph_params_window()
{
    return make_window("ParametrosGraficos", "Parâmetros para gráficos", 498, 248);
}

QWidget* make_pole_zero_window()
{
    return make_window("PolosZeros", "Pólos e Zeros", 696, 480);
}
