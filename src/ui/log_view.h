#pragma once
// Memo1, the message log of the main window. Lines are collected and added to
// the document in batches: one insertion per line would make a listing of tens
// of thousands of lines take seconds. The collected lines go in when the event
// loop next runs, or at once by flush().

#include <QPlainTextEdit>
#include <QStringList>

class TLogView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TLogView(QWidget* parent = nullptr);

    void append_line(const QString& line);
    // Puts every collected line into the document.
    void flush();
    // Every line of the log, the collected ones included.
    QStringList lines();
    // Where the last `count` lines of the log are shown, in screen coordinates
    // (clipped to the visible part of the log).
    QRect last_lines_on_screen(int count);

private:
    QStringList pending_;
    bool flush_posted_ = false;
};
