#pragma once
// The pictures of a Monte Carlo of real parts: the envelope of the samples'
// attenuation over frequency (least, 5 %, median, 95 %, greatest) with the mask,
// and the histogram of the worst passband attenuation. Drawn on any canvas as
// the other plots are: the windows' paint box or an SVG image.

#include <vector>

#include "graphs/canvas.h"
#include "parts/monte_carlo.h"

// Attenuation in dB upwards from 0 to a_top (the mask's Amin plus a fifth when
// 0), frequencies in the envelope's rad/s (of the circuit) times w_factor; the
// mask on the circuit's frequencies, the images of its bands.
void draw_envelope(TCanvas& canvas, const TEnvelope& envelope, const TPartsMask& mask, extended w_factor,
                   extended a_top = 0);

// `bins` bars from the least to the greatest worst passband attenuation, and a
// red line at the mask's Amax: the samples right of it fail.
void draw_histogram(TCanvas& canvas, const std::vector<extended>& worst_pass, extended Amax, int bins = 40);

inline constexpr const char* envelope_caption = "Envoltória da atenuação (Monte Carlo)";
inline constexpr const char* histogram_caption = "Histograma da atenuação máxima na banda passante";
