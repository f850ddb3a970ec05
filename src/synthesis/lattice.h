#pragma once
// Realisation of a computed filter as a symmetric LC lattice and its two
// unbalanced equivalents.

#include "engine/computation.h"
#include "model/filter.h"
#include "numeric/twofold.h"

// From the working filter's poles and P at width R, writes lat_a, lat_b, lat_com
// and lat_sem of the stored filter; sets c.interrupted when it fails (or, in an
// automatic pass, when the width is not enough).
// `exact`, when given, is the same filter at twofold (from refine_from_zeros),
// for the synthesis at that width when the pass's loses digits.
template <class R>
void lattice_synthesis(TComputation<R>& c, const TFilterOf<R>& work, TFilter& filter,
                       const TFilterOf<twofold>* exact = nullptr);

// What the lattice's expansions leave that should vanish may be this large,
// relative to the elements beside it: the elements are then right to 1e-15
// (Cauer 9 at 1/40 dB left less than 1e-16 with elements off by 7e-16). More
// digits otherwise.
inline constexpr extended lattice_digit_tolerance = 1E-17L;
