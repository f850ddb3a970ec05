#include "graphs/plot_frame.h"

#include <cmath>

namespace {

// Beyond any screen, and far inside the range of int.
constexpr extended pixel_limit = 1 << 20;

}  // namespace

extended nearest(extended v)
{
    // The default rounding mode rounds ties to even.
    return std::nearbyint(v);
}

std::optional<int> to_pixel(extended v)
{
    if (std::isnan(v))
        return std::nullopt;
    if (v > pixel_limit)
        v = pixel_limit;
    else if (v < -pixel_limit)
        v = -pixel_limit;
    return static_cast<int>(nearest(v));
}

std::optional<int> clamped_pixel(extended v, int low, int high)
{
    if (std::isnan(v))
        return std::nullopt;
    if (v > high)
        return high;
    if (v < low)
        return low;
    return static_cast<int>(nearest(v));
}

extended grid_step(extended h, extended offset)
{
    const extended ln10 = std::log(10.0L);
    const extended e = nearest(std::log(h) / ln10 - offset);
    return std::exp(e * ln10);
}

void for_grid_values(extended step, extended low, extended high, bool decades,
                     const std::function<void(extended s, bool decade)>& line_at)
{
    if (!(step > 0) || !std::isfinite(step))
        return;
    extended s = step * nearest(low / step + 0.5L);
    if (!std::isfinite(s))
        return;
    while (s < high) {
        bool decade = false;
        if (decades && nearest(s / step) == 10) {
            step = 10 * step;
            decade = true;
        }
        line_at(s, decade);
        const extended next = s + step;
        if (!(next > s))  // an infinite s, or a step below half its last digit
            return;
        s = next;
    }
}

TPlotFrame start_plot(TCanvas& canvas, extended x_low, extended x_high, extended y_low, extended y_high)
{
    canvas.show_window();
    TPlotFrame f;
    f.left = 57;
    f.right = canvas.paint_box_width();
    f.top = 0;
    f.bottom = canvas.paint_box_height() - 13;

    canvas.set_pen_colour(colour_black);
    canvas.set_brush_colour(colour_black);
    canvas.fill_rect(0, 0, canvas.paint_box_width(), canvas.paint_box_height());

    f.y_scale = (f.bottom - f.top) / (y_low - y_high);
    f.y_offset = f.bottom - y_low * f.y_scale;
    f.x_scale = (f.right - f.left) / (x_high - x_low);
    f.x_offset = f.left - x_low * f.x_scale;
    return f;
}

void draw_grid(TCanvas& canvas, const TPlotFrame& f, bool log, extended h, extended xmin, extended xmax,
               extended ymin, extended ymax)
{
    canvas.set_pen_style(TPenStyle::dotted);
    canvas.set_pen_colour(colour_silver);
    for_grid_values(grid_step(h, 0.499999L), xmin, xmax, log, [&](extended s, bool decade) {
        if (decade)
            canvas.set_pen_colour(colour_yellow);
        if (const std::optional<int> c = to_pixel(f.x_scale * (log ? std::log(s) : s) + f.x_offset))
            canvas.line(*c, f.top, *c, f.bottom);
        if (log)
            canvas.set_pen_colour(colour_silver);
    });
    for_grid_values(grid_step(ymax - ymin, 0.5L), ymin, ymax, false, [&](extended s, bool) {
        if (const std::optional<int> r = to_pixel(f.y_scale * s + f.y_offset))
            canvas.line(f.left, *r, f.right, *r);
    });
}

void draw_frame_and_limits(TCanvas& canvas, const TPlotFrame& f, const std::string& ymax,
                           const std::string& ymin, const std::string& xmin, const std::string& xmax)
{
    canvas.set_pen_style(TPenStyle::solid);
    canvas.set_pen_colour(colour_white);
    canvas.frame_rect(f.left, f.top, f.right, f.bottom + 1);
    label_right_at(canvas, f.left - 2, f.top, ymax);
    label_right_at(canvas, f.left - 2, f.bottom - 12, ymin);
    label_at(canvas, f.left + 1, f.bottom + 1, xmin);
    label_right_at(canvas, f.right - 2, f.bottom + 1, xmax);
}

void label_at(TCanvas& canvas, int x, int y, const std::string& text)
{
    canvas.set_font_colour(colour_yellow);
    canvas.set_brush_colour(colour_black);
    canvas.text_out(x, y, text);
}

void label_right_at(TCanvas& canvas, int right_end, int y, const std::string& text)
{
    label_at(canvas, right_end - canvas.text_width(text), y, text);
}
