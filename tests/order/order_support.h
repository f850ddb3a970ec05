#pragma once
// The attenuation of a computed filter from its own P(s) and E(s), for the
// checks that an order meets a mask.

#include "model/filter.h"
#include "model/params.h"

// 10·log10 |E(jw)/P(jw)|² in dB, from the stored poles, zeros and constants.
extended computed_attenuation(const TFilter& f, extended w);

// The filter (n, px, py, Amax, Amin) at maximum selectivity, computed as the
// table computes it with the default parameters (normalised, no networks).
TFilter computed_filter(int n, int px, int py, extended Amax, extended Amin);
