#pragma once
// A Touchstone file read back: the worst departure from a lossless two-port
// and from the wanted transducer gain where the attenuation is below 100 dB.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "numeric/extended.h"

struct TTouchstoneCheck {
    int rows = 0;
    extended fmin = -1;
    extended worst_lossless = 0;  // | |S11|² + |S21|² − 1 |
    extended worst_gain = 0;      // | |S21|²/wanted − 1 |
};

template <class TWanted>
TTouchstoneCheck check_touchstone(const std::string& text, const TWanted& wanted_gain)
{
    TTouchstoneCheck check;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '!' || line[0] == '#' || line[0] == '[')
            continue;
        std::istringstream fields(line);
        extended v[9];
        for (extended& x : v) {
            std::string token;
            fields >> token;
            x = std::stold(token);
        }
        ++check.rows;
        if (check.fmin < 0)
            check.fmin = v[0];
        const extended S11 = v[1] * v[1] + v[2] * v[2];
        const extended S21 = v[3] * v[3] + v[4] * v[4];
        check.worst_lossless = std::max(check.worst_lossless, std::fabs(S11 + S21 - 1));
        const extended wanted = wanted_gain(v[0]);
        if (wanted > 1E-10L)
            check.worst_gain = std::max(check.worst_gain, std::fabs(S21 / wanted - 1));
    }
    return check;
}
