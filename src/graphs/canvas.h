#pragma once
// What the plots need of a window: a paint box to draw on, with the pen, brush and
// text of a raster canvas, the window's caption and a way to show it. The windowed
// program draws with QPainter; tests record the calls.
//
// Coordinates are pixels of the paint box, x to the right and y downwards. As on
// the canvas these plots were made for, right and bottom bounds are exclusive and
// a line does not draw its end point, so consecutive segments meet without
// drawing a pixel twice (which matters in exclusive-or mode).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TColour {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(TColour, TColour) = default;
};

inline constexpr TColour colour_black{0, 0, 0};
inline constexpr TColour colour_white{255, 255, 255};
inline constexpr TColour colour_yellow{255, 255, 0};
inline constexpr TColour colour_red{255, 0, 0};
inline constexpr TColour colour_silver{192, 192, 192};

// Twelve pens that tell filters apart on black, used in turn; entry 0 is unused.
// No pure blue: on black it can hardly be seen.
inline constexpr int curve_colour_count = 12;
inline constexpr std::array<TColour, curve_colour_count + 1> curve_colours{{
    {0, 0, 0},
    {255, 255, 255},  // white
    {255, 255, 0},    // yellow
    {255, 64, 64},    // red
    {0, 255, 0},      // lime
    {0, 255, 255},    // aqua
    {64, 160, 255},   // sky blue
    {255, 160, 0},    // orange
    {255, 0, 255},    // magenta
    {255, 176, 208},  // pink
    {0, 176, 112},    // sea green
    {176, 128, 255},  // violet
    {200, 144, 80},   // tan
}};

// Filter i takes colour ((i − 1) mod 12) + 1.
inline TColour curve_colour(int i)
{
    return curve_colours[static_cast<std::size_t>((i - 1) % curve_colour_count + 1)];
}

// dotted is the grid's; the dashes tell apart the curves of filters whose
// colours repeat.
enum class TPenStyle { solid, dotted, dashed, dash_dot, dash_dot_dot };

// The curves of filters 1..12 are solid, 13..24 dashed, 25..36 dash-dot,
// 37..48 dash-dot-dot, then solid again.
inline TPenStyle curve_style(int i)
{
    constexpr TPenStyle styles[] = {TPenStyle::solid, TPenStyle::dashed, TPenStyle::dash_dot,
                                    TPenStyle::dash_dot_dot};
    return styles[((i - 1) / curve_colour_count) % 4];
}
// copy: the pen's colour replaces the pixel; exclusive_or: it is xor-ed into it,
// so drawing the same figure twice leaves the pixels as they were.
enum class TPenMode { copy, exclusive_or };

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(TPoint, TPoint) = default;
};

class TCanvas {
public:
    virtual ~TCanvas() = default;

    virtual void set_pen_colour(TColour colour) = 0;
    virtual void set_pen_style(TPenStyle style) = 0;
    virtual void set_pen_mode(TPenMode mode) = 0;
    virtual void set_brush_colour(TColour colour) = 0;
    virtual void set_font_colour(TColour colour) = 0;

    // Pixels left..right−1 × top..bottom−1 in the brush colour.
    virtual void fill_rect(int left, int top, int right, int bottom) = 0;
    // The one-pixel outline of the same pixels, in the pen colour.
    virtual void frame_rect(int left, int top, int right, int bottom) = 0;
    // From (x0, y0) up to, not including, (x1, y1), with the pen.
    virtual void line(int x0, int y0, int x1, int y1) = 0;
    // Consecutive lines through the points, with the pen.
    virtual void polyline(const std::vector<TPoint>& points) = 0;
    // The outline of the ellipse inscribed in left..right−1 × top..bottom−1; not filled.
    virtual void ellipse(int left, int top, int right, int bottom) = 0;
    // UTF-8 text in the font colour, its top-left corner at (x, y), on a background
    // of the brush colour.
    virtual void text_out(int x, int y, const std::string& text) = 0;
    virtual int text_width(const std::string& text) = 0;
    // The height of a line of text; the plots' margins are made for about 12.
    virtual int text_height() { return 12; }

    virtual int paint_box_width() = 0;
    virtual int paint_box_height() = 0;
    // The column onto which a plot maps the end of its range: the paint box's
    // width in a window, which clips the column past its edge; an image has no
    // such column, and ends its plots on its last one.
    virtual int plot_right() { return paint_box_width(); }
    virtual void set_caption(const std::string& caption) = 0;
    virtual void show_window() = 0;
};
