#pragma once
// Where a question or a number prompt opens: beside the log's last lines, so
// that what the question is about and the question are read together.

#include <QPoint>
#include <QRect>
#include <QSize>

// The top-left corner of a prompt whose frame has the size `frame`: at the
// left edge of the log, just under its last lines `last_lines` (screen
// coordinates), or just over them when the screen's `area` has no room under
// them; always inside `area` when the prompt fits in it.
QPoint prompt_position(const QRect& area, const QRect& log, const QRect& last_lines, const QSize& frame);
