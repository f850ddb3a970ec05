/*
 * Keeps the whole main menu in one constant table of twenty entries and finds an entry by its
 * component name. The main window, the application and the tests all read the same array.
 */
#include "ui/main_menu.h"

#include <stdexcept>
#include <string>

#include "ui/window_controller.h"

namespace {

using enum TMenuRule;
using App = TWindowController;

// Fields in order: name, caption, shortcut, rule, while_computing, handler, then in_bar, which
// only "Sobre1" sets, so the other nineteen go under "Funções". The six marked usable during a
// computation only show a window or end the program. An empty shortcut becomes an empty key
// sequence, which means no key.
const TMenuEntry entries[] = {
    {"Especificar11", "&Especificar tabela a gerar", "Ctrl+E", always, true, &App::Especificar11Click},
    {"Ler1", "&Ler especificações", "Ctrl+O", always, false, &App::Ler1Click},
    {"Salvar1", "&Salvar especificações", "Ctrl+S", specification_ready, false, &App::Salvar1Click},
    {"Calcular1", "&Calcular tabela de filtros", "F9", specification_ready, false, &App::Calcular1Click},
    {"Recalcular1", "&Recalcular um item da tabela, especificando a ordem dos zeros", "Shift+F9",
     results_ready, false, &App::Recalcular1Click},
    {"Listarsalvar1", "Listar/salvar &itens calculados", "Ctrl+L", results_ready, false,
     &App::Listarsalvar1Click},
    {"Transformar1", "Transformar (passa-altas, passa-faixa, re&jeita-faixa)…", "Ctrl+Shift+T", results_ready,
     false, &App::Transformar1Click},
    {"Exportar1", "E&xportar netlists SPICE e parâmetros S (Touchstone)", "Ctrl+Shift+E", results_ready, false,
     &App::Exportar1Click},
    {"PecasReais1", "Peças reais: valores pa&dronizados, perdas e tolerâncias…", "Ctrl+Shift+P", results_ready,
     false, &App::PecasReais1Click},
    {"Salvar2", "Salvar &toda a tabela", "Ctrl+T", results_ready, false, &App::Salvar2Click},
    {"Grafico1", "Gráfico das f&unções características", "Ctrl+1", results_ready, false, &App::Grafico1Click},
    {"Grafico2", "Gráfico dos &módulos", "Ctrl+2", results_ready, false, &App::Grafico2Click},
    {"Grafico3", "Gráficos das f&ases", "Ctrl+3", results_ready, false, &App::Grafico3Click},
    {"Grafico4", "Gráficos dos atrasos de &grupo", "Ctrl+4", results_ready, false, &App::Grafico4Click},
    {"Grafico5", "Gráfico de polos e &zeros", "Ctrl+5", results_ready, false, &App::Grafico5Click},
    {"Parmetrosparagrficos1", "Parâmetros para gráfic&os", "", always, true, &App::Parmetrosparagrficos1Click},
    {"Parmetrosdoprograma1", "&Parâmetros do programa", "", always, true, &App::Parmetrosdoprograma1Click},
    {"Instrues1", "I&nstruções", "F1", always, true, &App::Instrues1Click},
    {"Fim1", "&Fim", "Ctrl+Q", always, true, &App::Fim1Click},
    {"Sobre1", "&Sobre", "", always, true, &App::Sobre1Click, true},
};

}  // namespace

std::span<const TMenuEntry> main_menu_entries()
{
    // The array has static storage, so the returned span stays valid for the whole run.
    return entries;
}

const TMenuEntry& main_menu_entry(std::string_view name)
{
    // A linear scan over twenty entries, comparing the text of the names rather than the pointers.
    for (const TMenuEntry& entry : entries)
        if (name == entry.name)
            return entry;
    // Reached for any name that matches no entry, including the empty name.
    throw std::invalid_argument("unknown main-menu entry: " + std::string(name));
}
