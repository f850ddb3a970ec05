/*
 * Draws the pole-zero plot: plot_poles_zeros stores the limits, has start_plot fix the frame,
 * copies its scales into the graph state's pz_ fields, then draws axes, each filter's roots and
 * the legend. The four conversions read those same pz_ fields, so they map pixels and values only
 * as the most recent pole-zero plot laid them out. Grafico5Click takes its limits from the
 * parameters, or from the band view when a transform is set; repaint_poles_zeros redraws with the
 * limits stored by the last plot.
 */
#include "graphs/pole_zero.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "graphs/plot_frame.h"
#include "model/text_forms.h"

namespace {

// Lays out the frame for the given limits and keeps its area and scales in the state before
// anything that converts values to pixels is called.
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

    // Without a grid an empty TGridLines is passed on to label_grid.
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

// The roots as drawn: the filter's own, or where the transform puts them.
std::vector<TComplex> drawn_roots(const TGraphState& g, const TComplex& r)
{
    // Without a transform the root is drawn where it lies, as a list of one.
    if (!g.transform)
        return {r};
    return transformed_roots(*g.transform, r);
}

// Crosses for the poles, circles for the zeros; later filters over earlier ones.
// The roots of the filters with results; the points drawn, for the legend to keep clear of.
std::vector<TPoint> draw_roots(const TGraphState& g, TCanvas& canvas, const TFilterTable& table)
{
    std::vector<TPoint> drawn;
    const auto cross = [&](const TComplex& r) {
        const std::optional<int> x = pz_value_to_column(g, r.re);
        const std::optional<int> y = pz_value_to_row(g, r.im);
        // A part that is not a number has no pixel, so that root is neither drawn nor kept for the
        // legend; a part beyond the area is held on its edge.
        if (!x || !y)
            return;
        canvas.line(*x - 3, *y - 3, *x + 4, *y + 4);
        canvas.line(*x - 3, *y + 3, *x + 4, *y - 4);
        drawn.push_back({*x, *y});
    };
    const auto circle = [&](const TComplex& r) {
        const std::optional<int> x = pz_value_to_column(g, r.re);
        const std::optional<int> y = pz_value_to_row(g, r.im);
        if (!x || !y)
            return;
        canvas.ellipse(*x - 4, *y - 4, *x + 4, *y + 4);
        drawn.push_back({*x, *y});
    };
    // The count is clamped so a bad nfil cannot index past the filter arrays, which are used from
    // 1 to nfil.
    const int nfil = std::clamp(table.nfil, 0, max_filters);
    for (int i = 1; i <= nfil; ++i) {
        if (table.filters[i].results_stale)
            continue;
        const TFilter& filter = table.filters[i];
        canvas.set_pen_colour(curve_colour(i));
        for (int k = 1; k <= std::min(filter.E.degree, max_order); ++k)
            for (const TComplex& r : drawn_roots(g, TComplex(filter.pole_re[k], filter.pole_im[k])))
                cross(r);
        // A P of degree 0 has no zeros; its zero arrays hold whatever was there before.
        for (int k = 1; k <= std::min(filter.P.degree, max_order); ++k)
            for (const TComplex& r : drawn_roots(g, TComplex(filter.zero_re[k], filter.zero_im[k])))
                circle(r);
        // The zeros at infinity of a transformed filter come into sight.
        if (g.transform && filter.P.degree < filter.E.degree)
            for (const TComplex& r :
                 transformed_roots(*g.transform, TComplex(std::numeric_limits<extended>::infinity(), 0)))
                circle(r);
    }
    return drawn;
}

}  // namespace

std::optional<int> pz_value_to_column(const TGraphState& g, extended v)
{
    // A linear map: with pz_x_scale 10 and pz_x_offset 200, the real part −3 falls at column 170
    // before clamping.
    return clamped_pixel(g.pz_x_scale * v + g.pz_x_offset, g.pz_area_left, g.pz_area_right);
}

std::optional<int> pz_value_to_row(const TGraphState& g, extended v)
{
    return clamped_pixel(g.pz_y_scale * v + g.pz_y_offset, g.pz_area_top, g.pz_area_bottom);
}

extended pz_column_to_real(const TGraphState& g, extended column)
{
    // The inverse of the column map: column 170 with the same scale and offset gives (170 − 200) /
    // 10 = −3.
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
    // The limits are stored after the cap on re_max, so a repaint uses the capped value.
    g.pz_remin = re_min;
    g.pz_remax = re_max;
    g.pz_immin = im_min;
    g.pz_immax = im_max;
    // The negated comparisons also catch NaN limits; the grid stays off in the state for later
    // plots too.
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
    // Nothing is plotted from stale or absent results; the notice takes the plot's place.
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
    // Cleared before plotting, so a later repaint draws the plot instead of the notice.
    c.graphs.out_of_date = false;
    if (const auto& t = c.graphs.transform) {
        // The s-plane in rad/s around the band: its poles lie within a width of the axis.
        const TBandView view = band_view(*t);
        const extended width = view.wmax - view.wmin;
        // With a band view from 0.5 to 2.5 rad/s the width is 2: the real axis runs from −1 to
        // 0.2, the imaginary from −2.5 to 2.5.
        plot_poles_zeros(c, canvas, -width / 2, width / 10, -view.wmax, view.wmax);
        return;
    }
    plot_poles_zeros(c, canvas, c.params.remin, c.params.remax, c.params.immin, c.params.immax);
    // Only the plot from the parameters logs the filters left out; the transformed view returns
    // before this.
    log_filters_left_out(c.ui, c.table);
}
