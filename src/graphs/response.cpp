#include "graphs/response.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <vector>

#include "graphs/chebyshev_form.h"
#include "graphs/factored_response.h"
#include "graphs/plot_frame.h"
#include "engine/poly.h"
#include "model/text_forms.h"
#include "networks/filter_circuits.h"
#include "networks/ladder_chain.h"
#include "numeric/complex.h"
#include "numeric/horner.h"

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

// Σ coef[k]·(jw)^k without cte.
TComplex value_at_jw(const TPoly& p, extended w)
{
    const TComplex jw(0, w);
    if (p.degree <= max_poly_degree)
        return horner(p, jw);
    TPoly held = p;
    held.degree = top_degree(p);
    return horner(held, jw);
}

// The value of the kind from the polynomials, in extended.
extended polynomial_value(int kind, const TFilter& filter, const TPoly& dE, extended w)
{
    switch (kind) {
    case kind_characteristic: return characteristic_value(filter, w);
    case kind_magnitude: return magnitude_value(filter, w);
    case kind_group_delay: {
        const extended d = filter_group_delay(filter, w);
        return std::isfinite(d) ? d : group_delay_value(filter.E, dE, w);
    }
    case kind_phase: return phase_value(filter, w);
    }
    return NAN;
}

// The value of the kind for the transformed filter at the axis frequency x
// (Hz or rad/s), in extended: H(p(jw)) from P and E.
extended transformed_value(int kind, const TFilter& filter, const TTransform& t, bool hz, extended x)
{
    const extended w = hz ? 2 * std::numbers::pi_v<extended> * x : x;
    switch (kind) {
    case kind_magnitude: {
        extended q = squared_magnitude(transformed_response(filter, t, w));
        if (q == 0)
            q = 1E-20L;  // a transmission zero on the sample
        return 10 * std::log10(q);
    }
    case kind_phase: return argument(transformed_response(filter, t, w)) * 180 / std::numbers::pi_v<extended>;
    case kind_group_delay: return transformed_group_delay(filter, t, w);
    }
    return NAN;
}

// The frequencies of the pixel columns area_left..area_right of the current
// plot, in extended for the curve file and in double for the curves. They
// change with every zoom, and are shared by all the filters of one repaint.
struct TSampleColumns {
    int first = 0;
    std::vector<extended> w;
    std::vector<double> w_double;

    int count() const { return static_cast<int>(w.size()); }
};

TSampleColumns sample_columns(const TGraphState& g)
{
    TSampleColumns columns;
    columns.first = g.area_left;
    for (int x = g.area_left; x <= g.area_right; ++x) {
        columns.w.push_back(column_to_frequency(g, x));
        columns.w_double.push_back(static_cast<double>(columns.w.back()));
    }
    return columns;
}

// The curve file on its way through one plot: the lines of filter
// curve_number, then closed and logged. A failed write ends the file; the plot
// is finished before the error is reported.
class TCurveFileWriting {
public:
    explicit TCurveFileWriting(TGraphState& g) : g_(g) {}

    bool writes(int i) const { return g_.save_curve && g_.curve_file && i == g_.curve_number; }

    void write_line(extended w, extended y)
    {
        if (!g_.curve_file)
            return;
        try {
            g_.curve_file->write_line(text_exp(w, 23) + " " + text_exp(y, 23));
        } catch (const TIoError&) {
            error_ = std::current_exception();
            g_.curve_file.reset();
        }
    }

    void finish(TUserInterface& ui)
    {
        if (g_.save_curve) {
            g_.save_curve = false;
            if (g_.curve_file) {
                const std::string name = g_.curve_file->path();
                try {
                    g_.curve_file->close();
                } catch (const TIoError&) {
                    error_ = std::current_exception();
                }
                g_.curve_file.reset();
                if (!error_)
                    ui.log_line("Curva #" + fmt_int(g_.curve_number) + " salva em " + name);
            }
        }
        if (error_)
            std::rethrow_exception(error_);
    }

private:
    TGraphState& g_;
    std::exception_ptr error_;
};

// The curve of filter i from the polynomials in extended, each sample written
// to the curve file on the way.
void polynomial_curve(int kind, const TFilter& filter, const TSampleColumns& columns, TCurveFileWriting& file,
                      std::vector<double>& y)
{
    const TPoly dE = kind == kind_group_delay ? derivative(filter.E) : TPoly{};
    for (int k = 0; k < columns.count(); ++k) {
        const extended value = polynomial_value(kind, filter, dE, columns.w[k]);
        file.write_line(columns.w[k], value);
        y[k] = static_cast<double>(value);
    }
}

