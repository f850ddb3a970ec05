#include "synthesis/lattice.h"

// Placeholder until the synthesis lands.
void lattice_synthesis(TState&, TUserInterface&, TFilter&) {}
