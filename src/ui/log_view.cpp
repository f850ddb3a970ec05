#include "ui/log_view.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QTextBlock>

namespace {

// Often enough for the eye, rarely enough to cost nothing next to the lines.
constexpr qint64 repaint_interval_ms = 50;

}  // namespace

TLogView::TLogView(QWidget* parent) : QPlainTextEdit(parent)
{
    // Listings are columns of numbers.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    since_shown_.start();
}

void TLogView::append_line(const QString& line)
{
    pending_.append(line);
    if (live_) {
        if (since_shown_.elapsed() >= repaint_interval_ms) {
            flush();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            since_shown_.restart();
        }
    } else if (!flush_posted_) {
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

void TLogView::set_live(bool live)
{
    live_ = live;
    since_shown_.restart();
    if (!live)
        flush();
}

QStringList TLogView::lines()
{
    flush();
    QStringList all;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        all.append(block.text());
    return all;
}
