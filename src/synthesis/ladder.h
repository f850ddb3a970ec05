#pragma once
// Realisation of a computed filter as a doubly terminated LC ladder.

#include "engine/computation.h"
#include "model/filter.h"
#include "numeric/twofold.h"

// From the working filter's E, F, P and zeros at width R, writes Rg, Rl, lad_c
// and lad_l of the stored filter; sets c.interrupted when it fails (or, in an
// automatic pass, when the width is not enough, c.widen_reason saying why).
// `exact`, when given, is the same filter at twofold (from refine_from_zeros),
// for the synthesis at that width.
template <class R>
void ladder_synthesis(TComputation<R>& c, const TFilterOf<R>& work, TFilter& filter,
                      const TFilterOf<twofold>* exact = nullptr);
