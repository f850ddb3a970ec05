#pragma once
// The response of a realised network computed from its own elements, to be set
// against the transfer function P(s)/E(s) it was synthesised from. A synthesis
// in coefficient form loses digits with the order; this is how a run (and a
// test) learns whether the circuit on paper is still the filter.

#include <complex>
#include <vector>

#include "engine/poly.h"
#include "numeric/extended.h"
#include "model/filter.h"

using TComplex = std::complex<extended>;

// cte·Σ coef[i]·s^i at a complex s, by Horner's rule.
TComplex poly_at(const TPoly& p, TComplex s);

// P(jw)/E(jw), constants included.
TComplex filter_transfer(const TFilter& f, extended w);

// One branch of a ladder. In series it is an impedance, in shunt an admittance:
//   no tank:  W = main·s
//   tank:     W = 1 / (tank·s + tank_loss + 1/(main·s + main_loss))
// so that in series `main` is the inductor and `tank` the capacitor across it,
// in shunt `main` the capacitor and `tank` the inductor in series with it. The
// losses are the extra elements of a tank that creates a zero off the axis.
struct TLadderBranch {
    bool series = false;
    extended main = 0;
    extended tank = 0;
    extended main_loss = 0;
    extended tank_loss = 0;
};

// Branches 1..n from the generator end; entry 0 unused.
using TLadderBranches = std::vector<TLadderBranch>;

// The ladder stored in a filter: the synthesis alternates series and shunt
// branches and always ends at the generator with a shunt one, so branch k is in
// series exactly when k is even.
TLadderBranches stored_ladder(const TFilter& f);

// Transducer power gain 4(Rg/Rl)|V2/Vs|² of the ladder between Rg and Rl at jw.
extended ladder_gain(extended Rg, extended Rl, const TLadderBranches& branches, extended w);

// The lattice between unit terminations from its two arm expansions:
// 1/(1+Za) − 1/(1+Zb) for odd n, j·(1/(1+Za) − 1/(1+Zb)) for even n.
// Not a number when an arm is empty.
TComplex lattice_transfer(int n, const TLatticeNet& a, const TLatticeNet& b, bool expandirz,
                          extended w);

// Frequencies across passband, edge and stopband, keeping clear of the
// transmission zeros, where a relative error means nothing.
std::vector<extended> probe_frequencies(const TFilter& f);

// Worst relative error over the probe frequencies: of the ladder's transducer
// gain against |P/E|², and of the lattice's |H| against |P/E|. A response that is
// not a number counts as the largest extended.
extended ladder_response_error(const TFilter& f, extended Rg, extended Rl,
                               const TLadderBranches& branches);
extended lattice_response_error(const TFilter& f, bool expandirz);

// Above this the realised network is reported as imprecise.
inline constexpr extended realised_tolerance = 1E-6L;
