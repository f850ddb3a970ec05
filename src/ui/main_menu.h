#pragma once
// The main menu, declared once: every entry's component name, caption, shortcut,
// enabling rule and handler. The main window builds its menu from this table, the
// application connects the handlers and enables the entries from it, and the
// tests read it.

#include <span>
#include <string_view>

#include "model/state.h"

class TWindowController;

struct TMenuEntry {
    const char* name;      // component name: "Ler1", "Calcular1", ...
    const char* caption;   // '&' marks the mnemonic
    const char* shortcut;  // in QKeySequence's portable form; "" for none
    TMenuRule rule;        // when the entry is enabled
    // Usable while a table is computed: the entry only shows a window, or ends.
    bool while_computing;
    void (TWindowController::*handler)();
    bool in_bar = false;  // an entry of the menu bar itself, not of "Funções"
};

// The entries in menu order: those of "Funções", then those of the bar.
std::span<const TMenuEntry> main_menu_entries();

// The entry of that component name; std::invalid_argument for an unknown one.
const TMenuEntry& main_menu_entry(std::string_view name);
