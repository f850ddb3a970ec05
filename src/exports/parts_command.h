#pragma once
// "Peças reais: valores padronizados, perdas e tolerâncias…": one filter's
// ladder with standard values, losses and toleranced parts, asked through the
// user interface as the other commands ask, reported in the log, with the
// envelope and the histogram offered as SVG images. With a transform chosen in
// the windows ("Transformar…"), the ladder is the transformed one, in its own
// frequencies and impedance, the losses at its passband edge or band centre.

#include <optional>

#include "model/state.h"
#include "model/user_interface.h"
#include "transforms/transform_listing.h"

void PecasReais1Click(TState& st, TUserInterface& ui, const std::optional<TTransformRequest>& transform = {});
