#pragma once
// The state of the graph window and of the pole-zero window: the ranges and pixel
// mappings of the last plot of each, the flags switched by their keys, the curve
// file on its way, and the mouse's zoom rectangle. One instance is owned beside
// the windows and shared by both; the run's state knows nothing of it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "numeric/extended.h"
#include "model/filter.h"
#include "model/params.h"
#include "model/text_file.h"
#include "model/user_interface.h"
#include "networks/circuit.h"
#include "specs/mask.h"
#include "transforms/transforms.h"

// The rubber band: (x0, y0) where the left button went down, (x1, y1) the last
// mouse position.
struct TZoomRect {
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A designer's mask over the magnitude plot, normalised as the table is: at
// most Amax dB of attenuation up to 1 rad/s, at least Amin from ws on.
struct TPlotMask {
    bool set = false;    // a mask was given ("Ordem mínima para uma máscara…")
    bool shown = false;  // drawn over the magnitude curves (key M switches it)
    extended ws = 0;     // Fs/Fp
    extended Amax = 0, Amin = 0;
};

// The mask a designer typed, normalised to the passband edge, as the plot shows it.
inline TPlotMask shown_mask(const TMask& mask)
{
    return {true, true, mask.Fs / mask.Fp, mask.Amax, mask.Amin};
}

// One filter's real ladder, normalised as the table is, or with its values
// final (rad/s) when the plot shows a transform.
struct TRealLadderCurve {
    int filter = 0;
    TCircuit circuit;
};

struct TGraphState {
    // The response plot. kind: 1 normalised characteristic function,
    // 2 magnitude, 3 group delay, 4 phase.
    std::int32_t plot_kind = 1;
    extended plot_wmin = 0.1L, plot_wmax = 10;
    extended plot_ymin = -4, plot_ymax = 4;
    bool plot_log = true;
    std::int32_t area_left = 57, area_top = 0, area_right = 0, area_bottom = 0;
    // column = x_scale·w + x_offset (x_scale·ln w + x_offset on a logarithmic
    // axis); row = y_scale·y + y_offset, y_scale negative.
    extended x_scale = 1, x_offset = 0;
    extended y_scale = -1, y_offset = 0;

    bool grid = true;  // also read and cleared by the pole-zero plot
    bool black_white = false;
    bool legend = true;  // the panel of filter numbers over the plot's top right
    std::int32_t legend_first = 1;  // the first filter the legend shows when not all fit
    // The table has changed since the last graph command, or is being computed:
    // a repaint shows so instead of curves that no longer belong to it.
    bool out_of_date = false;
    bool save_curve = false;  // the curve file is open: the next plot writes and closes it
    std::int32_t curve_number = 1;
    std::unique_ptr<TTextFileWriter> curve_file;

    // The pole-zero plot: column = pz_x_scale·re + pz_x_offset,
    // row = pz_y_scale·im + pz_y_offset.
    extended pz_remin = -2, pz_remax = 2, pz_immin = -2, pz_immax = 2;
    std::int32_t pz_area_left = 57, pz_area_top = 0, pz_area_right = 0, pz_area_bottom = 0;
    extended pz_x_scale = 1, pz_x_offset = 0;
    extended pz_y_scale = -1, pz_y_offset = 0;

    // The transformed filter instead of the normalised lowpass: the response
    // against the real frequency (rad/s, or Hz when transform_hz) with the
    // band marked, the poles and zeros where the transform puts them.
    std::optional<TTransform> transform;
    bool transform_hz = false;
    TPlotMask mask;
    // Ladders as bought (standard values, losses), drawn on the magnitude plot
    // in their filter's pen, the ideal curve beside them dotted.
    std::vector<TRealLadderCurve> real_ladders;

    // One rubber band serves both windows.
    TZoomRect zoom_rect;
    bool dragging = false;
};

// What a plot draws from and may change: the table, the parameters (a plot can
// switch logscale off), the graph state, and the log.
struct TGraphContext {
    const TFilterTable& table;
    TParams& params;
    TGraphState& graphs;
    TUserInterface& ui;
};
