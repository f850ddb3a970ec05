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

void clear_paint_box(TCanvas& canvas)
{
    canvas.set_pen_colour(colour_black);
    canvas.set_brush_colour(colour_black);
    canvas.fill_rect(0, 0, canvas.paint_box_width(), canvas.paint_box_height());
}

void frame_area(TCanvas& canvas, int left, int top, int right, int bottom)
{
    canvas.set_pen_style(TPenStyle::solid);
    canvas.set_pen_colour(colour_white);
    canvas.frame_rect(left, top, right, bottom + 1);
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