// The curve of a filter for the screen, in double precision: the characteristic
// function from Chebyshev series of X and Y, the others from the poles and zeros
// when they are the roots of the polynomials. The samples left without a value
// (and every sample of a filter without usable roots) come from the polynomials.
void screen_curve(const TGraphState& g, int kind, const TFilter& filter, const TSampleColumns& columns,
                  std::vector<double>& y)
{
    const int count = columns.count();
    const std::optional<TFactoredFilter> factored =
        kind == kind_characteristic ? std::nullopt : factored_filter(filter);
    if (kind == kind_characteristic)
        characteristic_samples(characteristic_form(filter), columns.w_double.data(), y.data(), count,
                               {static_cast<double>(g.plot_ymin), static_cast<double>(g.plot_ymax)});
    else if (!factored)
        std::fill(y.begin(), y.end(), NAN);
    else if (kind == kind_magnitude)
        magnitude_samples(*factored, columns.w_double.data(), y.data(), count);
    else if (kind == kind_phase)
        phase_samples(*factored, columns.w_double.data(), y.data(), count);
    else
        group_delay_samples(*factored, columns.w_double.data(), y.data(), count);
    const TPoly dE = kind == kind_group_delay ? derivative(filter.E) : TPoly{};
    for (int k = 0; k < count; ++k)
        if (std::isnan(y[k]) && !std::isnan(columns.w[k]))
            y[k] = static_cast<double>(polynomial_value(kind, filter, dE, columns.w[k]));
}

// The rows of the samples, held on the area's edges; nothing for a sample
// without a value. In double: a row needs no more.
std::optional<int> sample_row(const TGraphState& g, double y_scale, double y_offset, double y)
{
    const double r = y_scale * y + y_offset;
    if (std::isnan(r))
        return std::nullopt;
    if (r > g.area_bottom)
        return g.area_bottom;
    if (r < g.area_top)
        return g.area_top;
    return static_cast<int>(std::nearbyint(r));
}

// The samples as polylines from column to column; a sample without a value
// breaks the curve.
// `drawn` gathers the points of the curve, for the legend to keep clear of.
void draw_samples(TCanvas& canvas, const TGraphState& g, int first_column, const std::vector<double>& y,
                  std::vector<TPoint>& drawn)
{
    const auto y_scale = static_cast<double>(g.y_scale);
    const auto y_offset = static_cast<double>(g.y_offset);
    std::vector<TPoint> run;
    run.reserve(y.size());
    const auto flush = [&] {
        if (run.size() >= 2)
            canvas.polyline(run);
        run.clear();
    };
    for (std::size_t k = 0; k < y.size(); ++k) {
        const std::optional<int> row = sample_row(g, y_scale, y_offset, y[k]);
        if (!row) {
            flush();
            continue;
        }
        run.push_back({first_column + static_cast<int>(k), *row});
        drawn.push_back(run.back());
    }
    flush();
}

void limit_frequencies(extended& wmin, extended& wmax)
{
    if (wmax > 1E10L)
        wmax = 1E10L;
    if (wmin > 1E10L)
        wmin = 1E10L;
}

void remember_ranges(TGraphState& g, int kind, extended wmin, extended wmax, extended ymin, extended ymax)
{
    g.plot_kind = kind;
    g.plot_wmin = wmin;
    g.plot_wmax = wmax;
    g.plot_ymin = ymin;
    g.plot_ymax = ymax;
}

// A frequency limit that is not positive switches the logarithmic axis off (the
// parameter itself: later plots are linear too); crossed or equal limits switch
// the grid off.
void switch_off_what_the_ranges_forbid(TGraphContext& c, extended wmin, extended wmax, extended ymin,
                                       extended ymax)
{
    if (wmin <= 0 || wmax <= 0)
        c.params.logscale = false;
    if (wmax <= wmin || ymax <= ymin)
        c.graphs.grid = false;
}

