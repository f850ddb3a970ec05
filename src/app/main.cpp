#include <QApplication>

#include "model/atomic_file.h"
#include "ui/ondrel_app.h"

int main(int argc, char* argv[])
{
    // Killed while saving: the file being written goes too, the old one stays.
    remove_unfinished_files_on_signals();
    QApplication app(argc, argv);
    TOndrelApp ondrel;
    QObject::connect(&ondrel, &TOndrelApp::program_ended, &app, &QCoreApplication::quit);
    ondrel.start();
    return app.exec();
}
