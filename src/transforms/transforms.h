#pragma once
// Frequency transforms of a realised lowpass ladder, and its dual. Each
// transform takes the normalised lowpass (passband edge at 1 rad/s) and returns
// a new circuit in which every element is replaced by its image under the
// substitution p = f(s) of the lowpass variable p; the lowpass is left as it
// was. Impedances stay normalised: denormalised(c, Z, 1) scales them.

#include <stdexcept>
#include <string>
#include <vector>

#include "networks/circuit.h"
#include "numeric/complex.h"
#include "numeric/poly.h"

// A circuit that is not a ladder these functions can transform; the message
// says why, in Portuguese.
struct TTransformRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// p = s/wc: the lowpass moved to the edge wc. Every L and C divided by wc.
TCircuit lowpass(const TCircuit& c, extended wc);

// p = wc/s: series L becomes a series C = 1/(wc·L), shunt C a shunt
// L = 1/(wc·C); a tank stays a tank of the two images.
TCircuit highpass(const TCircuit& c, extended wc);

// p = (s² + w0²)/(B·s), w0² = w1·w2, B = w2 − w1: an inductor L becomes a series
// resonator L/B, B/(w0²·L); a capacitor C a parallel one C/B, B/(w0²·C); a tank
// (finite transmission zero) four elements in Foster form (see tank_image).
TCircuit bandpass(const TCircuit& c, extended w1, extended w2);

// p = B·s/(s² + w0²): an inductor L becomes a parallel resonator 1/(B·L),
// B·L/w0²; a capacitor C a series one 1/(B·C), B·C/w0²; a tank four elements
// in Foster form.
TCircuit bandstop(const TCircuit& c, extended w1, extended w2);

// The dual ladder about 1 ohm: every series impedance Z becomes a shunt
// admittance of the same value and the other way round (L of x henrys becomes
// C of x farads, series groups parallel groups), Rg and Rl become 1/Rg and
// 1/Rl. The transducer gain is unchanged; so are the conventions Rg = 1,
// Rl = 1 and Rg·Rl = 1 of the normalised ladders.
TCircuit dual(const TCircuit& c);

enum class TTransformKind { lowpass, highpass, bandpass, bandstop };

// A transform and its edges in rad/s: w1 the edge of a lowpass or highpass,
// w1 < w2 the passband edges of a bandpass, or of a bandstop around its
// stopband. {lowpass, 1} changes nothing.
struct TTransform {
    TTransformKind kind = TTransformKind::lowpass;
    extended w1 = 1;
    extended w2 = 0;
};

// The transform's centre w0 = √(w1·w2) (w1 for lowpass and highpass) and width
// B = w2 − w1 (w1 for lowpass and highpass).
extended centre_of(const TTransform& t);
extended width_of(const TTransform& t);

TCircuit apply(const TTransform& t, const TCircuit& c);

// The frequencies (rad/s) around the transformed band where its sweeps and
// plots look: a decade each side of a lowpass or highpass edge; for a band,
// from w1 − 2B (a tenth of w1 when that is not above it) to w2 + 2B.
struct TBandView {
    extended wmin = 0;
    extended wmax = 0;
};
TBandView band_view(const TTransform& t);

// Ω(w): the lowpass frequency where the transformed filter at w stands,
// p(jw) = jΩ. ±infinity where p is (the centre of a bandstop, 0 for a highpass).
extended lowpass_frequency(const TTransform& t, extended w);

// The frequencies w ≥ 0 where the transformed filter stands at the lowpass
// frequency Ω ≥ 0, |lowpass_frequency(t, w)| = Ω: one for a lowpass or highpass,
// two for a band, the upper (above w0) and the lower, whose product is w0².
// Infinity where p is (Ω = 0 of a highpass, or of a bandstop's upper image);
// Ω = ∞ is at w0 for a bandstop.
int image_count(const TTransform& t);
extended image_frequency(const TTransform& t, extended Omega, bool upper);

// H(p(jw)) = P(p)/E(p) with the constants; at p = ∞ the ratio of the leading
// coefficients when the degrees agree, 0 otherwise.
TComplex transformed_response(const TPoly& P, const TPoly& E, const TTransform& t, extended w);

// The group delay −d arg H(p(jw))/dw = τ(Ω)·dΩ/dw, with the lowpass delay τ
// from E′/E and P′/P on the axis.
extended transformed_group_delay(const TPoly& P, const TPoly& E, const TTransform& t, extended w);

// The roots s of p(s) = r: one for a lowpass or highpass, two for a band. A
// root at p = ∞ (r not finite) gives those of a highpass or bandpass at s = 0
// (one) and of a bandstop at ±jw0.
std::vector<TComplex> transformed_roots(const TTransform& t, TComplex r);

// The elements of one kind: how many, the largest and the smallest value.
struct TSpread {
    int count = 0;
    extended largest = 0;
    extended smallest = 0;
};
TSpread spread_of(const TCircuit& c, TElementKind kind);