// The magnitude (dB), phase (degrees) or group delay (s) of a real ladder at
// the columns' frequencies, along its chain: normalised rad/s, or the axis'
// unit of a transform.
void real_ladder_curve(const TGraphState& g, int kind, const TCircuit& c, const TSampleColumns& columns,
                       std::vector<double>& y)
{
    const std::optional<TLadderChain> chain = ladder_chain(c);
    const std::vector<extended> values = element_values<extended>(c);
    const extended unit = g.transform && g.transform_hz ? 2 * std::numbers::pi_v<extended> : 1;
    for (int k = 0; k < columns.count(); ++k) {
        const extended w = columns.w[static_cast<std::size_t>(k)] * unit;
        extended value = NAN;
        if (kind == kind_magnitude) {
            const extended gain = chain ? chain_gain<extended>(*chain, values, w) : transducer_gain(c, w);
            value = 10 * std::log10(std::max(gain, 1E-20L));
        } else if (chain && kind == kind_phase) {
            value = argument(chain_response(*chain, values, w)) * 180 / std::numbers::pi_v<extended>;
        } else if (chain && kind == kind_group_delay) {
            value = chain_group_delay(*chain, values, w);
        }
        y[static_cast<std::size_t>(k)] = static_cast<double>(value);
    }
}

// The real ladder kept for filter i at the table's revision, if any.
const TRealLadderCurve* real_ladder_of(const TGraphContext& c, int i)
{
    const auto& ladders = c.graphs.real_ladders;
    const auto real = std::find_if(ladders.begin(), ladders.end(), [&](const TRealLadderCurve& r) {
        return r.filter == i && r.revision == c.table.revision;
    });
    return real == ladders.end() ? nullptr : &*real;
}

// A filter changed since the computation has no curve: its results are another's.
std::vector<TPoint> draw_curves(TGraphContext& c, TCanvas& canvas, int kind, TCurveFileWriting& file)
{
    const TGraphState& g = c.graphs;
    const TSampleColumns columns = sample_columns(g);
    std::vector<double> y(static_cast<std::size_t>(columns.count()));
    std::vector<TPoint> drawn;
    const int nfil = std::clamp(c.table.nfil, 0, max_filters);
    drawn.reserve(static_cast<std::size_t>(nfil) * y.size());
    for (int i = 1; i <= nfil; ++i) {
        if (c.table.filters[i].results_stale)
            continue;
        const TFilter& filter = c.table.filters[i];
        if (g.transform) {
            for (int k = 0; k < columns.count(); ++k) {
                const extended value = transformed_value(kind, filter, *g.transform, g.transform_hz, columns.w[k]);
                if (file.writes(i))
                    file.write_line(columns.w[k], value);
                y[static_cast<std::size_t>(k)] = static_cast<double>(value);
            }
        } else if (file.writes(i)) {
            polynomial_curve(kind, filter, columns, file, y);
        } else {
            screen_curve(g, kind, filter, columns, y);
        }
        set_curve_pen(canvas, i, g.black_white);
        const TRealLadderCurve* real = kind == kind_characteristic ? nullptr : real_ladder_of(c, i);
        if (real)
            canvas.set_pen_style(TPenStyle::dotted);
        draw_samples(canvas, g, columns.first, y, drawn);
        if (real) {
            real_ladder_curve(g, kind, real->circuit, columns, y);
            set_curve_pen(canvas, i, g.black_white);
            draw_samples(canvas, g, columns.first, y, drawn);
        }
    }
    canvas.set_pen_style(TPenStyle::solid);
    return drawn;
}

// The band's edges as dotted lines across the plot.
void mark_band(const TGraphState& g, TCanvas& canvas)
{
    const TTransform& t = *g.transform;
    const extended unit = g.transform_hz ? 2 * std::numbers::pi_v<extended> : 1;
    canvas.set_pen_colour(colour_silver);
    canvas.set_pen_style(TPenStyle::dotted);
    for (const extended w : {t.w1, t.w2}) {
        if (!(w > 0))
            continue;
        const extended u = g.plot_log ? std::log(w / unit) : w / unit;
        const std::optional<int> x = clamped_pixel(g.x_scale * u + g.x_offset, g.area_left, g.area_right);
        if (x && *x > g.area_left && *x < g.area_right)
            canvas.line(*x, g.area_top, *x, g.area_bottom);
    }
    canvas.set_pen_style(TPenStyle::solid);
}

