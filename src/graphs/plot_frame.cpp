#include "graphs/plot_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <mpfr.h>

#include "model/text_forms.h"
#include "synthesis/outcome.h"

namespace {

// Beyond any screen, and far inside the range of int.
constexpr extended pixel_limit = 1 << 20;

// log10 h to these bits tells on which side of a power of ten any extended h lies.
constexpr mpfr_prec_t grid_step_bits = 256;

// Room kept free around a label, so that neighbours do not touch.
constexpr int label_gap = 3;

// The legend's stretch of pen, its margins and its marks of hidden rows.
constexpr int legend_sample = 24;
constexpr int legend_margin = 4;
constexpr const char* legend_more_above = "▲ PgUp";
constexpr const char* legend_more_below = "▼ PgDn";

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
    // A range typed as 0.01 is stored a rounding away from it, where log10 h −
    // 0.5 lies within a rounding of a tie: extended's ln and exp would let the
    // last bit of the machine's libm choose the step. MPFR rounds correctly,
    // so the range's own side of the tie decides, on every machine, and the
    // step is the power of ten rounded once.
    mpfr_t x, y;
    mpfr_init2(x, grid_step_bits);
    mpfr_init2(y, grid_step_bits);
    mpfr_set_ld(x, h, MPFR_RNDN);
    mpfr_log10(x, x, MPFR_RNDN);
    mpfr_set_ld(y, offset, MPFR_RNDN);
    mpfr_sub(x, x, y, MPFR_RNDN);
    mpfr_rint(x, x, MPFR_RNDN);  // ties to even
    mpfr_exp10(x, x, MPFR_RNDN);
    const extended step = mpfr_get_ld(x, MPFR_RNDN);
    mpfr_clear(y);
    mpfr_clear(x);
    return step;
}

int decimals_of_step(extended step)
{
    if (!(step > 0) || !std::isfinite(step))
        return 0;
    // Beyond 18 decimals the text forms write zeros only.
    return static_cast<int>(std::clamp(-nearest(std::log10(step)), 0.0L, 18.0L));
}

void for_grid_values(extended step, extended low, extended high, bool decades,
                     const std::function<void(extended s, extended step, bool decade)>& line_at)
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
        line_at(s, step, decade);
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
    f.right = canvas.plot_right();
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

TGridLines draw_grid(TCanvas& canvas, const TPlotFrame& f, const TGridSpec& grid)
{
    TGridLines lines;
    canvas.set_pen_style(TPenStyle::dotted);
    canvas.set_pen_colour(colour_silver);
    const extended x_step = grid_step(grid.h, frequency_step_offset);
    for_grid_values(x_step, grid.xmin, grid.xmax, grid.log, [&](extended s, extended step, bool decade) {
        if (decade)
            canvas.set_pen_colour(colour_yellow);
        if (const std::optional<int> c = to_pixel(f.x_scale * (grid.log ? std::log(s) : s) + f.x_offset)) {
            canvas.line(*c, f.top, *c, f.bottom);
            lines.vertical.push_back({*c, text_fixed(s, 0, decimals_of_step(step))});
        }
        if (grid.log)
            canvas.set_pen_colour(colour_silver);
    });
    const extended y_step = grid_step(grid.ymax - grid.ymin, value_step_offset);
    for_grid_values(y_step, grid.ymin, grid.ymax, false, [&](extended s, extended step, bool) {
        if (const std::optional<int> r = to_pixel(f.y_scale * s + f.y_offset)) {
            canvas.line(f.left, *r, f.right, *r);
            lines.horizontal.push_back({*r, text_fixed(s, 0, decimals_of_step(step))});
        }
    });
    return lines;
}

TLabelPlacer::TLabelPlacer(TCanvas& canvas) : canvas_(canvas) {}

TLabelPlacer::TBox TLabelPlacer::box_of(int x, int y, const std::string& text)
{
    // The blanks that right-align a number hide nothing.
    const std::size_t first = std::min(text.find_first_not_of(' '), text.size());
    const int left = x + canvas_.text_width(text.substr(0, first));
    return {left, y, x + canvas_.text_width(text), y + canvas_.text_height()};
}

