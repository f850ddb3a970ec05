#include <QApplication>
#include <cstring>
#include <iostream>

#include "model/atomic_file.h"
#include "model/version.h"
#include "ui/window_controller.h"

int main(int argc, char* argv[])
{
    // Answered before the toolkit starts: it needs no display.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << version_line() << '\n';
            return 0;
        }
    // Killed while saving: the file being written goes too, the old one stays.
    remove_unfinished_files_on_signals();
    QApplication app(argc, argv);
    // The desktop entry's name, by which a Wayland desktop finds the window's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("ondrel"));
    TWindowController ondrel;
    QObject::connect(&ondrel, &TWindowController::program_ended, &app, &QCoreApplication::quit);
    ondrel.start();
    return app.exec();
}
