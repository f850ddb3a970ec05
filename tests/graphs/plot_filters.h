#pragma once
// Filters of the highest order for the plots' tests and benchmark: closed-form
// zeros, poles from the Feldtkeller relation in factored form, the polynomials
// expanded from them, and X, Y and alfa taken back from F and P, so that every
// kind of curve has a real filter to draw. Shared by tests/graphs and
// bench/bench_plots.cpp.

#include <vector>

#include "model/filter.h"

// X(w), Y(w) and alfa of a filter that has F, P and its ripple Amax (dB):
// alfa·X(w)/Yr(w) = K(jw)/epsilon, which swings between −1 and 1 in the passband.
void set_characteristic_from_f_and_p(TFilter& filter, extended Amax);

// Between Chebyshev and inverse Chebyshev: `pairs` attenuation zeros spread over
// the passband as those of a Chebyshev filter of order 2·pairs, the transmission
// zeros of an inverse Chebyshev filter of the remaining order with its stopband
// from ws on.
TFilter intermediate(int n, int pairs, extended ws, extended Amax);

// `count` filters of order 40 (one in ten of order 39), ten designs in turn:
// Butterworth, Chebyshev, inverse Chebyshev and intermediate ones, with ripples
// and stopband edges that differ from design to design.
std::vector<TFilter> highest_order_filters(int count);
