/*
 * Records each drawing call as one SVG element string in body_, in call order, and svg() wraps
 * them into a document. Consecutive line and polyline calls build up path_ into one path element.
 * Any pen change, shape or text first calls end_path, so a pending path is written out before
 * whatever follows it. Filled shapes sit on half-pixel edges and stroked ones on pixel centres,
 * matching the view box shifted by half a pixel.
 */
#include "graphs/svg_canvas.h"

#include "model/text_forms.h"

namespace {

std::string colour_text(TColour c)
{
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Escapes the four XML-special characters and drops bytes below 0x20 except tab; bytes 0x80 and up
// pass unchanged, so UTF-8 text survives.
std::string escaped(const std::string& text)
{
    std::string out;
    for (const char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Control characters have no place in XML 1.0.
            if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t')
                out += ch;
        }
    }
    return out;
}

// Half-pixel positions, written without a trailing ".0".
std::string half(int twice)
{
    const std::string whole = std::to_string(twice / 2);
    if (twice % 2 == 0)
        return whole;
    // Division truncates toward zero, so −1 gives a whole part of "0" and needs its sign put back
    // as "-0.5"; −3 already gives "-1", hence "-1.5".
    return (twice < 0 && twice / 2 == 0 ? "-" : "") + whole + ".5";
}

std::string point(int x, int y)
{
    return std::to_string(x) + " " + std::to_string(y);
}

}  // namespace

TSvgCanvas::TSvgCanvas(int width, int height) : width_(width), height_(height) {}

void TSvgCanvas::set_pen_colour(TColour colour)
{
    end_path();
    pen_ = colour;
}

void TSvgCanvas::set_pen_style(TPenStyle style)
{
    end_path();
    style_ = style;
}

// Exclusive-or only draws the rubber band of the mouse zoom, which an image
// does not hold: drawn as copy.
void TSvgCanvas::set_pen_mode(TPenMode)
{
    end_path();
}

std::string TSvgCanvas::pen_attributes() const
{
    std::string a = " fill=\"none\" stroke=\"" + colour_text(pen_) + "\" stroke-width=\"1\"";
    // The dash patterns of the window's pens, in pen widths.
    switch (style_) {
    case TPenStyle::solid: break;
    case TPenStyle::dotted: a += " stroke-dasharray=\"1 2\""; break;
    case TPenStyle::dashed: a += " stroke-dasharray=\"4 2\""; break;
    case TPenStyle::dash_dot: a += " stroke-dasharray=\"4 2 1 2\""; break;
    case TPenStyle::dash_dot_dot: a += " stroke-dasharray=\"4 2 1 2 1 2\""; break;
    }
    return a;
}

void TSvgCanvas::end_path()
{
    if (path_.empty())
        return;
    body_.push_back("<path" + pen_attributes() + " d=\"" + path_ + "\"/>");
    path_.clear();
}

void TSvgCanvas::fill_rect(int left, int top, int right, int bottom)
{
    end_path();
    if (right <= left || bottom <= top)
        return;
    // Edges at left − ½ and top − ½ cover pixels left..right−1 whole: left 2, right 5 gives x
    // "1.5" and width 3.
    body_.push_back("<rect x=\"" + half(2 * left - 1) + "\" y=\"" + half(2 * top - 1) + "\" width=\"" +
                    std::to_string(right - left) + "\" height=\"" + std::to_string(bottom - top) +
                    "\" fill=\"" + colour_text(brush_) + "\"/>");
}

void TSvgCanvas::frame_rect(int left, int top, int right, int bottom)
{
    end_path();
    if (right <= left || bottom <= top)
        return;
    // Through the centres of the outermost pixels.
    body_.push_back("<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
                    std::to_string(right - 1 - left) + "\" height=\"" + std::to_string(bottom - 1 - top) +
                    "\"" + pen_attributes() + "/>");
}

void TSvgCanvas::line(int x0, int y0, int x1, int y1)
{
    // A move is written only when this segment does not start where the last one ended, so a
    // connected curve stays one subpath; path_end_ counts only while path_ is not empty.
    if (path_.empty() || !(path_end_ == TPoint{x0, y0}))
        path_ += (path_.empty() ? "M" : " M") + point(x0, y0);
    path_ += " L" + point(x1, y1);
    path_end_ = {x1, y1};
}

void TSvgCanvas::polyline(const std::vector<TPoint>& points)
{
    // Fewer than two points draw nothing.
    for (std::size_t i = 1; i < points.size(); ++i)
        line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void TSvgCanvas::ellipse(int left, int top, int right, int bottom)
{
    end_path();
    // Inscribed in the pixels left..right−1 × top..bottom−1, through their centres.
    body_.push_back("<ellipse cx=\"" + half(left + right - 1) + "\" cy=\"" + half(top + bottom - 1) +
                    "\" rx=\"" + half(right - 1 - left) + "\" ry=\"" + half(bottom - 1 - top) + "\"" +
                    pen_attributes() + "/>");
}

void TSvgCanvas::text_out(int x, int y, const std::string& text)
{
    end_path();
    const int width = text_width(text);
    // Empty text draws nothing, not even its background.
    if (width <= 0)
        return;
    // The background box has the brush colour and the same half-pixel edges as fill_rect.
    body_.push_back("<rect x=\"" + half(2 * x - 1) + "\" y=\"" + half(2 * y - 1) + "\" width=\"" +
                    std::to_string(width) + "\" height=\"" + std::to_string(text_height()) + "\" fill=\"" +
                    colour_text(brush_) + "\"/>");
    // The baseline sits text_baseline pixels below the top, and textLength stretches the glyphs to
    // exactly the width the plot measured.
    body_.push_back("<text x=\"" + half(2 * x - 1) + "\" y=\"" + half(2 * (y + text_baseline) - 1) +
                    "\" textLength=\"" + std::to_string(width) + "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" +
                    colour_text(font_) + "\">" + escaped(text) + "</text>");
}

int TSvgCanvas::text_width(const std::string& text)
{
    // Counts characters, not bytes, so a two-byte UTF-8 character still takes 7 pixels.
    return char_width * static_cast<int>(utf8_length(text));
}

std::string TSvgCanvas::svg()
{
    // Flushes the last pending path, or the final curve would be missing from the document.
    end_path();
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    doc += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width_) + "\" height=\"" +
           std::to_string(height_) + "\" viewBox=\"-0.5 -0.5 " + std::to_string(width_) + " " +
           std::to_string(height_) + "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"11.6\">\n";
    if (!caption_.empty())
        doc += "<title>" + escaped(caption_) + "</title>\n";
    for (const std::string& element : body_)
        doc += element + "\n";
    doc += "</svg>\n";
    return doc;
}
