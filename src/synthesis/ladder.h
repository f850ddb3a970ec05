#pragma once
// Realisation of a computed filter as a doubly terminated LC ladder.

#include "model/filter.h"
#include "model/state.h"
#include "model/user_interface.h"

// Writes Rg, Rl, lad_c, lad_l of the filter; sets st.interrupted when it fails.
void ladder_synthesis(TState& st, TUserInterface& ui, TFilter& filter);
