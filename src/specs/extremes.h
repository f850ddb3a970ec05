#pragma once
// Extremes of the normalised characteristic function and the attenuations they give.

#include <string>

#include "model/filter.h"
#include "model/params.h"
#include "model/user_interface.h"

// epsilon and alfa of the filter from its Amax and Amin (epsilon_alfa).
void compute_epsilon_alfa(TFilter& f);

// The filter as a computation starts from it: epsilon and alfa, and X and Y the
// Chebyshev start with px and py zeros at the origin.
void set_up_filter(TFilter& f);

// Maximum selectivity: ..., +1, −1 ending with f[m] = −1, m = (n − p) div 2.
void init_extremes(int n, int p, TExtremes& f);
void init_extreme_freqs(int n, int p, TExtremes& w);

// Attenuation in dB that an extreme value gives in its band (1000 for a stopband 0).
extended extreme_attenuation(extended f, bool passband, extended epsilon, extended alfa);
// The extreme magnitude that gives the attenuation A (0 from 1000 dB up).
extended extreme_from_attenuation(extended A, bool passband, extended epsilon, extended alfa);

void list_extremes(TUserInterface& ui, const TParams& params, const TExtremes& f, int n, int p,
                   const std::string& name, bool passband, extended epsilon, extended alfa);
