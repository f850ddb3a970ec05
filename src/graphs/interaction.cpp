#include "graphs/interaction.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "graphs/pole_zero.h"
#include "graphs/response.h"
#include "model/text_file.h"
#include "model/text_forms.h"

namespace {

// The ranges a key or a zoom changes; they replace the plot's only when every
// one is a finite number (a range grown beyond the largest real stays as it was).
struct TRanges {
    extended xmin, xmax, ymin, ymax;

    void store_into(extended& to_xmin, extended& to_xmax, extended& to_ymin, extended& to_ymax) const
    {
        if (!std::isfinite(xmin) || !std::isfinite(xmax) || !std::isfinite(ymin) || !std::isfinite(ymax))
            return;
        to_xmin = xmin;
        to_xmax = xmax;
        to_ymin = ymin;
        to_ymax = ymax;
    }
};

// The keys that both windows share, on (x, y) ranges; geometric: the horizontal
// changes are ratios, as on a logarithmic axis. False for a key that is not one.
bool change_ranges(TRanges& r, char key, bool geometric)
{
    switch (key) {
    case 'R':
        r.xmax = geometric ? r.xmin * ((r.xmax / r.xmin) * (r.xmax / r.xmin)) : r.xmin + 2 * (r.xmax - r.xmin);
        return true;
    case 'A':
        r.xmax = geometric ? r.xmin * std::sqrt(r.xmax / r.xmin) : r.xmin + (r.xmax - r.xmin) / 2;
        return true;
    case '+':
        r.ymax = r.ymin + (r.ymax - r.ymin) / 2;
        return true;
    case '-':
        r.ymax = r.ymin + 2 * (r.ymax - r.ymin);
        return true;
    case '<':
    case '>': {
        const bool left = key == '<';
        if (geometric) {
            const extended c = std::sqrt(std::sqrt(r.xmax / r.xmin));  // (xmax/xmin)^(1/4)
            r.xmin = left ? r.xmin / c : r.xmin * c;
            r.xmax = left ? r.xmax / c : r.xmax * c;
        } else {
            const extended c = (r.xmax - r.xmin) / 4;
            r.xmin = left ? r.xmin - c : r.xmin + c;
            r.xmax = left ? r.xmax - c : r.xmax + c;
        }
        return true;
    }
    case 'U':
    case 'D': {
        const extended c = (r.ymax - r.ymin) / 4;
        r.ymin = key == 'U' ? r.ymin + c : r.ymin - c;
        r.ymax = key == 'U' ? r.ymax + c : r.ymax - c;
        return true;
    }
    }
    return false;
}

char upper(char key)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
}

// The keys that mean the same in both windows; false for any other.
bool common_key(TGraphState& g, char key)
{
    switch (key) {
    case 'G': g.grid = !g.grid; return true;
    case 'N': g.legend = !g.legend; return true;
    }
    return false;
}

}  // namespace

TKeyAction graph_key(TGraphContext& c, char key)
{
    TGraphState& g = c.graphs;
    key = upper(key);
    TRanges r{g.plot_wmin, g.plot_wmax, g.plot_ymin, g.plot_ymax};
    // A ratio of limits that are not both positive means nothing; logscale can be
    // on over such a range only until the next plot switches it off, and that
    // plot is linear: the change is the linear one.
    const bool geometric = c.params.logscale && r.xmin > 0 && r.xmax > 0;
    if (change_ranges(r, key, geometric)) {
        r.store_into(g.plot_wmin, g.plot_wmax, g.plot_ymin, g.plot_ymax);
        return TKeyAction::redraw;
    }
    if (common_key(g, key))
        return TKeyAction::redraw;
    switch (key) {
    case 'L': c.params.logscale = !c.params.logscale; break;
    case 'C': g.black_white = !g.black_white; break;
    case 'M': g.mask.shown = g.mask.set && !g.mask.shown; break;
    case '#': return TKeyAction::resize_640x400;
    case 'S': return TKeyAction::save_curve;
    case 'I': return TKeyAction::save_image;
    }
    return TKeyAction::redraw;
}

