#pragma once
// The exchange carried out on the zeros of X and Y rather than on their
// coefficients: the form in which a selective filter of high order converges
// from the Chebyshev start.

#include "engine/computation.h"

// X(w) = w^px·cx·Π(w² − x_i) and Y(w) = w^py·cy·Π(w² − y_j) with all their
// other zeros in 0 < w < 1, from the zeros a narrower width left, or else from
// the elliptic function's where both bands have free zeros (the optimum itself
// for the classical Cauer filter and the even one with two zeros at infinity),
// or else from the Chebyshev start, until no extreme frequency moves by more
// than tolo, or a first step is down to the rounding: X, Y, wx, wy of the
// filter then hold the optimum. False, with
// the filter unchanged, when the targets do not alternate as the zeros need
// (a zero target, or signs out of turn) or the iteration leaves that form: the
// exchange on the coefficients then takes over.
template <class R>
bool optimise_on_zeros(TComputation<R>& c, TFilterOf<R>& filter);

// ωs/ωp − 1, the relative width of the transition band of the filter, from the
// zeros of X and Y it holds (as the exchange on the zeros leaves them): each
// band's edge is where |alfa·K| reaches 1 above its last zero. 0 when the
// filter holds no such zeros.
template <class R>
R transition_width(const TFilterOf<R>& f);

// Whether the transition band costs at most `digits` (digits_lost): settled
// by a bound from a few halvings of its edges where that suffices, the whole
// width computed only where it does not.
template <class R>
bool transition_costs_at_most(const TFilterOf<R>& f, extended digits);
