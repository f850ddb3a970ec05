/*
 * Shows message in a modal critical box titled with the application's name, with only an OK
 * button.
 */
#include "ui/error_box.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "ui/modal.h"

void show_error_box(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message, QMessageBox::Ok,
                    parent);
    box.setObjectName("ErrorBox");
    exec_modal(box);
}
