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

    const TGridLines lines =
        g.grid ? draw_grid(canvas, f, {false, re_max - re_min, re_min, re_max, im_min, im_max}) : TGridLines{};
    // The limits show at least the decimals of the grid's steps.
    const int im_decimals = std::max(4, decimals_of_step(grid_step(im_max - im_min, value_step_offset)));
    const int re_decimals = std::max(4, decimals_of_step(grid_step(re_max - re_min, frequency_step_offset)));
    TLabelPlacer labels(canvas);
    draw_frame_and_limits(labels, f, fmt_real(8, im_decimals, im_max), fmt_real(8, im_decimals, im_min),
                          fmt_real(8, re_decimals, re_min), fmt_real(8, re_decimals, re_max));
    label_grid(labels, f, lines);
}

// Crosses for the poles, circles for the zeros; later filters over earlier ones.
// The roots of the filters with results; the points drawn, for the legend to keep clear of.
std::vector<TPoint> draw_roots(const TGraphState& g, TCanvas& canvas, const TFilterTable& table)
{
    std::vector<TPoint> drawn;
    const int nfil = std::clamp(table.nfil, 0, max_filters);
    for (int i = 1; i <= nfil; ++i) {
        if (table.filters[i].results_stale)
            continue;
        const TFilter& filter = table.filters[i];
        canvas.set_pen_colour(curve_colour(i));
        for (int k = 1; k <= std::min(filter.E.degree, max_order); ++k) {
            const std::optional<int> x = pz_value_to_column(g, filter.pole_re[k]);
            const std::optional<int> y = pz_value_to_row(g, filter.pole_im[k]);
            if (!x || !y)
                continue;
            canvas.line(*x - 3, *y - 3, *x + 4, *y + 4);
            canvas.line(*x - 3, *y + 3, *x + 4, *y - 4);
            drawn.push_back({*x, *y});
        }
        // A P of degree 0 has no zeros; its zero arrays hold whatever was there before.
        for (int k = 1; k <= std::min(filter.P.degree, max_order); ++k) {
            const std::optional<int> x = pz_value_to_column(g, filter.zero_re[k]);
            const std::optional<int> y = pz_value_to_row(g, filter.zero_im[k]);
            if (x && y) {
                canvas.ellipse(*x - 4, *y - 4, *x + 4, *y + 4);
                drawn.push_back({*x, *y});
            }
        }
    }
    return drawn;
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

void plot_poles_zeros(TGraphContext& c, TCanvas& canvas, extended re_min, extended re_max, extended im_min,
                      extended im_max)
{
    TGraphState& g = c.graphs;
    if (re_max > 1E10L) {
        re_max = 1E10L;
        c.ui.log_line("Frequência máxima limitada");
    }
    g.pz_remin = re_min;
    g.pz_remax = re_max;
    g.pz_immin = im_min;
    g.pz_immax = im_max;
    if (!(re_max > re_min) || !(im_max > im_min))
        g.grid = false;
    draw_pole_zero_axes(g, canvas, re_min, re_max, im_min, im_max);
    const std::vector<TPoint> drawn = draw_roots(g, canvas, c.table);
    // Poles and zeros are always in colour.
    if (g.legend)
        draw_legend(canvas, {g.pz_area_left, g.pz_area_top, g.pz_area_right, g.pz_area_bottom}, g,
                    std::clamp(c.table.nfil, 0, max_filters), false, drawn);
}

void repaint_poles_zeros(TGraphContext& c, TCanvas& canvas)
{
    if (c.graphs.out_of_date || !c.table.computed) {
        draw_out_of_date(canvas);
        return;
    }
    const TGraphState& g = c.graphs;
    plot_poles_zeros(c, canvas, g.pz_remin, g.pz_remax, g.pz_immin, g.pz_immax);
}

void Grafico5Click(TGraphContext& c, TCanvas& canvas)
{
    if (!c.table.computed)
        return;
    c.graphs.out_of_date = false;
    plot_poles_zeros(c, canvas, c.params.remin, c.params.remax, c.params.immin, c.params.immax);
    log_filters_left_out(c.ui, c.table);
}
