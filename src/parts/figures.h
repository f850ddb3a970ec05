#pragma once
// What a real ladder still does, in the figures a designer compares with the
// ideal one: the worst and the least passband attenuation (insertion loss),
// the attenuation at the stopband edge and where the passband now ends.

#include "networks/circuit.h"
#include "parts/mask.h"

// Frequencies in the circuit's rad/s.
struct TResponseFigures {
    extended worst_pass = 0;  // dB, the largest attenuation in the pass band
    extended least_pass = 0;  // dB, the smallest: the insertion loss
    extended at_stop_edge = 0;  // dB at Fs; of a band the lesser at its two edges
    // Where the attenuation last is at most Amax coming from the stop band: the
    // edge of a lowpass or highpass, the upper edge of a band (0: nowhere).
    extended pass_edge = 0;
    extended pass_edge_low = 0;  // the lower edge of a band; 0 otherwise
};

// On a mask whose first band is the pass band 0..Ωp and the second the stop
// band from Ωs, of the prototype or of a transformed filter. A circuit that is
// no ladder is evaluated by nodal analysis.
TResponseFigures response_figures(const TCircuit& c, const TPartsMask& mask);
