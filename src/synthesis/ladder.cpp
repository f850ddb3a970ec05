#include "synthesis/ladder.h"

// Placeholder until the synthesis lands.
void ladder_synthesis(TState&, TUserInterface&, TFilter&) {}
