#include "ui/main_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStringList>
#include <stdexcept>

#include "model/user_interface.h"
#include "ui/log_view.h"
#include "ui/main_menu.h"

namespace {

// "Name|pattern;pattern|..." as file dialogs of Windows take it, in Qt's form.
// "*.*" means every file there; here it would leave out names without a dot.
QStringList qt_name_filters(const QString& list)
{
    const QStringList parts = list.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'));
        for (QString& pattern : patterns)
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        filters.append(parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters;
}

QFileDialog* make_file_dialog(QWidget* parent, const char* name, QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(name);
    // Qt's own dialog: the same on every desktop, and answerable by tests.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    return dialog;
}

}  // namespace

TMainForm::TMainForm()
{
    setObjectName("Form1");
    setWindowTitle("Ondrel");

    Arquivos1 = menuBar()->addMenu("&Funções");
    Arquivos1->setObjectName("Arquivos1");
    for (const TMenuEntry& entry : main_menu_entries()) {
        const QString caption = QString::fromUtf8(entry.caption);
        QAction* action = entry.in_bar ? menuBar()->addAction(caption) : Arquivos1->addAction(caption);
        action->setObjectName(entry.name);
        action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        // From every window of the program, as long as no prompt waits for an answer.
        action->setShortcutContext(Qt::ApplicationShortcut);
        actions_[entry.name] = action;
    }

    Memo1 = new TLogView(this);
    Memo1->setObjectName("Memo1");
    setCentralWidget(Memo1);

    build_status_line();
    add_keys();

    OpenDialog1 = make_file_dialog(this, "OpenDialog1", QFileDialog::AcceptOpen);
    SaveDialog1 = make_file_dialog(this, "SaveDialog1", QFileDialog::AcceptSave);
    SaveDialog1->setNameFilters(qt_name_filters(QString::fromUtf8(save_filter_list)));

    resize(696, 480);
}

QAction& TMainForm::action(std::string_view name) const
{
    const auto found = actions_.find(name);
    if (found == actions_.end())
        throw std::invalid_argument("unknown main-menu entry: " + std::string(name));
    return *found->second;
}

void TMainForm::build_status_line()
{
    Progresso = new QLabel(this);
    Progresso->setObjectName("Progresso");
    // A long text is cut, never "Parar".
    Progresso->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Progresso->setMinimumWidth(0);
    Bparar = new QPushButton("&Parar", this);
    Bparar->setObjectName("Bparar");
    Bparar->setFocusPolicy(Qt::NoFocus);
    Bparar->setEnabled(false);
    statusBar()->setObjectName("StatusBar1");
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(Progresso, 1);
    statusBar()->addPermanentWidget(Bparar);
    connect(Bparar, &QPushButton::clicked, this, &TMainForm::stop_requested);
}

void TMainForm::add_keys()
{
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape_->setEnabled(false);
    // From any window: a menu closed by the keys may leave itself as the active
    // window, where a shortcut of this one would not be heard.
    escape_->setContext(Qt::ApplicationShortcut);
    connect(escape_, &QShortcut::activated, this, &TMainForm::stop_requested);
    // A menu bar left in its keyboard mode (the menu opened and closed with the
    // keys) takes Esc for itself: during a computation that Esc stops it too.
    menuBar()->installEventFilter(this);
    // F10 opens the menu, as on other desktops.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] { menuBar()->setActiveAction(Arquivos1->menuAction()); });
}

void TMainForm::set_computing(bool computing)
{
    Bparar->setEnabled(computing);
    escape_->setEnabled(computing);
    if (!computing)
        Progresso->clear();
}

void TMainForm::show_progress(const QString& text)
{
    Progresso->setText(text);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menuBar() && event->type() == QEvent::ShortcutOverride && escape_->isEnabled() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        emit stop_requested();
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        emit activated();
    return QMainWindow::event(event);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The application decides: it ends the program, after the running command.
    event->ignore();
    emit close_requested();
}
