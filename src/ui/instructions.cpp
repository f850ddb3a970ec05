/*
 * Builds the read-only text of the Instruções window from three parts in order: the fixed help
 * topics, a keyboard section and the fixed list of graph commands. The keyboard section takes its
 * shortcuts from main_menu_entries, so the list follows the menu's own table. The window starts at
 * full_width by full_height. place_on then fits it into a screen's available area, allowing for
 * the window manager's frame, and puts it at the area's top-left corner.
 */
#include "ui/instructions.h"

#include <QKeySequence>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/main_menu.h"

namespace {

// The starting size, and the largest size place_on gives.
constexpr int full_width = 1936;
constexpr int full_height = 1096;

// Each entry is one line of the text; empty strings are blank lines between topics, and a heading
// in capitals opens each topic.
const char* const help_topics[] = {
    "Ondrel: geração de tabelas de filtros LC duplamente terminados",
    "",
    "O programa nasceu da necessidade de tabelas de filtros passa-baixas com aproximações",
    "intermediárias entre as clássicas, que os livros de tabelas não trazem. Ele otimiza a",
    "função característica de cada filtro em precisão estendida (80 bits) e realiza os filtros",
    "como redes LC duplamente terminadas.",
    "",
    "O QUE O PROGRAMA CALCULA",
    "O programa gera tabelas de filtros passa-baixas LC duplamente terminados, eletricamente",
    "simétricos ou antimétricos, com aproximações que vão da de Butterworth à de Cauer (elíptica).",
    "Cada filtro da tabela é especificado por sete itens:",
    "  - a ordem n (1 a 40);",
    "  - a atenuação máxima na banda passante, Amax (dB);",
    "  - a atenuação mínima na banda de rejeição, Amin (dB);",
    "  - o número px de zeros de atenuação na origem (w=0);",
    "  - o número py de zeros de transmissão no infinito;",
    "  - os valores extremos fx da função característica normalizada na banda passante;",
    "  - os valores extremos fy da função característica refletida na banda de rejeição.",
    "",
    "Os números px e py têm a paridade da ordem: em ordens pares são pares, com mínimo 0;",
    "em ordens ímpares são ímpares, com mínimo 1. Nenhum deles pode passar da ordem.",
    "",
    "EXTREMOS E APROXIMAÇÕES",
    "Os extremos começam com +1 e -1 alternados, o que dá a máxima seletividade. Com eles:",
    "  - px e py mínimos: aproximação de Cauer (elíptica);",
    "  - px e py iguais à ordem: aproximação de Butterworth;",
    "  - px mínimo e py máximo: aproximação de Chebyshev;",
    "  - px máximo e py mínimo: aproximação de Chebyshev inversa;",
    "  - outros valores: outras aproximações com oscilações regulares.",
    "Cada fx é um mínimo de ganho na banda passante, contado da frequência mais baixa para a",
    "mais alta; cada fy é um máximo de ganho na banda de rejeição, contado da frequência mais",
    "alta para a mais baixa. O valor +1 ou -1 dá exatamente a atenuação Amax num mínimo da banda",
    "passante e Amin num máximo da banda de rejeição. Extremos alterados dão oscilações",
    "irregulares; um extremo anulado dá um zero de atenuação ou de transmissão duplo. Valores",
    "sucessivos não devem se repetir.",
    "",
    "INICIALIZAÇÃO DA TABELA",
    "Na janela \"Especificações\", \"Inicializar tabela\" cria a tabela com o número de filtros",
    "pedido, com as ordens 1, 2, 3, ... e as constantes Amax, Amin, px mínimo e py mínimo da",
    "janela \"Parâmetros\". Depois de editar os filtros, \"Verificar e inicializar extremos",
    "p/máxima seletividade\" valida a tabela e põe os extremos em +1 e -1 alternados; os extremos",
    "podem então ser alterados um a um, pelo valor ou pela atenuação que dão.",
    "Para tabelas longas é mais cômodo editar um arquivo de especificações num editor de texto:",
    "salve um exemplo com \"Salvar especificações\", modifique-o e leia-o com \"Ler especificações\".",
    "",
    "ORDEM MÍNIMA PARA UMA MÁSCARA",
    "Em \"Ordem mínima para uma máscara…\", na janela de especificações, dão-se as bordas Fp e Fs",
    "(em Hz ou rad/s) e as atenuações Amax e Amin; o programa mostra a menor ordem de cada",
    "aproximação que atende a máscara, de Butterworth a Cauer e as intermediárias, com a borda",
    "de rejeição alcançada e a margem em dB. As famílias escolhidas são acrescentadas à tabela",
    "ou a substituem, normalizadas em Fp = 1 rad/s; Fp passa a ser o fator de frequência proposto",
    "na desnormalização, e o gráfico dos módulos mostra a máscara.",
    "",
    "PROBLEMAS NUMÉRICOS",
    "Ordens altas ou filtros muito seletivos podem trazer problemas numéricos na otimização e",
    "no cálculo das raízes. Quando isso acontece, o programa pergunta se deve continuar e pede",
    "novas tolerâncias e novas aproximações iniciais.",
    "",
    "GRÁFICOS",
    "Podem ser traçados, para todos os filtros da tabela, a função característica normalizada,",
    "os módulos, as fases, os atrasos de grupo e os polos e zeros. A função característica",
    "normalizada X(w)/(w^n Y(1/w)) é K(jw) dividida por epsilon; ela é centrada em 1 rad/s e",
    "traçada com compressão logarítmica acima de 1.",
    "",
    "VALORES QUE PODEM SER SALVOS",
    "Com \"Listar/salvar itens calculados\" podem ser listados e salvos os polinômios X(w), Y(w),",
    "F(s), P(s) e E(s), os polos e os zeros, a \"ladder\", possivelmente desnormalizada, e as",
    "\"lattices\". \"Salvar toda a tabela\" escreve a tabela inteira num só arquivo.",
    "\"Exportar netlists SPICE e parâmetros S (Touchstone)\" salva, de um filtro, a \"ladder\" e,",
    "nas ordens ímpares, a \"lattice\" desbalanceada sem acoplamentos como netlists SPICE prontas",
    "para simular, e os parâmetros S da \"ladder\" num arquivo Touchstone. Nas janelas de",
    "gráficos, a tecla I salva o gráfico como imagem SVG ou PNG.",
    "\"Transformar (passa-altas, passa-faixa, rejeita-faixa)\" lista a \"ladder\" de um filtro",
    "transformada (frequências em Hz, impedância em ohms, forma usual ou dual, com a primeira",
    "seção em série). Daí em diante os gráficos mostram os filtros transformados, com a banda",
    "marcada, e a exportação salva a \"ladder\" transformada; a transformação 0 (passa-baixas)",
    "volta à passa-baixas normalizada.",
    "",
    "PEÇAS REAIS",
    "\"Peças reais: valores padronizados, perdas e tolerâncias…\" leva a \"ladder\" de um filtro a",
    "peças que se compram: cada indutor e capacitor no valor mais próximo de uma série E, as",
    "perdas dadas pelo Q das peças e uma simulação de Monte Carlo das tolerâncias contra uma",
    "máscara (FP, FS, Amax e Amin nas unidades mostradas; proposta: a do próprio filtro), com o",
    "rendimento. Daí em diante os gráficos de módulo, fase e atraso mostram a \"ladder\" com as",
    "peças reais ao lado da ideal, pontilhada.",
    "",
    "REDES \"LADDER\"",
    "Na listagem de uma \"ladder\", elementos com o mesmo número formam tanques paralelos em série",
    "ou tanques série em paralelo. Indutores sozinhos estão sempre em série e capacitores sozinhos",
    "sempre em paralelo. O programa procura estruturas simétricas ou antimétricas; a ordem de",
    "criação dos zeros de transmissão pode ser mudada recalculando o filtro com \"Recalcular um",
    "item da tabela, especificando a ordem dos zeros\". As terminações Rg e Rl são inversas uma da",
    "outra; pode-se escolher Rl=1 ou Rg=1, o que só faz diferença nas ordens pares.",
    "",
    "REDES \"LATTICE\"",
    "Há três versões de \"lattice\":",
    "  - a convencional, simétrica, listada como duas \"ladders\" (os dois braços);",
    "  - a desbalanceada com acoplamentos, com transformadores indutivos e capacitivos;",
    "  - a desbalanceada sem acoplamentos, com seções T de indutores e Pi de capacitores aninhadas.",
    "As \"lattices\" de ordem par têm resistores ou acoplamentos imaginários, e só servem para",
    "simulação ativa. Com a expansão em impedâncias desligada na janela \"Parâmetros\" obtêm-se",
    "as formas duais.",
    "",
};

// The commands of the graph windows close the text.
const char* const graph_commands[] = {
    "Os comandos nos gráficos são:",
    "Mouse: Zoom em área marcada.",
    "R: Reduzir escala horizontal.",
    "A: Ampliar escala horizontal.",
    "+: Ampliar escala vertical.",
    "-: Reduzir escala vertical.",
    "Setas (ou <>UD): Mover curvas.",
    "L: Escala logarítmica ou linear.",
    "G: Ligar ou desligar a grade.",
    "S: Salvar curva.",
    "I: Salvar o gráfico como imagem: SVG, ou PNG se o nome terminar em .png.",
    "C: Graficos em preto e branco (exceto polos e zeros).",
    "#: Coloca o gráfico em 640x400 pixels.",
    "N: Mostrar ou esconder a legenda (número, cor e traço de cada filtro).",
    "M: Mostrar ou esconder a máscara no gráfico dos módulos.",
    "PgUp, PgDn ou a roda do mouse: Rolar a legenda quando os filtros não cabem nela.",
    "O efeito das mudanças de escala é temporário. Para mudanças permanentes ou precisas",
    "há uma janela onde os valores podem ser especificados.",
};

// The keys of the main window, its shortcuts read from the menu's table.
QStringList keyboard_lines()
{
    // The heading and introduction come first, then one line per menu shortcut.
    QStringList lines{
        "TECLADO",
        "Tudo pode ser feito pelo teclado. F10, ou Alt com a letra sublinhada, abre o menu; nele",
        "e nas janelas, a letra sublinhada escolhe o comando ou o botão. Atalhos do menu:",
    };
    // Entries with an empty shortcut string are skipped. The shortcut is parsed as portable text
    // and shown in the platform's own notation, and '&' mnemonic markers are removed from the
    // caption, so "&Abrir" is listed as "Abrir".
    for (const TMenuEntry& entry : main_menu_entries())
        if (*entry.shortcut != '\0')
            lines.append("  " + QKeySequence(QString::fromLatin1(entry.shortcut)).toString(QKeySequence::NativeText) +
                         ": " + QString::fromUtf8(entry.caption).remove(QLatin1Char('&')));
    // The final empty string leaves a blank line before the graph commands.
    lines.append({
        "Durante um cálculo, \"Parar\" ou Esc na janela principal o interrompe no próximo ponto",
        "seguro, como responder \"Sim\" a \"Interromper?\".",
        "Nas perguntas, Enter escolhe o botão em destaque e Esc responde \"Não\"; nos pedidos de",
        "números, Enter prossegue e, onde há \"Cancelar\", Esc cancela.",
        "",
    });
    return lines;
}

}  // namespace

