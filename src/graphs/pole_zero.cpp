#include "graphs/pole_zero.h"

#include <algorithm>

#include "graphs/plot_frame.h"
#include "model/text_forms.h"

namespace {

void draw_pole_zero_axes(TGraphState& g, TCanvas& canvas, extended re_min, extended re_max,
                         extended im_min, extended im_max)
{
    canvas.show_window();
    g.pz_area_left = 57;
    g.pz_area_right = canvas.paint_box_width();
    g.pz_area_top = 0;
    g.pz_area_bottom = canvas.paint_box_height() - 13;
    clear_paint_box(canvas);

    g.pz_y_scale = (g.pz_area_bottom - g.pz_area_top) / (im_min - im_max);
    g.pz_y_offset = g.pz_area_bottom - im_min * g.pz_y_scale;
    g.pz_x_scale = (g.pz_area_right - g.pz_area_left) / (re_max - re_min);
    g.pz_x_offset = g.pz_area_left - re_min * g.pz_x_scale;

    if (g.grid) {
        canvas.set_pen_style(TPenStyle::dotted);
        canvas.set_pen_colour(colour_silver);
        for_grid_values(grid_step(re_max - re_min, 0.499999L), re_min, re_max, false, [&](extended s, bool) {
            if (const std::optional<int> c = to_pixel(g.pz_x_scale * s + g.pz_x_offset))
                canvas.line(*c, g.pz_area_top, *c, g.pz_area_bottom);
        });
        for_grid_values(grid_step(im_max - im_min, 0.5L), im_min, im_max, false, [&](extended s, bool) {
            if (const std::optional<int> r = to_pixel(g.pz_y_scale * s + g.pz_y_offset))
                canvas.line(g.pz_area_left, *r, g.pz_area_right, *r);
        });
    }

    frame_area(canvas, g.pz_area_left, g.pz_area_top, g.pz_area_right, g.pz_area_bottom);

    label_right_at(canvas, g.pz_area_left - 2, g.pz_area_top, fmt_real(8, 4, im_max));
    label_right_at(canvas, g.pz_area_left - 2, g.pz_area_bottom - 12, fmt_real(8, 4, im_min));
    label_at(canvas, g.pz_area_left + 1, g.pz_area_bottom + 1, fmt_real(8, 4, re_min));
    label_right_at(canvas, g.pz_area_right - 2, g.pz_area_bottom + 1, fmt_real(8, 4, re_max));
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
