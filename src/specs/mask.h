#pragma once
// A designer's mask: attenuation at most Amax on [0, Fp], at least Amin on
// [Fs, ∞). Fp and Fs in any one unit (Hz or rad/s); the orders do not depend on
// it. A transformed filter's mask has the same four numbers, its edges in
// another order (a highpass has Fs below Fp): the numbers are checked apart.

#include <optional>
#include <string>
#include <vector>

#include "numeric/extended.h"

struct TMask {
    extended Fp = 0;
    extended Fs = 0;
    extended Amax = 0;
    extended Amin = 0;
};

// Why the numbers give no mask, in Portuguese; empty when they do: positive
// finite numbers, Amin > Amax, Amin within what 80 bits hold. Fp and Fs in
// either order.
std::string mask_values_error(const TMask& mask);

// Why the mask gives no lowpass filter: mask_values_error, and Fs > Fp.
std::string mask_error(const TMask& mask);

// Fp, Fs, Amax, Amin from four texts (the point is '.'); nothing, with the
// reason in `error`, for fewer or more than four, text that is not a number,
// or numbers that mask_values_error refuses.
std::optional<TMask> parse_mask_values(const std::vector<std::string>& texts, std::string& error);

// parse_mask_values, and nothing for a mask that mask_error refuses.
std::optional<TMask> parse_mask(const std::vector<std::string>& texts, std::string& error);