TInstructionsForm::TInstructionsForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("Instrucoes");
    setWindowTitle("Instruções");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QStringList text;
    for (const char* line : help_topics)
        text.append(QString::fromUtf8(line));
    // The keyboard lines go between the topics and the graph commands.
    text.append(keyboard_lines());
    for (const char* line : graph_commands)
        text.append(QString::fromUtf8(line));
    // Joined with newlines, each entry becomes one line of the plain text.
    Memo1->setPlainText(text.join(QLatin1Char('\n')));
    auto* layout = new QVBoxLayout(this);
    // With no margins, the text edit fills the window.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    // The window keeps this full size until place_on is called.
    resize(full_width, full_height);
}

void TInstructionsForm::place_on(const QScreen* screen, QSize frame)
{
    // Without a screen, the window keeps its size and place.
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // The frame is known once the window has been shown; until then the caller's
    // estimate stands in.
    frame = frame.expandedTo(frameGeometry().size() - size());
    // Each dimension takes the smaller of the full size and what the area leaves after the frame:
    // an area of 1920x1040 with a 2x30 frame gives 1918x1010.
    resize(std::min(full_width, area.width() - frame.width()),
           std::min(full_height, area.height() - frame.height()));
    // For a top-level window, move places the frame, so the frame's corner lands on the area's
    // corner.
    move(area.topLeft());
}
