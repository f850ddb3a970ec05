#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <clocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Qt sets the user's locale; the core's number texts always use '.'.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Zedaruz");
    QMainWindow window;
    window.setWindowTitle("Ondrel");
    window.resize(696, 480);
    auto* log = new QPlainTextEdit(&window);
    log->setReadOnly(true);
    log->appendPlainText("Geração de Tabelas de Filtros Eletricamente Simétricos ou Antimétricos");
    window.setCentralWidget(log);
    window.show();
    return app.exec();
}
