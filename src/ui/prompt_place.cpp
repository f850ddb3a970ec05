/*
 * Puts the prompt's frame at the log's left edge just below its last lines, moves it above them
 * when the area's bottom would cut it, then clamps it inside the area.
 */
#include "ui/prompt_place.h"

#include <algorithm>

QPoint prompt_position(const QRect& area, const QRect& log, const QRect& last_lines, const QSize& frame)
{
    const QRect lines = last_lines.isEmpty() ? QRect(log.topLeft(), QSize(log.width(), 0)) : last_lines;
    int y = lines.top() + lines.height();
    if (y + frame.height() > area.bottom() + 1)
        y = lines.top() - frame.height();
    const int x = std::clamp(log.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}
