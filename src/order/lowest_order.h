#pragma once
// The lowest order of each approximation that meets a mask: the classical
// families by their closed forms, the forms realised as a ladder and the
// approximations between Butterworth and Cauer by computing candidate filters
// with the engine, starting from the closed-form bound.

#include <string>
#include <vector>

#include "model/params.h"
#include "numeric/extended.h"
#include "specs/mask.h"

// The closed-form orders, as real numbers: the lowest order is the next integer.
// Butterworth ln L / ln(Fs/Fp); Chebyshev and inverse Chebyshev
// acosh L / acosh(Fs/Fp); Cauer K(k)·K′(k1) / (K′(k)·K(k1)); with
// L = 1/k1 = √((10^(Amin/10) − 1)/(10^(Amax/10) − 1)) and k = Fp/Fs.
struct TExactOrders {
    extended butterworth = 0;
    extended chebyshev = 0;
    extended cauer = 0;
};
TExactOrders exact_orders(const TMask& mask);

// The lowest integer order at or above an exact one, 0 when it exceeds 40.
int lowest_integer_order(extended exact);

enum class TFamilyKind {
    butterworth,               // px = py = n
    chebyshev,                 // px minimum, py = n
    inverse_chebyshev,         // px = n, py minimum (0 for even n)
    cauer,                     // px and py minimum (py 0 for even n)
    inverse_chebyshev_ladder,  // px = n, py 1 (odd n) or 2 (even n)
    cauer_ladder,              // px minimum, py 1 or 2
    intermediate,              // px minimum + 2·extra_origin, py 1 or 2 + 2·extra_infinity
};

struct TFamilyOrder {
    TFamilyKind kind = TFamilyKind::cauer;
    int extra_origin = 0;    // pairs of attenuation zeros at the origin beyond the minimum
    int extra_infinity = 0;  // pairs of transmission zeros at infinity beyond the minimum
    int order = 0;           // the lowest order that meets the mask; 0: more than 40
    int px = 0, py = 0;      // of the filter at that order
    // At that order, designed with the mask's Amax and Amin: the frequency from
    // which the attenuation is at least Amin (in the mask's unit), and how many
    // dB more than Amin the order reaches from Fs on, Amax kept up to Fp.
    extended edge = 0;
    extended margin = 0;
    int computed = 0;        // filters computed to find it
    std::string trouble;     // a computation that failed on the way ("" when none)

    std::string name() const;  // "cauer", "cauer-ladder", "intermediate-1-2", ...
    bool classical() const { return kind <= TFamilyKind::cauer; }
};

// px and py of a family at order n; false when the family has no filter of that
// order (more zeros asked at the origin or at infinity than n holds).
bool family_counts(const TFamilyOrder& family, int n, int& px, int& py);

// Butterworth, Chebyshev, inverse Chebyshev and Cauer, their orders, edges and
// margins by the closed forms alone.
std::vector<TFamilyOrder> classical_orders(const TMask& mask);

// The answer for one mask: the four classical families, their ladder forms (the
// classical order when it is odd; for an even one the order itself with py = 2,
// or the next when that misses), and the intermediate families of 0..extra
// pairs at the origin × 0..extra at infinity, row by row.
std::vector<TFamilyOrder> lowest_orders(const TMask& mask, const TParams& params, int extra = 2);

// The normalised stopband edge ws/wp of a filter of order n with px, py, Amax
// and Amin at maximum selectivity, from its optimised X and Y: wp where
// alfa·X(w) = Yr(w), ws where X(w) = alfa·Yr(w). Computed in extended up to
// order 20 (with 40 digits above), and wider while numerical trouble asks for it or the value falls below
// `at_least` (the Cauer's, which no filter of the order beats); 0 when no
// width served.
extended computed_selectivity(const TParams& params, int n, int px, int py, extended Amax,
                              extended Amin, extended at_least = 1);
