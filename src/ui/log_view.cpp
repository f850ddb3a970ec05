/*
 * Shows the log in a fixed-width font and batches appended lines. append_line queues them and
 * posts at most one flush, which adds them as one text append once control returns to the event
 * loop; the readers flush first, so they see every line.
 */
#include "ui/log_view.h"

#include <QFontDatabase>
#include <QTextBlock>

TLogView::TLogView(QWidget* parent) : QPlainTextEdit(parent)
{
    // Listings are columns of numbers.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TLogView::append_line(const QString& line)
{
    pending_.append(line);
    // One queued flush serves every line that arrives before it runs.
    if (!flush_posted_) {
        flush_posted_ = true;
        QMetaObject::invokeMethod(this, &TLogView::flush, Qt::QueuedConnection);
    }
}

void TLogView::flush()
{
    flush_posted_ = false;
    if (pending_.isEmpty())
        return;
    appendPlainText(pending_.join(QLatin1Char('\n')));
    pending_.clear();
}

QStringList TLogView::lines()
{
    flush();
    QStringList all;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        all.append(block.text());
    return all;
}

QRect TLogView::last_lines_on_screen(int count)
{
    flush();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    const QRect last = cursorRect(end);
    const int line_height = fontMetrics().lineSpacing();
    // The rectangle ends at the last line's bottom and is count lines tall: a count of 3 at a
    // spacing of 16 gives 48 pixels.
    QRect lines(0, last.bottom() - count * line_height, viewport()->width(), count * line_height);
    lines = lines.intersected(viewport()->rect());
    return QRect(viewport()->mapToGlobal(lines.topLeft()), lines.size());
}
