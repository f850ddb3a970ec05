#pragma once
// Filters of the table against mathematics, in wide precision: the closed forms
// of the classical approximations (Butterworth, Chebyshev, and Cauer from
// Jacobi's elliptic functions in Boost.Math), and for the approximations between
// them the physics of the stored result: the attenuation at every extreme and
// between them, Feldtkeller's relation, and the response of the realised ladder
// and lattices. Every quantity is evaluated at 60 digits from what the filter
// stores, so that only the stored values are judged.

#include <string>
#include <vector>

#include "model/filter.h"
#include "model/params.h"
#include "numeric/complex.h"
#include "numeric/wide.h"

namespace accuracy {

using W = wide;
using Z = TComplexOf<W>;

struct TCase {
    std::string family;  // for messages
    int n, px, py;
    extended Amax, Amin;
};

// The case computed by the table's computation with these parameters, no
// question asked (a question fails the test). `digits` receives the width used.
TFilter computed(const TCase& c, const TParams& params, std::vector<std::string>& log);

// The largest distance from a computed root to the nearest expected one,
// relative to the expected root, and the other way round.
W worst_match(const TOrderArray& re, const TOrderArray& im, int count, const std::vector<Z>& expected);

// Closed forms with the passband edge at 1 rad/s where the attenuation is Amax.
std::vector<Z> butterworth_poles(int n, extended Amax);
std::vector<Z> chebyshev_poles(int n, extended Amax);
// The odd-order elliptic lowpass with ripple Amax and minimum stopband
// attenuation Amin (Orfanidis, "Lecture notes on elliptic filter design", 2006).
// `reflections`, when given, receives the attenuation zeros w_i = cd(u_i·K), one
// of each pair ±j·w_i.
void cauer_poles_and_zeros(int n, extended Amax, extended Amin, std::vector<Z>& poles,
                           std::vector<Z>& zeros, std::vector<W>* reflections = nullptr);
// Its transition band's relative width ωs/ωp − 1 = 1/k − 1.
W cauer_transition(int n, extended Amax, extended Amin);

// The elements of the ladder between unit terminations, from the generator
// (a shunt capacitor first): Butterworth g_k = 2 sin((2k − 1)π/2n), scaled to
// the band edge where the attenuation is Amax; Chebyshev by Matthaei's
// recurrences (Matthaei, Young and Jones, 1964, 4.05).
std::vector<W> butterworth_elements(int n, extended Amax);
std::vector<W> chebyshev_elements(int n, extended Amax);
// The largest relative error of the stored ladder's elements against those
// (k = 1..n), the impedance level set by the stored Rg.
W ladder_element_error(const TFilter& f, const std::vector<W>& g);

// The odd-order elliptic ladder between unit terminations, synthesised here at
// `digits` from the closed-form poles and zeros: from the load, a shunt capacitor
// shifted to make each transmission zero (the highest, the third highest, …, the
// fourth, the second: the highest at both ends, those nearest the passband in
// the middle), the parallel tank in the series arm, and a last shunt capacitor.
// Section k from the generator: `main` (shunt C, or series L) and `tank` (the C
// across a series L; 0 in a shunt arm). `remainder` receives what the expansion
// leaves of 1/z22, relative: 0 when the synthesis kept its digits.
struct TSection {
    W main, tank;
};
std::vector<TSection> cauer_elements(int n, extended Amax, extended Amin, int digits, W& remainder);
// The largest relative error of the stored ladder's elements against those.
W ladder_section_error(const TFilter& f, const std::vector<TSection>& expected);

// The two arm expansions of the odd-order elliptic lattice (impedances), made
// here at `digits` from the closed-form poles and zeros: the poles by increasing
// arctan(Im/Re), their residues in P/E, split alternately between the arms (a
// pair stays together), each arm's Π(s − p) over its part of the partial
// fractions (the second arm's negated) expanded about infinity into an inductor
// and a constant per pass. The values in the order of the expansion.
struct TLatticeArms {
    std::vector<Z> a, b;
};
TLatticeArms cauer_lattice_arms(int n, extended Amax, extended Amin, int digits);
// The same for the Chebyshev lowpass from its closed-form poles; for an even
// order the arms carry a factor −j, their elements imaginary constants.
TLatticeArms chebyshev_lattice_arms(int n, extended Amax, int digits);
// The largest error of a stored arm against those values, each relative to the
// larger of the value and the last inductor's or capacitor's before it (the
// constants after the termination vanish).
W lattice_arm_error(const TLatticeNet& stored, const std::vector<Z>& expected);

// H(jw) = P(jw)/E(jw) from the stored poles, zeros and constants.
Z transfer(const TFilter& f, const W& w);
// 10·log10(1/|H(jw)|²).
W attenuation(const TFilter& f, const W& w);

// The largest error, in dB, of the attenuation at the stored extremes against
// the one their values ask for (norm off: the extremes lie at wx and 1/wy), and
// the largest excess over Amax in the passband and below Amin in the stopband on
// a fine grid: no extreme too many.
W extreme_error_db(const TFilter& f);
W ripple_excess_db(const TFilter& f);

// |E|² − |F|² − |P|² relative to |E|² at frequencies across the bands, on the
// polynomials computed again at the width the filter was computed at: the
// stored coefficients of a high order lose to their cancellation what the
// identity asks.
W feldtkeller_error(const TFilter& f, const TParams& params);

// The stored ladder's transducer gain against |H|², and the stored lattice's
// |H| against |H| (where |H| < 1e-10, against 1e-10), worst relative error.
W ladder_error(const TFilter& f);
W lattice_error(const TFilter& f, bool expandirz);

}  // namespace accuracy
