#include "graphs/pole_zero.h"

#include <algorithm>

#include "graphs/plot_frame.h"
#include "model/text_forms.h"

namespace {

void draw_pole_zero_axes(TGraphState& g, TCanvas& canvas, extended re_min, extended re_max,
                         extended im_min, extended im_max)
{
    const TPlotFrame f = start_plot(canvas, re_min, re_max, im_min, im_max);
    g.pz_area_left = f.left;
    g.pz_area_top = f.top;
    g.pz_area_right = f.right;
    g.pz_area_bottom = f.bottom;
    g.pz_x_scale = f.x_scale;
    g.pz_x_offset = f.x_offset;
    g.pz_y_scale = f.y_scale;
    g.pz_y_offset = f.y_offset;

    if (g.grid)
        draw_grid(canvas, f, false, re_max - re_min, re_min, re_max, im_min, im_max);
    draw_frame_and_limits(canvas, f, fmt_real(8, 4, im_max), fmt_real(8, 4, im_min), fmt_real(8, 4, re_min),
                          fmt_real(8, 4, re_max));
}

}  // namespace

std::optional<int> pz_value_to_column(const TGraphState& g, extended v)
{
    return clamped_pixel(g.pz_x_scale * v + g.pz_x_offset, g.pz_area_left, g.pz_area_right);
}

std::optional<int> pz_value_to_row(const TGraphState& g, extended v)
{
    return clamped_pixel(g.pz_y_scale * v + g.pz_y_offset, g.pz_area_top, g.pz_area_bottom);
}

extended pz_column_to_real(const TGraphState& g, extended column)
{
    return (column - g.pz_x_offset) / g.pz_x_scale;
}

extended pz_row_to_imaginary(const TGraphState& g, extended row)
{
    return (row - g.pz_y_offset) / g.pz_y_scale;
}

void plot_poles_zeros(TState& st, TUserInterface& ui, TCanvas& canvas, extended re_min, extended re_max,
                      extended im_min, extended im_max)
{
    TGraphState& g = st.graphs;
    if (re_max > 1E10L) {
        re_max = 1E10L;
        ui.log_line("Frequência máxima limitada");
    }
    g.pz_remin = re_min;
    g.pz_remax = re_max;
    g.pz_immin = im_min;
    g.pz_immax = im_max;
    if (!(re_max > re_min) || !(im_max > im_min))
        g.grid = false;
    draw_pole_zero_axes(g, canvas, re_min, re_max, im_min, im_max);

    // Later filters are drawn over earlier ones.
    const int nfil = std::clamp(st.table.nfil, 0, max_filters);
    for (int i = 1; i <= nfil; ++i) {
        const TFilter& filter = st.table.filters[i];
        canvas.set_pen_colour(curve_colour(i));
        for (int k = 1; k <= std::min(filter.E.degree, max_order); ++k) {
            const std::optional<int> x = pz_value_to_column(g, filter.pole_re[k]);
            const std::optional<int> y = pz_value_to_row(g, filter.pole_im[k]);
            if (!x || !y)
                continue;
            canvas.line(*x - 3, *y - 3, *x + 4, *y + 4);
            canvas.line(*x - 3, *y + 3, *x + 4, *y - 4);
        }
        for (int k = 1; k <= std::min(filter.P.degree, max_order); ++k) {
            const std::optional<int> x = pz_value_to_column(g, filter.zero_re[k]);
            const std::optional<int> y = pz_value_to_row(g, filter.zero_im[k]);
            if (x && y)
                canvas.ellipse(*x - 4, *y - 4, *x + 4, *y + 4);
        }
    }
}

void Grafico5Click(TState& st, TUserInterface& ui, TCanvas& canvas)
{
    if (st.table.computed)
        plot_poles_zeros(st, ui, canvas, st.params.remin, st.params.remax, st.params.immin, st.params.immax);
}
