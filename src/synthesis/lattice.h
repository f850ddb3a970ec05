#pragma once
// Realisation of a computed filter as a symmetric LC lattice and its two
// unbalanced equivalents.

#include "model/filter.h"
#include "model/state.h"
#include "model/user_interface.h"

// Writes lat_a, lat_b, lat_com, lat_sem of the filter; sets st.interrupted when it fails.
void lattice_synthesis(TState& st, TUserInterface& ui, TFilter& filter);
