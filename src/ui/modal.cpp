/*
 * Runs a dialog modally, then reactivates the previously active window if it is still alive and
 * shown.
 */
#include "ui/modal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

int exec_modal(QDialog& dialog)
{
    const QPointer<QWidget> previous = QApplication::activeWindow();
    const int result = dialog.exec();
    if (previous && previous->isVisible() && previous != &dialog)
        previous->activateWindow();
    return result;
}
