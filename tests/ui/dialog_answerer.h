#pragma once
// Answers the modal dialogs that a command opens while it runs inside exec():
// a timer looks at the active modal widget, and each expected dialog, named by
// its objectName, gets its scripted action. A dialog that nobody expected is
// recorded and closed, so the test fails instead of hanging.

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTimer>
#include <deque>
#include <functional>

#include "ui/nedit.h"

class TDialogAnswerer : public QObject {
public:
    using Action = std::function<void(QWidget*)>;

    TDialogAnswerer()
    {
        connect(&timer_, &QTimer::timeout, this, &TDialogAnswerer::poll);
        timer_.start(10);
    }

    TDialogAnswerer& expect(const QString& name, Action action)
    {
        script_.push_back({name, std::move(action)});
        return *this;
    }

    // "Pergunta": checks the question when one is given, then "Sim" or "Não".
    TDialogAnswerer& yes_no(bool yes, const QString& question = {})
    {
        return expect("Pergunta", [this, yes, question](QWidget* dialog) {
            const QString asked = dialog->findChild<QLabel*>("Label1")->text();
            questions.append(asked);
            if (!question.isEmpty() && asked != question)
                problems.append("question \"" + asked + "\", expected \"" + question + "\"");
            QTest::mouseClick(dialog->findChild<QPushButton*>(yes ? "Bsim" : "Bnao"), Qt::LeftButton);
        });
    }

    // "Inteiro requerido" / "Real requerido": types the text and presses "Prosseguir".
    TDialogAnswerer& number(const QString& dialog_name, const QString& text)
    {
        return expect(dialog_name, [this, text](QWidget* dialog) {
            questions.append(dialog->findChild<QLabel*>("Label1")->text());
            auto* field = dialog->findChild<TNEdit*>();
            field->selectAll();
            QTest::keyClicks(field, text);
            QTest::mouseClick(dialog->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        });
    }

    // A number prompt left as it proposes: its text is kept in `proposed`.
    TDialogAnswerer& keep(const QString& dialog_name)
    {
        return expect(dialog_name, [this](QWidget* dialog) {
            questions.append(dialog->findChild<QLabel*>("Label1")->text());
            proposed.append(dialog->findChild<TNEdit*>()->text());
            QTest::mouseClick(dialog->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        });
    }

    // A file dialog: the file is chosen, or the dialog cancelled for an empty path.
    TDialogAnswerer& file(const QString& dialog_name, const QString& path)
    {
        return expect(dialog_name, [this, path](QWidget* widget) {
            auto* dialog = static_cast<QFileDialog*>(widget);
            name_filters.append(dialog->selectedNameFilter());
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            // A row selected at the dialog's last showing would win over the typed name:
            // a person typing deselects it, a text set without the focus does not.
            for (auto* view : dialog->findChildren<QAbstractItemView*>())
                if (view->selectionModel() != nullptr)
                    view->selectionModel()->clearSelection();
            // As typed: selectFile() leaves the name field alone while it has the focus.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
            static_cast<QDialog*>(dialog)->accept();
        });
    }

    // The error message box: its text is kept, then "OK".
    TDialogAnswerer& error()
    {
        return expect("ErrorBox", [this](QWidget* widget) {
            auto* box = static_cast<QMessageBox*>(widget);
            errors.append(box->text());
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
    }

    std::size_t pending() const { return script_.size(); }

    QStringList questions;     // the label of every prompt answered
    QStringList proposed;      // the text of every prompt kept
    QStringList errors;        // the text of every error box
    QStringList name_filters;  // the filter entry each file dialog showed
    QStringList problems;      // unexpected dialogs and questions

private:
    void poll()
    {
        // An action that runs a command lets the event loop run, and this timer with it.
        if (acting_)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        if (script_.empty() || script_.front().name != modal->objectName()) {
            QString text = modal->windowTitle();
            if (auto* label = modal->findChild<QLabel*>("Label1"))
                text += ": " + label->text();
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                text += ": " + box->text();
            problems.append("unexpected dialog " + modal->objectName() + " (" + text + ")" +
                            (script_.empty() ? QString() : ", expected " + script_.front().name));
            // done(), not reject(): a prompt that may not be cancelled ignores reject().
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            return;
        }
        const Action action = std::move(script_.front().action);
        script_.pop_front();
        acting_ = true;
        action(modal);
        acting_ = false;
    }

    struct Step {
        QString name;
        Action action;
    };
    std::deque<Step> script_;
    QTimer timer_;
    bool acting_ = false;
};