TKeyAction pole_zero_key(TGraphState& g, char key)
{
    key = upper(key);
    TRanges r{g.pz_remin, g.pz_remax, g.pz_immin, g.pz_immax};
    if (change_ranges(r, key, false)) {
        r.store_into(g.pz_remin, g.pz_remax, g.pz_immin, g.pz_immax);
        return TKeyAction::redraw;
    }
    if (common_key(g, key))
        return TKeyAction::redraw;
    switch (key) {
    case '#': return TKeyAction::resize_640x400;
    case 'I': return TKeyAction::save_image;
    }
    return TKeyAction::redraw;
}

void scroll_legend(TGraphState& g, int rows, int nfil)
{
    g.legend_first = std::clamp(g.legend_first + rows, 1, std::max(nfil, 1));
}

void ask_curve_file(TGraphContext& c)
{
    TGraphState& g = c.graphs;
    TUserInterface& ui = c.ui;
    ui.ask_int("Salvar filtro número?", g.curve_number);
    // 0 is taken: it matches no filter, and the file comes out empty.
    if (g.curve_number < 0 || g.curve_number > c.table.nfil) {
        ui.log_line("Número de filtro inválido");
        g.curve_number = 1;
        g.save_curve = false;
        return;
    }
    const std::optional<std::string> path = ui.choose_save_file(TSaveFilter::last_used);
    if (!path) {
        g.save_curve = false;
        return;
    }
    g.curve_file = std::make_unique<TTextFileWriter>(*path);
    g.save_curve = true;
}

void draw_zoom_rect(const TGraphState& g, TCanvas& canvas)
{
    const TZoomRect& z = g.zoom_rect;
    canvas.set_pen_mode(TPenMode::exclusive_or);
    canvas.set_pen_style(TPenStyle::dotted);
    canvas.set_pen_colour(colour_red);
    canvas.set_brush_colour(colour_black);
    canvas.polyline({{z.x0, z.y0}, {z.x1, z.y0}, {z.x1, z.y1}, {z.x0, z.y1}, {z.x0, z.y0}});
    canvas.set_pen_mode(TPenMode::copy);
    canvas.set_pen_style(TPenStyle::solid);
}

void zoom_button_down(TGraphState& g, bool left_button, int x, int y)
{
    if (!left_button)
        return;
    g.zoom_rect = {x, y, x, y};
    g.dragging = true;
}

void zoom_mouse_move(TGraphState& g, TCanvas& canvas, int x, int y)
{
    if (!g.dragging)
        return;
    draw_zoom_rect(g, canvas);  // erases the band at the old corner
    g.zoom_rect.x1 = x;
    g.zoom_rect.y1 = y;
    draw_zoom_rect(g, canvas);
}

bool zoom_button_up(TGraphState& g, TCanvas& canvas)
{
    if (!g.dragging)
        return false;
    g.dragging = false;
    draw_zoom_rect(g, canvas);
    const TZoomRect& z = g.zoom_rect;
    return z.x0 < z.x1 && z.y0 < z.y1;
}

void graph_zoom(TGraphState& g)
{
    const TZoomRect& z = g.zoom_rect;
    // The top row of the band is the upper value.
    const TRanges r{column_to_frequency(g, z.x0), column_to_frequency(g, z.x1), row_to_value(g, z.y1),
                    row_to_value(g, z.y0)};
    r.store_into(g.plot_wmin, g.plot_wmax, g.plot_ymin, g.plot_ymax);
}

void pole_zero_zoom(TGraphState& g)
{
    const TZoomRect& z = g.zoom_rect;
    const TRanges r{pz_column_to_real(g, z.x0), pz_column_to_real(g, z.x1), pz_row_to_imaginary(g, z.y1),
                    pz_row_to_imaginary(g, z.y0)};
    r.store_into(g.pz_remin, g.pz_remax, g.pz_immin, g.pz_immax);
}

std::string graph_readout(const TGraphState& g, int x, int y)
{
    return "w=" + fmt_real(6, 4, column_to_frequency(g, x)) + ": " + fmt_real(6, 4, row_to_value(g, y));
}

std::string pole_zero_readout(const TGraphState& g, int x, int y)
{
    return "Re=" + fmt_real(6, 4, pz_column_to_real(g, x)) + " Im=" + fmt_real(6, 4, pz_row_to_imaginary(g, y));
}
