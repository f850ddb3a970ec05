#pragma once
// Realisation of a computed filter as a symmetric LC lattice and its two
// unbalanced equivalents.

#include "engine/computation.h"
#include "model/filter.h"

// From the working filter's poles and P at width R, writes lat_a, lat_b, lat_com
// and lat_sem of the stored filter; sets c.interrupted when it fails (or, in an
// automatic pass, when the width is not enough).
template <class R>
void lattice_synthesis(TComputation<R>& c, const TFilterOf<R>& work, TFilter& filter);
