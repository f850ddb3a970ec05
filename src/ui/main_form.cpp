#include "ui/main_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMenuBar>
#include <QStringList>

#include "model/user_interface.h"
#include "ui/log_view.h"

namespace {

struct MenuEntry {
    const char* name;
    const char* caption;
};

const MenuEntry function_entries[] = {
    {"Especificar11", "Especificar tabela a gerar"},
    {"Ler1", "Ler especificações"},
    {"Salvar1", "Salvar especificações"},
    {"Calcular1", "Calcular tabela de filtros"},
    {"Recalcular1", "Recalcular um item da tabela, especificando a ordem dos zeros"},
    {"Listarsalvar1", "Listar/salvar itens calculados"},
    {"Salvar2", "Salvar toda a tabela"},
    {"Grafico1", "Gráfico das funções características"},
    {"Grafico2", "Gráfico dos módulos"},
    {"Grafico3", "Gráficos das fases"},
    {"Grafico4", "Gráficos dos atrasos de grupo"},
    {"Grafico5", "Gráfico de polos e zeros"},
    {"Parmetrosparagrficos1", "Parâmetros para gráficos"},
    {"Parmetrosdoprograma1", "Parâmetros do programa"},
    {"Instrues1", "Instruções"},
    {"Fim1", "Fim"},
};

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

    Arquivos1 = menuBar()->addMenu("Funções");
    Arquivos1->setObjectName("Arquivos1");
    for (const auto& entry : function_entries) {
        QAction* action = Arquivos1->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(entry.name);
        actions_[entry.name] = action;
    }
    QAction* about = menuBar()->addAction("Sobre");
    about->setObjectName("Sobre1");
    actions_["Sobre1"] = about;

    Memo1 = new TLogView(this);
    Memo1->setObjectName("Memo1");
    setCentralWidget(Memo1);

    OpenDialog1 = make_file_dialog(this, "OpenDialog1", QFileDialog::AcceptOpen);
    SaveDialog1 = make_file_dialog(this, "SaveDialog1", QFileDialog::AcceptSave);
    SaveDialog1->setNameFilters(qt_name_filters(QString::fromUtf8(save_filter_list)));

    resize(696, 480);
}

QAction* TMainForm::action(const std::string& name) const
{
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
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
