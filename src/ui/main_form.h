#pragma once
// The main window "Ondrel": the menu "Funções", the entry "Sobre" and the message
// log Memo1, with the file dialogs of every command that opens or saves a file.
// Under the log, the status line shows what a computation is working on, beside
// "Parar" (also Esc), which stops it. F10 opens the menu.

#include <QMainWindow>
#include <map>
#include <string>
#include <string_view>

class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QPushButton;
class QShortcut;
class TLogView;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    TMainForm();

    // The menu entry of that component name ("Ler1", "Calcular1", ...);
    // std::invalid_argument for a name the menu does not have.
    QAction& action(std::string_view name) const;

    // While a computation runs, "Parar" can be pressed; the progress is cleared.
    void set_computing(bool computing);
    void show_progress(const QString& text);

    QMenu* Arquivos1;  // "Funções"
    TLogView* Memo1;
    QFileDialog* OpenDialog1;
    QFileDialog* SaveDialog1;
    QLabel* Progresso;
    QPushButton* Bparar;

signals:
    void activated();
    void close_requested();
    void stop_requested();  // "Parar" or Esc during a computation

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build_status_line();
    void add_keys();

    std::map<std::string, QAction*, std::less<>> actions_;
    QShortcut* escape_ = nullptr;  // "Parar", while a computation runs
};
