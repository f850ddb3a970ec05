/*
 * Draws the Monte Carlo envelope and histogram through one shared helper, axes, which clears the
 * paint box, draws the grid, the limits and both units, and returns the frame that maps values to
 * pixels. column and row turn values into pixels through that frame, and curve joins sample pairs
 * with a polyline. Each public function sets its caption first, so a call with too little data
 * sets only the caption.
 */
#include "graphs/parts_plots.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graphs/plot_frame.h"
#include "model/text_forms.h"

namespace {

// A grid, its frame and its limits, as the response plots draw theirs.
TPlotFrame axes(TCanvas& canvas, extended xmin, extended xmax, extended ymin, extended ymax, const std::string& x_unit,
                const std::string& y_unit)
{
    const TPlotFrame f = start_plot(canvas, xmin, xmax, ymin, ymax);
    const TGridLines lines = draw_grid(canvas, f, {false, xmax - xmin, xmin, xmax, ymin, ymax});
    // The decimals come from the same grid steps that draw_grid uses, with at least one for values
    // and two for frequencies, so the limits read like the grid labels.
    const int y_decimals = std::max(1, decimals_of_step(grid_step(ymax - ymin, value_step_offset)));
    const int x_decimals = std::max(2, decimals_of_step(grid_step(xmax - xmin, frequency_step_offset)));
    TLabelPlacer labels(canvas);
    draw_frame_and_limits(labels, f, fmt_real(6, y_decimals, ymax), fmt_real(6, y_decimals, ymin),
                          fmt_real(8, x_decimals, xmin), fmt_real(8, x_decimals, xmax));
    // The units go in before the grid labels, so place_if_free skips any grid value that would
    // touch them.
    labels.place_always(f.left - 2 - canvas.text_width(y_unit), (f.bottom + f.top) / 2 - 6, y_unit);
    labels.place_always(f.left - 2 - canvas.text_width(x_unit), f.bottom + 1, x_unit);
    label_grid(labels, f, lines);
    return f;
}

int column(const TPlotFrame& f, extended x)
{
    // Columns are held only within ±10^6, so a line running off either side keeps its slope; a NaN
    // lands on the left edge.
    return clamped_pixel(f.x_scale * x + f.x_offset, -1000000, 1000000).value_or(f.left);
}

int row(const TPlotFrame& f, extended y)
{
    // Beyond the area (an infinite attenuation at a transmission zero): its edge.
    return clamped_pixel(f.y_scale * y + f.y_offset, f.top, f.bottom).value_or(f.top);
}

// Stops at the shorter of x and y, so vectors of unequal length draw their common prefix.
void curve(TCanvas& canvas, const TPlotFrame& f, const std::vector<extended>& x, const std::vector<extended>& y,
           TColour colour, TPenStyle style)
{
    canvas.set_pen_mode(TPenMode::copy);
    canvas.set_pen_style(style);
    canvas.set_pen_colour(colour);
    std::vector<TPoint> points;
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
        points.push_back({column(f, x[i]), row(f, y[i])});
    canvas.polyline(points);
}

}  // namespace

