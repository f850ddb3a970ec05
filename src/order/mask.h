#pragma once
// A designer's mask: attenuation at most Amax on [0, Fp], at least Amin on
// [Fs, ∞). Fp and Fs in any one unit (Hz or rad/s); the orders do not depend on it.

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

// Why the mask gives no filter, in Portuguese; empty when it gives one:
// positive finite numbers, Fs > Fp, Amin > Amax, Amin within what 80 bits hold.
std::string mask_error(const TMask& mask);

// Fp, Fs, Amax, Amin from four texts (the point is '.'); nothing, with the
// reason in `error`, for fewer or more than four, text that is not a number,
// or a mask that mask_error refuses.
std::optional<TMask> parse_mask(const std::vector<std::string>& texts, std::string& error);
