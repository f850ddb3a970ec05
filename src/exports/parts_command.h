#pragma once
// "Peças reais: valores padronizados, perdas e tolerâncias…": one filter's
// ladder with standard values, losses and toleranced parts, asked through the
// user interface as the other commands ask, reported in the log, with the
// envelope and the histogram offered as SVG images.

#include "model/state.h"
#include "model/user_interface.h"

void PecasReais1Click(TState& st, TUserInterface& ui);