void draw_envelope(TCanvas& canvas, const TEnvelope& e, const TPartsMask& mask, extended w_factor, extended a_top)
{
    canvas.set_caption(envelope_caption);
    // With fewer than two frequencies there is no range to map.
    if (e.w.size() < 2)
        return;
    std::vector<extended> w;
    for (const extended x : e.w)
        w.push_back(x * w_factor);
    // Example: Amin 40 dB and no a_top gives a top of 48 dB.
    const extended top = a_top > 0 ? a_top : 1.2L * mask.Amin;
    const TPlotFrame f = axes(canvas, w.front(), w.back(), 0, top, "w", "dB");
    curve(canvas, f, w, e.least, curve_colours[5], TPenStyle::dashed);
    curve(canvas, f, w, e.most, curve_colours[5], TPenStyle::dashed);
    curve(canvas, f, w, e.p5, curve_colours[4], TPenStyle::solid);
    curve(canvas, f, w, e.p95, curve_colours[4], TPenStyle::solid);
    curve(canvas, f, w, e.median, colour_white, TPenStyle::solid);
    // The mask: Amax over each pass band, Amin over each stop band (to Ω = ∞:
    // its far end only bounds the yield's grid), each band on its images at the
    // transformed filter's frequencies, and at the images of its edge a line up
    // or down from it.
    const TTransform& t = mask.transform;
    const auto shown = [&](extended Omega, int image) {
        const extended x = image_frequency(t, Omega, image == 0) * w_factor;
        // A stop band running to Ω = ∞ has no finite image, so it ends at the plot's right edge.
        return std::isfinite(x) ? std::clamp(x, w.front(), w.back()) : w.back();
    };
    canvas.set_pen_colour(colour_red);
    canvas.set_pen_style(TPenStyle::solid);
    for (const TPartsBand& b : mask.bands) {
        const int y = row(f, b.pass ? mask.Amax : mask.Amin);
        for (int i = 0; i < image_count(t); ++i) {
            const int a = column(f, shown(b.low, i));
            const int z = column(f, shown(b.pass ? b.high : std::numeric_limits<extended>::infinity(), i));
            const int x0 = std::min(a, z), x1 = std::max(a, z);
            // A band wholly outside the plotted range clamps both ends to one edge and draws
            // nothing.
            if (x1 > x0)
                canvas.line(x0, y, x1, y);
            // The edge is a pass band's upper end or a stop band's lower end; its line rises from
            // Amax to the top, or falls from Amin to the bottom.
            const extended edge = image_frequency(t, b.pass ? b.high : b.low, i == 0) * w_factor;
            if (edge >= w.front() && edge <= w.back()) {
                const int x = column(f, edge);
                canvas.line(x, y, x, b.pass ? f.top : f.bottom);
            }
        }
    }
}

void draw_histogram(TCanvas& canvas, const std::vector<extended>& worst_pass, extended Amax, int bins)
{
    canvas.set_caption(histogram_caption);
    if (worst_pass.empty() || bins < 1)
        return;
    const auto [low_it, high_it] = std::minmax_element(worst_pass.begin(), worst_pass.end());
    // The range takes in Amax, so its red line always falls within the plot.
    extended low = std::min(*low_it, Amax), high = std::max(*high_it, Amax);
    // When every value equals Amax, a 1 dB range keeps width above zero.
    if (!(high > low))
        high = low + 1;
    const extended width = (high - low) / bins;
    std::vector<std::int64_t> count(static_cast<std::size_t>(bins), 0);
    for (const extended a : worst_pass)
        ++count[static_cast<std::size_t>(std::clamp(static_cast<int>((a - low) / width), 0, bins - 1))];
    const std::int64_t most = *std::max_element(count.begin(), count.end());
    // Heights in % of the samples.
    const extended N = static_cast<extended>(worst_pass.size());
    // Example: 250 of 1000 samples in the tallest bar is 25 %, so the axis runs to 27.5 %.
    const extended top = 100 * most / N * 1.1L;
    const TPlotFrame f = axes(canvas, low, high, 0, top, "dB", "%");
    canvas.set_brush_colour(curve_colours[6]);
    for (int k = 0; k < bins; ++k) {
        const int x0 = column(f, low + k * width);
        const int x1 = column(f, low + (k + 1) * width);
        const int y = row(f, 100 * count[static_cast<std::size_t>(k)] / N);
        // Empty bins draw nothing; a bar is at least one pixel wide, so it stays visible when bins
        // outnumber columns.
        if (count[static_cast<std::size_t>(k)] > 0)
            canvas.fill_rect(x0, y, std::max(x1, x0 + 1), f.bottom);
    }
    canvas.set_pen_colour(colour_red);
    canvas.set_pen_style(TPenStyle::solid);
    const int x = column(f, Amax);
    canvas.line(x, f.top, x, f.bottom);
}
