#include "graphs/response.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "engine/poly.h"
#include "graphs/plot_frame.h"
#include "model/text_forms.h"

namespace {

const char* const captions[] = {"", "Função característica normalizada", "Módulo", "Atraso de grupo",
                                "Fase"};
const char* const units[] = {"", "(*)", "dB", "seg", "deg"};

bool known_kind(int kind)
{
    return kind >= kind_characteristic && kind <= kind_phase;
}

// The degree of a polynomial as far as its array reaches: a filter that is
// being computed, or was never computed, may hold any degree.
int top_degree(const TPoly& p)
{
    return std::clamp(p.degree, -1, max_poly_degree);
}

struct TJw {
    extended re = 0;
    extended im = 0;
};

// Σ coef[k]·(jw)^k without cte: v := v·jw + coef[k] from the highest
// coefficient down, that is (re, im) := (coef[k] − w·im, w·re).
TJw value_at_jw(const TPoly& p, extended w)
{
    TJw v;
    for (int k = top_degree(p); k >= 0; --k) {
        const extended re = p.coef[k] - w * v.im;
        v.im = w * v.re;
        v.re = re;
    }
    return v;
}

extended squared_magnitude(TJw v)
{
    return v.re * v.re + v.im * v.im;
}

extended curve_value(int kind, const TFilter& filter, const TPoly& dE, extended w)
{
    switch (kind) {
    case kind_characteristic: return characteristic_value(filter, w);
    case kind_magnitude: return magnitude_value(filter, w);
    case kind_group_delay: return group_delay_value(filter.E, dE, w);
    case kind_phase: return phase_value(filter, w);
    }
    return NAN;
}

// The curve file's line: frequency and value in the default exponent form.
void write_curve_line(TGraphState& g, extended w, extended y)
{
    g.curve_file->write_line(text_exp(w, 23) + " " + text_exp(y, 23));
}

}  // namespace

TComplexQuotient complex_divide(extended a, extended b, extended c, extended d)
{
    if (c != 0 && d != 0) {
        // Neither c² nor d² is formed: no overflow for large divisors.
        const extended k = 1 / (c / d + d / c);
        return {k * (a / d + b / c), k * (b / d - a / c)};
    }
    const extended k = 1 / (c * c + d * d);
    return {k * (a * c + b * d), k * (b * c - a * d)};
}

extended compressed_characteristic(extended K)
{
    if (std::fabs(K) <= 1)
        return K;
    // Continuous at ±1; K = ±100 becomes ±3.
    return std::copysign(1 + std::log10(std::fabs(K)), K);
}

extended characteristic_value(const TFilter& filter, extended w)
{
    // alfa·X(w)/Yr(w) with Yr(w) = w^n·Y(1/w) = Σ Y.coef[k]·w^(n−k).
    const int n = std::clamp(filter.n, 0, max_poly_degree);
    extended x = 0;
    for (int k = n; k >= 0; --k)
        x = x * w + filter.X.coef[k];
    extended yr = 0;
    for (int k = 0; k <= n; ++k)
        yr = yr * w + filter.Y.coef[k];
    const extended K = filter.alfa * filter.X.cte * x / (filter.Y.cte * yr);
    return compressed_characteristic(K);
}

extended magnitude_value(const TFilter& filter, extended w)
{
    extended e = squared_magnitude(value_at_jw(filter.E, w)) * filter.E.cte * filter.E.cte;
    if (e == 0)
        e = 1E-20L;
    extended q = squared_magnitude(value_at_jw(filter.P, w)) * filter.P.cte * filter.P.cte / e;
    if (q == 0)
        q = 1E-20L;  // a transmission zero on the sample: about −200 dB
    return 4.342944818L * std::log(q);
}

extended group_delay_value(const TPoly& E, const TPoly& dE, extended w)
{
    // d/dw arg E(jw) = Re(E′(jw)/E(jw)); the constants cancel.
    const TJw e = value_at_jw(E, w);
    const TJw de = value_at_jw(dE, w);
    return (de.re * e.re + de.im * e.im) / squared_magnitude(e);
}

extended phase_value(const TFilter& filter, extended w)
{
    const TJw p = value_at_jw(filter.P, w);
    const TJw e = value_at_jw(filter.E, w);
    const TComplexQuotient h = complex_divide(p.re, p.im, e.re, e.im);
    extended y = std::atan(h.im / h.re) * 180 / std::numbers::pi_v<extended>;
    if (h.re < 0) {
        if (h.im > 0)
            y = y + 180;
        else
            y = y - 180;
    }
    return y;
}

std::optional<int> value_to_row(const TGraphState& g, extended y)
{
    return clamped_pixel(g.y_scale * y + g.y_offset, g.area_top, g.area_bottom);
}

extended column_to_frequency(const TGraphState& g, extended column)
{
    const extended u = (column - g.x_offset) / g.x_scale;
    return g.plot_log ? std::exp(u) : u;
}

extended row_to_value(const TGraphState& g, extended row)
{
    return (row - g.y_offset) / g.y_scale;
}