// The largest group delay across the band's view of the transformed filters
// and of the real ladders drawn beside them (a lossy or detuned ladder may peak
// above its ideal): the top of the delay plot, whose normalised limits mean
// nothing in seconds.
extended largest_delay(const TGraphContext& c, const TTransform& t)
{
    const TBandView view = band_view(t);
    constexpr int steps = 400;
    const auto frequency = [&](int k) { return view.wmin + (view.wmax - view.wmin) * k / steps; };
    extended largest = 0;
    const auto take = [&](extended d) {
        if (std::isfinite(d))
            largest = std::max(largest, d);
    };
    for (int i = 1; i <= std::clamp(c.table.nfil, 0, max_filters); ++i) {
        for (int k = 0; k <= steps; ++k)
            take(transformed_group_delay(c.table.filters[i], t, frequency(k)));
        const TRealLadderCurve* real = real_ladder_of(c, i);
        const std::optional<TLadderChain> chain = real ? ladder_chain(real->circuit) : std::nullopt;
        if (!chain)
            continue;
        const std::vector<extended> values = element_values<extended>(real->circuit);
        for (int k = 0; k <= steps; ++k)
            take(chain_group_delay(*chain, values, frequency(k)));
    }
    return largest > 0 ? largest : 1;
}

// The mask's edges, dashed: the Amax line up to 1 rad/s and down from there,
// the Amin line from ws on and up from there; what falls outside the area is cut
// at its border.
void draw_mask(const TGraphState& g, TCanvas& canvas)
{
    const TPlotMask& m = g.mask;
    auto column = [&](extended w) {
        const extended u = g.plot_log ? std::log(w) : w;
        return static_cast<int>(std::lround(std::clamp<extended>(g.x_scale * u + g.x_offset, g.area_left, g.area_right)));
    };
    auto row = [&](extended y) {
        return static_cast<int>(std::lround(std::clamp<extended>(g.y_scale * y + g.y_offset, g.area_top, g.area_bottom)));
    };
    if (g.plot_log && !(g.plot_wmin > 0))
        return;
    canvas.set_pen_colour(g.black_white ? colour_white : colour_red);
    canvas.set_pen_style(TPenStyle::dashed);
    const int passband_row = row(-m.Amax);
    const int passband_column = column(1);
    canvas.line(g.area_left, passband_row, passband_column, passband_row);
    canvas.line(passband_column, passband_row, passband_column, g.area_bottom);
    const int stopband_row = row(-m.Amin);
    const int stopband_column = column(m.ws);
    canvas.line(stopband_column, g.area_top, stopband_column, stopband_row);
    canvas.line(stopband_column, stopband_row, g.area_right, stopband_row);
    canvas.set_pen_style(TPenStyle::solid);
}

void plot_from_params(TGraphContext& c, TCanvas& canvas, int kind, extended ymin, extended ymax)
{
    if (!c.table.computed)
        return;
    c.graphs.out_of_date = false;
    if (const auto& t = c.graphs.transform) {
        const TBandView view = band_view(*t);
        const extended unit = c.graphs.transform_hz ? 2 * std::numbers::pi_v<extended> : 1;
        if (kind == kind_group_delay) {
            ymin = 0;
            ymax = 1.2L * largest_delay(c, *t);
        } else if (kind == kind_phase) {
            ymin = -180;
            ymax = 180;
        }
        plot_response(c, canvas, kind, view.wmin / unit, view.wmax / unit, ymin, ymax);
        return;
    }
    plot_response(c, canvas, kind, c.params.wmin, c.params.wmax, ymin, ymax);
    log_filters_left_out(c.ui, c.table);
}

}  // namespace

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
    TPoly X = filter.X;
    X.degree = n;
    TPoly Yr = filter.Y;
    Yr.degree = n;
    poly_reverse(Yr);
    const extended K = filter.alfa * filter.X.cte * horner(X, w) / (filter.Y.cte * horner(Yr, w));
    return compressed_characteristic(K);
}

extended magnitude_value(const TFilter& filter, extended w)
{
    if (const extended h = squared_magnitude(filter_response(filter, TComplex(0, w))); std::isfinite(h))
        return 4.342944818L * std::log(h == 0 ? 1E-20L : h);  // a transmission zero on the sample: about −200 dB
    // E(jw) = 0: the ratio's floor as below.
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
    const TComplex e = value_at_jw(E, w);
    const TComplex de = value_at_jw(dE, w);
    return (de.re * e.re + de.im * e.im) / squared_magnitude(e);
}

extended phase_value(const TFilter& filter, extended w)
{
    // The constants' signs left out, as the screen's curve leaves them.
    TComplex h = filter_response(filter, TComplex(0, w));
    if (!is_finite(h))
        h = value_at_jw(filter.P, w) / value_at_jw(filter.E, w);
    else if ((filter.P.cte < 0) != (filter.E.cte < 0))
        h = -h;
    extended y = std::atan(h.im / h.re) * 180 / std::numbers::pi_v<extended>;
    if (h.re < 0) {
        if (h.im > 0)
            y = y + 180;
        else
            y = y - 180;
    }
    return y;
}

