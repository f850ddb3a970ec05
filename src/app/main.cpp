#include <QApplication>

#include "ui/ondrel_app.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TOndrelApp ondrel;
    QObject::connect(&ondrel, &TOndrelApp::program_ended, &app, &QCoreApplication::quit);
    ondrel.start();
    return app.exec();
}
