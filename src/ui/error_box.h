#pragma once
// The message box of an error that stops a command: a file that cannot be read or
// written, a number that a field cannot parse. The program goes on after it.

#include <QString>

class QWidget;

void show_error_box(QWidget* parent, const QString& message);