void TLabelPlacer::place_always(int x, int y, const std::string& text)
{
    label_at(canvas_, x, y, text);
    placed_.push_back(box_of(x, y, text));
}

bool TLabelPlacer::place_if_free(int x, int y, const std::string& text)
{
    const TBox b = box_of(x, y, text);
    // Under the area the margin is the limits' own: a font taller than it is cut
    // at the bottom of the paint box for every label alike.
    if (b.left < 0 || b.top < 0 || b.right > canvas_.paint_box_width())
        return false;
    for (const TBox& p : placed_)
        if (b.left < p.right + label_gap && p.left < b.right + label_gap && b.top < p.bottom && p.top < b.bottom)
            return false;
    label_at(canvas_, x, y, text);
    placed_.push_back(b);
    return true;
}

void draw_frame_and_limits(TLabelPlacer& labels, const TPlotFrame& f, const std::string& ymax,
                           const std::string& ymin, const std::string& xmin, const std::string& xmax)
{
    TCanvas& canvas = labels.canvas();
    canvas.set_pen_style(TPenStyle::solid);
    canvas.set_pen_colour(colour_white);
    canvas.frame_rect(f.left, f.top, f.right, f.bottom + 1);
    labels.place_always(f.left - 2 - canvas.text_width(ymax), f.top, ymax);
    labels.place_always(f.left - 2 - canvas.text_width(ymin), f.bottom - 12, ymin);
    labels.place_always(f.left + 1, f.bottom + 1, xmin);
    labels.place_always(f.right - 2 - canvas.text_width(xmax), f.bottom + 1, xmax);
}

void label_grid(TLabelPlacer& labels, const TPlotFrame& f, const TGridLines& lines)
{
    TCanvas& canvas = labels.canvas();
    const int half_height = canvas.text_height() / 2;
    for (const TGridLine& line : lines.horizontal)
        labels.place_if_free(f.left - 2 - canvas.text_width(line.label), line.pixel - half_height, line.label);
    for (const TGridLine& line : lines.vertical)
        labels.place_if_free(line.pixel - canvas.text_width(line.label) / 2, f.bottom + 1, line.label);
}

