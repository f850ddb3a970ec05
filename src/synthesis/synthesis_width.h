#pragma once
// The syntheses in coefficient form lose digits with the order, far more than
// the poles and zeros they start from: a ladder whose elements miss their last
// digits is synthesised again, alone, at a wider width, from the filter the pass
// found. The approximation is not computed again: F and P are taken as they are,
// the poles refined on F(s)F(−s) + P(s)P(−s) and E(s) expanded at that width, so
// that E agrees with F and P to the width's last digits (rounded to extended, it
// does not: the synthesis turns that disagreement into element errors).

#include <optional>
#include <string>
#include <vector>

#include "engine/computation.h"
#include "engine/transfer.h"
#include "numeric/twofold.h"

// Twofold (extended twice, some 38 digits) counts as this many digits.
inline constexpr int twofold_digits = 38;

// From this order on, an extended pass's ladder and lattice lose their last
// digits in extended for most filters (Cauer at 1/40 dB: 4 in 40 of orders 9 to
// 12 keep them, all of orders 3 to 7): where the filter at twofold is at hand
// they are synthesised there first, and in extended only when that is not
// sound. It saves time only; either synthesis is checked as it always is.
inline constexpr int twofold_first_order = 9;

// The MPFR widths a synthesis takes alone after twofold: each the most digits
// its number of 64-bit limbs holds (3, 5, 9 and 17, as 40, 80, 160 and 320
// digits take), for MPFR's cost follows the limbs.
inline constexpr int synthesis_widths[] = {57, 96, 173, 327};

// The widths, in digits, a synthesis takes alone after a pass at `pass_digits`
// (0 for extended): after extended, twofold and then synthesis_widths,
// each from the filter made again from the zeros of X and Y (a Butterworth
// ladder of order 20 needs more than twofold). After a wide pass none: there the
// high-Q poles of a steep filter are held by F and P in coefficient form only to
// some 1e-10 at 40 digits (Cauer 25, 0.1/120 dB), so that more digits for the
// synthesis alone would realise another filter; the whole pass is made wider.
std::vector<int> wider_synthesis_digits(int pass_digits);

// The pass's filter at the width To in force. Where the zeros of X and Y are
// known (`from_roots`), F, P, the band edge and the transmission zeros are made
// again from them in product form; otherwise F and P are converted and the
// zeros refined on P. The poles are refined by Newton's method on
// F(s)F(−s) + P(s)P(−s) and E expanded from them with the pass's constant.
// `usable` is false when a refinement does not converge. `pole_shift` is the
// largest move of a pole, relative to it: in coefficient form the poles of the
// pass agreed with its own F and P only to that, and F and P hold the filter's
// poles to about as much (the same evaluation near the band edge loses the digits).
struct TFilterAtWidth {
    bool usable = false;
    bool from_roots = false;  // F and P rebuilt from the zeros of X and Y
    extended pole_shift = 0;
};
template <class To, class From>
TFilterAtWidth filter_at_width(const TFilterOf<From>& work, TFilterOf<To>& out);

// E(s)E(−s) = F(s)F(−s) + P(s)P(−s) in u = s² in product form, from the zeros
// of X and Y and the band edge the pass found: its Newton correction, for the
// poles' polish where F and P in coefficient form hold them only roughly
// (Chebyshev 40 at 0.5 dB: to some 1e-2 in extended). Empty when the zeros do
// not describe the filter.
TFeldtkellerRatioOf<extended> feldtkeller_ratio_from_zeros(const TFilterOf<extended>& work);

// An extended pass's filter made again at twofold from the zeros of X and Y, and
// F, P, E, the band edge, the poles and the zeros rounded back into `work`, which
// then holds them to its last digit. The twofold filter is returned for the
// syntheses; nothing when the zeros do not describe the filter (the pass's own
// values then stand).
std::optional<TFilterOf<twofold>> refine_from_zeros(TFilterOf<extended>& work);
// The same into `exact`; false, `work` untouched, where the zeros do not
// describe the filter.
bool refine_from_zeros(TFilterOf<extended>& work, TFilterOf<twofold>& exact);

// Whether the zeros of X and Y that the exchange left describe the filter, so
// that refine_from_zeros may make it from them.
bool zeros_describe_filter(const TFilterOf<extended>& work);
