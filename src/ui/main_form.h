#pragma once
// The main window "Ondrel": the menu "Funções", the entry "Sobre" and the message
// log Memo1, with the file dialogs of every command that opens or saves a file.

#include <QMainWindow>
#include <map>
#include <string>
#include <string_view>

class QAction;
class QFileDialog;
class QMenu;
class TLogView;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    TMainForm();

    // The menu entry of that component name ("Ler1", "Calcular1", ...);
    // std::invalid_argument for a name the menu does not have.
    QAction& action(std::string_view name) const;

    QMenu* Arquivos1;  // "Funções"
    TLogView* Memo1;
    QFileDialog* OpenDialog1;
    QFileDialog* SaveDialog1;

signals:
    void activated();
    void close_requested();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::map<std::string, QAction*, std::less<>> actions_;
};
