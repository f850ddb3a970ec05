#pragma once
// The transform chosen in the windows: the designer names a filter, the kind
// of transform, its band, the impedance and the form; the transformed ladder
// goes to the log, the graph windows draw the transformed response and the
// export writes the transformed ladder, until the lowpass is chosen again.

#include <optional>

#include "graphs/graph_state.h"
#include "model/state.h"
#include "model/user_interface.h"
#include "transforms/transform_listing.h"

// Asks for the transform (proposing the one chosen before), lists the
// transformed ladder of the filter asked for and sets `chosen` and the graphs'
// transform; kind 0 (passa-baixas) clears both. The graphs' real ladders go
// with the transform they were made in. Bad values are logged and change
// nothing.
void Transformar1Click(const TState& st, TGraphState& graphs, std::optional<TTransformRequest>& chosen,
                       TUserInterface& ui);
