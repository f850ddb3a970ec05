#pragma once
// The response of a realised network computed from its own elements, to be set
// against the transfer function P(s)/E(s) it was synthesised from. A synthesis
// in coefficient form loses digits with the order; this is how a run (and a
// test) learns whether the circuit on paper is still the filter. Generic in the
// real type of the arithmetic; the elements are the stored ones.

#include <vector>

#include "engine/computation.h"
#include "model/filter.h"
#include "numeric/complex.h"
#include "numeric/extended.h"

// cte·P(s) at a complex s.
template <class R>
TComplexOf<R> poly_at(const TPolyOf<R>& p, const TComplexOf<R>& s);

// P(jw)/E(jw), constants included.
template <class R>
TComplexOf<R> transfer_at(const TPolyOf<R>& P, const TPolyOf<R>& E, const R& w);

// One branch of a ladder. In series it is an impedance, in shunt an admittance:
//   no tank:  W = main·s
//   tank:     W = 1 / (tank·s + tank_loss + 1/(main·s + main_loss))
// so that in series `main` is the inductor and `tank` the capacitor across it,
// in shunt `main` the capacitor and `tank` the inductor in series with it. The
// losses are the extra elements of a tank that creates a zero off the axis.
template <class R>
struct TLadderBranchOf {
    bool series = false;
    R main = R(0);
    R tank = R(0);
    R main_loss = R(0);
    R tank_loss = R(0);
};

// Branches 1..n from the generator end; entry 0 unused.
template <class R>
using TLadderBranchesOf = std::vector<TLadderBranchOf<R>>;
using TLadderBranch = TLadderBranchOf<extended>;
using TLadderBranches = TLadderBranchesOf<extended>;

// The ladder stored in a filter: the synthesis alternates series and shunt
// branches and always ends at the generator with a shunt one, so branch k is in
// series exactly when k is even.
TLadderBranches stored_ladder(const TFilter& f);

// Transducer power gain 4(Rg/Rl)|V2/Vs|² of the ladder between Rg and Rl at jw.
template <class R>
R ladder_gain(const R& Rg, const R& Rl, const TLadderBranchesOf<R>& branches, const R& w);

// The lattice between unit terminations from its two arm expansions:
// 1/(1+Za) − 1/(1+Zb) for odd n, j·(1/(1+Za) − 1/(1+Zb)) for even n.
// Not a number when an arm is empty.
template <class R>
TComplexOf<R> lattice_transfer(int n, const TLatticeNet& a, const TLatticeNet& b, bool expandirz,
                               const R& w);

// The immittance an arm expansion holds (DA/NA of the lattice synthesis), rebuilt
// from its elements as a continued fraction at s. Not a number for an empty block.
template <class R>
TComplexOf<R> lattice_arm(const TLatticeNet& block, bool expandirz, const TComplexOf<R>& s);

// Frequencies across passband, edge and stopband, keeping clear of the
// transmission zeros (the first P.degree of the arrays), where a relative error
// means nothing.
template <class R>
std::vector<R> probe_frequencies(const TFilterOf<R>& f);

// Worst relative error over the probe frequencies: of the ladder's transducer
// gain against |P/E|², and of the lattice's |H| against |P/E| (where |P/E| falls
// below 1e-10, against 1e-10: the lattice's arms cancel there). A response that
// is not a number counts as the largest extended.
template <class R>
R ladder_response_error(const TFilterOf<R>& f, const R& Rg, const R& Rl,
                        const TLadderBranchesOf<R>& branches);
template <class R>
R lattice_response_error(const TFilterOf<R>& f, const TLatticeNet& a, const TLatticeNet& b,
                         bool expandirz);

// The ladder's transducer gain in extended, from the elements as stored, against
// |P/E|² from the filter's poles and zeros rounded to extended: a product of
// first-order factors, right to some 4n roundings where the coefficient form
// loses digits to cancellation near the band edge. The worst relative error over
// the probe frequencies.
template <class R>
extended factored_ladder_error(const TFilterOf<R>& f, extended Rg, extended Rl,
                               const TLadderBranches& branches);

// The filter rounded to extended in only what the measures above read (the
// order, P, E, the poles and the zeros): a wider synthesis's check converts
// these rather than the whole filter.
template <class R>
TFilterOf<extended> rounded_for_measure(const TFilterOf<R>& f)
{
    TFilterOf<extended> rounded;
    rounded.n = f.n;
    rounded.P = width_cast<extended>(f.P);
    rounded.E = width_cast<extended>(f.E);
    rounded.pole_re = width_cast<extended>(f.pole_re);
    rounded.pole_im = width_cast<extended>(f.pole_im);
    rounded.zero_re = width_cast<extended>(f.zero_re);
    rounded.zero_im = width_cast<extended>(f.zero_im);
    return rounded;
}

// The stored filter's networks against its stored P and E, in extended.
extended ladder_response_error(const TFilter& f);
extended lattice_response_error(const TFilter& f, bool expandirz);

// Above this a realised network is reported as imprecise and left out.
inline constexpr extended realised_tolerance = 1E-6L;

// The ladder's gain, computed at the width of the pass from the elements as
// stored, must follow |P/E|² to this: its relative error is 2.5 to 10 times the
// elements' own (Butterworth and Chebyshev to order 40), so that every element
// is then right to about 1e-15, three of its 18 printed digits left for the
// rounding. A pass whose coefficient form lost more asks for more digits.
inline constexpr extended ladder_tolerance = 1E-15L;
