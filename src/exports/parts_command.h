#pragma once
// "Peças reais: valores padronizados, perdas e tolerâncias…": one filter's
// ladder with standard values, losses and toleranced parts, asked through the
// user interface as the other commands ask, reported in the log, with the
// envelope and the histogram offered as SVG images. With a transform chosen in
// the windows ("Transformar…"), the ladder is the transformed one, in its own
// frequencies and impedance, the losses at its passband edge or band centre.

#include <optional>

#include "graphs/graph_state.h"
#include "model/state.h"
#include "model/user_interface.h"
#include "transforms/transform_listing.h"

// The mask is asked last (FP FS AMAX AMIN in the units shown, the filter's own
// proposed) and refused as --mask refuses it. Returns the real ladder for the
// graph windows (keep_real_ladder), nothing when no study was made.
std::optional<TRealLadderCurve> PecasReais1Click(TState& st, TUserInterface& ui,
                                                 const std::optional<TTransformRequest>& transform = {});
