#pragma once
// What a real ladder still does, in the figures a designer compares with the
// ideal one: the worst and the least passband attenuation (insertion loss),
// the attenuation at the stopband edge and where the passband now ends.

#include "networks/circuit.h"
#include "parts/mask.h"

struct TResponseFigures {
    extended worst_pass = 0;  // dB, the largest attenuation on 0..Fp
    extended least_pass = 0;  // dB, the smallest: the insertion loss
    extended at_stop_edge = 0;  // dB at Fs
    extended pass_edge = 0;  // the highest frequency below Fs where the attenuation is at most Amax
};

// On a lowpass mask (its first band 0..Fp, its second from Fs). A circuit
// that is no ladder is evaluated by nodal analysis.
TResponseFigures response_figures(const TCircuit& c, const TPartsMask& mask);