void draw_axes(TGraphState& g, TCanvas& canvas, bool log, extended wmin, extended wmax,
               extended ymin, extended ymax)
{
    // Equal limits give infinite scales: equal frequency limits leave no column
    // with a frequency (no curve is drawn), equal value limits put the samples
    // on the edges.
    const TPlotFrame f =
        start_plot(canvas, log ? std::log(wmin) : wmin, log ? std::log(wmax) : wmax, ymin, ymax);
    g.area_left = f.left;
    g.area_top = f.top;
    g.area_right = f.right;
    g.area_bottom = f.bottom;
    g.x_scale = f.x_scale;
    g.x_offset = f.x_offset;
    g.y_scale = f.y_scale;
    g.y_offset = f.y_offset;

    if (g.grid) {
        // On a logarithmic axis a wide range takes its first step from wmin.
        const extended h = log && wmin < wmax - wmin ? wmin : wmax - wmin;
        draw_grid(canvas, f, log, h, wmin, wmax, ymin, ymax);
    }
    draw_frame_and_limits(canvas, f, fmt_real(6, 2, ymax), fmt_real(6, 2, ymin), fmt_real(8, 3, wmin),
                          fmt_real(8, 3, wmax));
    if (known_kind(g.plot_kind))
        label_right_at(canvas, f.left - 2, (f.bottom + f.top) / 2 - 6, units[g.plot_kind]);
    label_at(canvas, (f.right + f.left) / 2 - 14, f.bottom + 1, "rad/s");
}

void plot_response(TState& st, TUserInterface& ui, TCanvas& canvas, int kind, extended wmin,
                   extended wmax, extended ymin, extended ymax)
{
    TGraphState& g = st.graphs;
    if (wmax > 1E10L)
        wmax = 1E10L;
    if (wmin > 1E10L)
        wmin = 1E10L;
    g.plot_kind = kind;
    g.plot_wmin = wmin;
    g.plot_wmax = wmax;
    g.plot_ymin = ymin;
    g.plot_ymax = ymax;
    if (known_kind(kind))
        canvas.set_caption(captions[kind]);
    if (wmin <= 0 || wmax <= 0)
        st.params.logscale = false;  // the parameter itself: later plots are linear too
    if (wmax <= wmin || ymax <= ymin)
        g.grid = false;
    g.plot_log = st.params.logscale;
    draw_axes(g, canvas, st.params.logscale, wmin, wmax, ymin, ymax);

    // A failed write ends the curve file; the plot is finished before the error
    // is reported.
    std::exception_ptr write_error;

    const int nfil = std::clamp(st.table.nfil, 0, max_filters);
    for (int i = 1; i <= nfil; ++i) {
        const TFilter& filter = st.table.filters[i];
        canvas.set_pen_colour(g.black_white ? colour_white : curve_colour(i));
        TPoly dE;
        if (kind == kind_group_delay) {
            // E′(s), once per filter.
            TPolyStack<extended> s;
            s.acc_x = filter.E;
            s.acc_x.degree = std::max(top_degree(filter.E), 0);
            poly_derive(s);
            dE = s.acc_x;
        }
        const bool saving = g.save_curve && g.curve_file && i == g.curve_number;
        std::optional<int> previous_row;
        for (int x = g.area_left; x <= g.area_right; ++x) {
            const extended w = column_to_frequency(g, x);
            const extended y = curve_value(kind, filter, dE, w);
            const std::optional<int> row = value_to_row(g, y);
            if (saving && g.curve_file) {
                try {
                    write_curve_line(g, w, y);
                } catch (const TIoError&) {
                    write_error = std::current_exception();
                    g.curve_file.reset();
                }
            }
            // A sample without a value (0/0 on a pole of K or a zero of E(jw), or
            // an undefined mapping) breaks the curve.
            if (x > g.area_left && previous_row && row)
                canvas.line(x - 1, *previous_row, x, *row);
            previous_row = row;
        }
    }

    if (g.save_curve) {
        g.save_curve = false;
        if (g.curve_file) {
            const std::string name = g.curve_file->path();
            try {
                g.curve_file->close();
            } catch (const TIoError&) {
                write_error = std::current_exception();
            }
            g.curve_file.reset();
            if (!write_error)
                ui.log_line("Curva #" + fmt_int(g.curve_number) + " salva em " + name);
        }
    }
    if (write_error)
        std::rethrow_exception(write_error);
}

namespace {

void plot_from_params(TState& st, TUserInterface& ui, TCanvas& canvas, int kind, extended ymin, extended ymax)
{
    if (st.table.computed)
        plot_response(st, ui, canvas, kind, st.params.wmin, st.params.wmax, ymin, ymax);
}

}  // namespace

void Grafico1Click(TState& st, TUserInterface& ui, TCanvas& canvas)
{
    plot_from_params(st, ui, canvas, kind_characteristic, st.params.kmin, st.params.kmax);
}

void Grafico2Click(TState& st, TUserInterface& ui, TCanvas& canvas)
{
    plot_from_params(st, ui, canvas, kind_magnitude, st.params.tmin, st.params.tmax);
}

// The phase is kind 4 and the group delay kind 3.
void Grafico3Click(TState& st, TUserInterface& ui, TCanvas& canvas)
{
    plot_from_params(st, ui, canvas, kind_phase, st.params.fmin, st.params.fmax);
}

void Grafico4Click(TState& st, TUserInterface& ui, TCanvas& canvas)
{
    plot_from_params(st, ui, canvas, kind_group_delay, st.params.dmin, st.params.dmax);
}
