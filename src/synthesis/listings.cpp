#include "synthesis/listings.h"

// Placeholder until the listings land.
void Listarsalvar1Click(TState&, TUserInterface& ui)
{
    ui.log_line("* Listagem ainda não disponível");
}

void list_save_poly(TState&, TUserInterface&, const TPoly&) {}