void label_unit(TLabelPlacer& labels, const TPlotFrame& f, const TGridLines& lines, const std::string& unit)
{
    TCanvas& canvas = labels.canvas();
    const int x = f.left - 2 - canvas.text_width(unit);
    const int middle = (f.bottom + f.top) / 2;
    const int half_height = canvas.text_height() / 2;
    // The middle, then the rows halfway between two grid lines, nearest to the middle first.
    std::vector<int> rows{middle};
    for (std::size_t k = 1; k < lines.horizontal.size(); ++k)
        rows.push_back((lines.horizontal[k - 1].pixel + lines.horizontal[k].pixel) / 2);
    std::stable_sort(rows.begin() + 1, rows.end(),
                     [middle](int a, int b) { return std::abs(a - middle) < std::abs(b - middle); });
    for (const int row : rows)
        if (row - half_height >= f.top && row + half_height <= f.bottom &&
            labels.place_if_free(x, row - half_height, unit))
            return;
    labels.place_always(x, middle - half_height, unit);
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

void set_curve_pen(TCanvas& canvas, int i, bool black_white)
{
    if (black_white) {
        // Dashes are all that tells white curves apart.
        constexpr TPenStyle styles[] = {TPenStyle::solid, TPenStyle::dashed, TPenStyle::dash_dot,
                                        TPenStyle::dash_dot_dot};
        canvas.set_pen_colour(colour_white);
        canvas.set_pen_style(styles[(i - 1) % 4]);
        return;
    }
    canvas.set_pen_colour(curve_colour(i));
    canvas.set_pen_style(curve_style(i));
}

int legend_rows(int area_height, int text_height)
{
    return (area_height - 2 * legend_margin - 4) / (text_height + 1);
}

namespace {

struct TPanel {
    int left, top, right, bottom;
};

// The corner of the area for a panel of that size that covers the fewest points.
TPanel quietest_corner(const TPlotFrame& f, int width, int height, const std::vector<TPoint>& drawn)
{
    const int left_x = f.left + legend_margin;
    const int right_x = f.right - legend_margin - width;
    const int top_y = f.top + legend_margin;
    const int bottom_y = f.bottom - legend_margin - height;
    const TPanel corners[] = {{right_x, top_y, right_x + width, top_y + height},
                              {left_x, top_y, left_x + width, top_y + height},
                              {right_x, bottom_y, right_x + width, bottom_y + height},
                              {left_x, bottom_y, left_x + width, bottom_y + height}};
    const TPanel* best = &corners[0];
    std::size_t fewest = drawn.size() + 1;
    for (const TPanel& c : corners) {
        if (c.top < f.top)
            continue;  // taller than the area: the top right only
        const auto covered = static_cast<std::size_t>(std::count_if(drawn.begin(), drawn.end(), [&](TPoint p) {
            return p.x >= c.left - 1 && p.x <= c.right + 1 && p.y >= c.top - 1 && p.y <= c.bottom + 1;
        }));
        if (covered < fewest) {
            fewest = covered;
            best = &c;
        }
    }
    return *best;
}

}  // namespace

void draw_legend(TCanvas& canvas, const TPlotFrame& f, TGraphState& g, int nfil, bool black_white,
                 const std::vector<TPoint>& drawn)
{
    const int row_height = canvas.text_height() + 1;
    const int fit = legend_rows(f.bottom - f.top, canvas.text_height());
    if (nfil < 1 || fit < 3)
        return;
    // When not all fit, the first and last rows are kept for the marks.
    const bool scrolls = nfil > fit;
    const int shown = scrolls ? fit - 2 : nfil;
    g.legend_first = scrolls ? std::clamp(g.legend_first, 1, nfil - shown + 1) : 1;
    const int first = g.legend_first;
    const int last = first + shown - 1;

    int text_width = canvas.text_width(fmt_int(nfil));
    if (scrolls)
        text_width = std::max({text_width, canvas.text_width(legend_more_above), canvas.text_width(legend_more_below)});
    const int rows = scrolls ? fit : nfil;
    const int width = 2 + legend_sample + legend_margin + text_width + 2;
    if (f.right - legend_margin - width <= f.left)
        return;  // no room beside the axis
    const TPanel panel = quietest_corner(f, width, rows * row_height + 4, drawn);
    const int left = panel.left;
    const int right = panel.right;
    const int top = panel.top;
    const int bottom = panel.bottom;
    canvas.set_pen_style(TPenStyle::solid);
    canvas.set_pen_colour(colour_silver);
    canvas.set_brush_colour(colour_black);
    canvas.fill_rect(left, top, right, bottom);
    canvas.frame_rect(left, top, right, bottom);

    int y = top + 2;
    const int text_x = left + 2 + legend_sample + legend_margin;
    if (scrolls) {
        if (first > 1)
            label_at(canvas, text_x, y, legend_more_above);
        y += row_height;
    }
    for (int i = first; i <= last; ++i, y += row_height) {
        set_curve_pen(canvas, i, black_white);
        const int middle = y + row_height / 2;
        canvas.line(left + 2, middle, left + 2 + legend_sample, middle);
        canvas.set_font_colour(black_white ? colour_white : curve_colour(i));
        canvas.set_brush_colour(colour_black);
        canvas.text_out(text_x, y, fmt_int(i));
    }
    if (scrolls && last < nfil)
        label_at(canvas, text_x, y, legend_more_below);
    canvas.set_pen_style(TPenStyle::solid);
}

void log_filters_left_out(TUserInterface& ui, const TFilterTable& table)
{
    const std::vector<int> without = filters_where(table, &TFilter::results_stale);
    if (table.computed && !without.empty())
        ui.log_line("* Filtros sem resultados: " + filter_number_list(without) +
                    " (a especificação mudou depois do cálculo); fora do gráfico");
}

void draw_out_of_date(TCanvas& canvas)
{
    const int width = canvas.paint_box_width();
    const int height = canvas.paint_box_height();
    canvas.set_pen_colour(colour_black);
    canvas.set_brush_colour(colour_black);
    canvas.fill_rect(0, 0, width, height);
    int y = height / 2 - canvas.text_height();
    for (const char* line : out_of_date_text) {
        const std::string text = line;
        label_at(canvas, std::max(0, (width - canvas.text_width(text)) / 2), y, text);
        y += canvas.text_height() + 2;
    }
}