void keep_real_ladder(TGraphState& g, TRealLadderCurve curve)
{
    std::erase_if(g.real_ladders, [&](const TRealLadderCurve& r) { return r.filter == curve.filter; });
    g.real_ladders.push_back(std::move(curve));
}

TPoly derivative(const TPoly& p)
{
    TPoly d;
    d.cte = p.cte;
    const int degree = std::max(top_degree(p), 0);
    d.degree = std::max(degree - 1, 0);
    for (int k = 1; k <= degree; ++k)
        d.coef[k - 1] = k * p.coef[k];
    return d;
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

void draw_axes(TGraphState& g, TCanvas& canvas, bool log, extended wmin, extended wmax, extended ymin,
               extended ymax)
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

    // On a logarithmic axis a wide range takes its first step from wmin.
    const extended h = log && wmin < wmax - wmin ? wmin : wmax - wmin;
    const TGridLines lines = g.grid ? draw_grid(canvas, f, {log, h, wmin, wmax, ymin, ymax}) : TGridLines{};
    // The limits show at least the decimals of the grid's steps.
    const int y_decimals = std::max(2, decimals_of_step(grid_step(ymax - ymin, value_step_offset)));
    const int w_decimals = std::max(3, decimals_of_step(grid_step(h, frequency_step_offset)));
    TLabelPlacer labels(canvas);
    draw_frame_and_limits(labels, f, fmt_real(6, y_decimals, ymax), fmt_real(6, y_decimals, ymin),
                          fmt_real(8, w_decimals, wmin), fmt_real(8, w_decimals, wmax));
    // The frequency's unit in the corner under the value axis, where it hides no
    // grid label (in the middle it would hide the decade at 1 rad/s).
    const std::string w_unit = g.transform && g.transform_hz ? "Hz" : "rad/s";
    labels.place_always(f.left - 2 - canvas.text_width(w_unit), f.bottom + 1, w_unit);
    label_grid(labels, f, lines);
    // The value's unit after the grid's values, between two of them.
    if (known_kind(g.plot_kind))
        label_unit(labels, f, lines, units[g.plot_kind]);
}

void plot_response(TGraphContext& c, TCanvas& canvas, int kind, extended wmin, extended wmax, extended ymin,
                   extended ymax)
{
    TGraphState& g = c.graphs;
    limit_frequencies(wmin, wmax);
    remember_ranges(g, kind, wmin, wmax, ymin, ymax);
    if (known_kind(kind))
        canvas.set_caption(captions[kind]);
    switch_off_what_the_ranges_forbid(c, wmin, wmax, ymin, ymax);
    g.plot_log = c.params.logscale;
    draw_axes(g, canvas, c.params.logscale, wmin, wmax, ymin, ymax);
    TCurveFileWriting file(g);
    const std::vector<TPoint> drawn = draw_curves(c, canvas, kind, file);
    if (g.transform)
        mark_band(g, canvas);
    if (kind == kind_magnitude && g.mask.set && g.mask.shown)
        draw_mask(g, canvas);
    if (g.legend)
        draw_legend(canvas, {g.area_left, g.area_top, g.area_right, g.area_bottom}, g,
                    std::clamp(c.table.nfil, 0, max_filters), g.black_white, drawn);
    file.finish(c.ui);
}

void repaint_response(TGraphContext& c, TCanvas& canvas)
{
    if (c.graphs.out_of_date || !c.table.computed) {
        draw_out_of_date(canvas);
        return;
    }
    const TGraphState& g = c.graphs;
    plot_response(c, canvas, g.plot_kind, g.plot_wmin, g.plot_wmax, g.plot_ymin, g.plot_ymax);
}

void Grafico1Click(TGraphContext& c, TCanvas& canvas)
{
    plot_from_params(c, canvas, kind_characteristic, c.params.kmin, c.params.kmax);
}

void Grafico2Click(TGraphContext& c, TCanvas& canvas)
{
    plot_from_params(c, canvas, kind_magnitude, c.params.tmin, c.params.tmax);
}

// The phase is kind 4 and the group delay kind 3.
void Grafico3Click(TGraphContext& c, TCanvas& canvas)
{
    plot_from_params(c, canvas, kind_phase, c.params.fmin, c.params.fmax);
}

void Grafico4Click(TGraphContext& c, TCanvas& canvas)
{
    plot_from_params(c, canvas, kind_group_delay, c.params.dmin, c.params.dmax);
}
