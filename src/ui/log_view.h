#pragma once
// Memo1, the message log of the main window. Lines are collected and added to
// the document in batches: one insertion per line would make a listing of tens
// of thousands of lines take seconds. While a command runs, the lines written so
// far are shown at short intervals, repainting without taking user input.

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QStringList>

class TLogView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TLogView(QWidget* parent = nullptr);

    void append_line(const QString& line);
    // Puts every collected line into the document.
    void flush();
    // During a command the log repaints itself as lines come.
    void set_live(bool live);
    // Every line of the log, the collected ones included.
    QStringList lines();

private:
    QStringList pending_;
    bool flush_posted_ = false;
    bool live_ = false;
    QElapsedTimer since_shown_;
};
