#pragma once
// The whole program in a test: a fresh working folder (for "zedaruz.cfg"), the
// application started and its main window activated, and the real widgets
// driven as a user drives them.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ui/log_view.h"
#include "ui/main_form.h"
#include "ui/nedit.h"
#include "ui/window_controller.h"

class TAppFixture {
public:
    // A fresh working folder; nothing started yet.
    void set_up()
    {
        folder = std::make_unique<QTemporaryDir>();
        previous_folder = QDir::currentPath();
        QDir::setCurrent(folder->path());
    }

    // The program as main() starts it. False when the main window never became active.
    bool start()
    {
        app = std::make_unique<TWindowController>();
        ended = std::make_unique<QSignalSpy>(app.get(), &TWindowController::program_ended);
        app->start();
        return QTest::qWaitForWindowActive(app->main_form());
    }

    // Checks that no dialog is left open, then closes everything.
    void tear_down()
    {
        QVERIFY2(QApplication::activeModalWidget() == nullptr, "a modal dialog was left open");
        ended.reset();
        app.reset();
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable("window left open: " + widget->objectName()));
        QDir::setCurrent(previous_folder);
        folder.reset();
    }

    QString path(const QString& name) const { return folder->filePath(name); }

    QStringList log() const { return app->main_form()->Memo1->lines(); }
    // The lines logged since the log held `count` lines.
    QStringList log_since(qsizetype count) const { return log().mid(count); }

    // Throws for a name the menu does not have.
    QAction* action(const char* name) const { return &app->main_form()->action(name); }
    void trigger(const char* name) const { action(name)->trigger(); }

    // Clicks into the field, replaces its text; the next click or Tab leaves it.
    static void type_into(TNEdit* field, const QString& text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    // A check box or radio button reacts on its box and caption only: it is
    // clicked on its box, whatever width the layout gave it.
    static void click(QAbstractButton* button)
    {
        const bool has_box = button->inherits("QCheckBox") || button->inherits("QRadioButton");
        const QPoint where = has_box ? QPoint(8, button->height() / 2) : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, {}, where);
    }

    static QByteArray read_file(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void write_file(const QString& name, const QByteArray& bytes)
    {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    std::unique_ptr<TWindowController> app;
    std::unique_ptr<QSignalSpy> ended;  // program_ended

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString previous_folder;
};
