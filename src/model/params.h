#pragma once
// The program parameters and the graph parameters, with their defaults.

#include <cstdint>

#include "numeric/extended.h"

struct TParams {
    bool norm = true;
    bool salvarf = false;
    bool imzeros = true;
    bool salvarcte = false;
    bool salvarladder = true;
    bool listarz22 = false;
    bool salvarlattice = false;
    bool expandirz = true;
    bool salvarcom = false;
    bool salvarsem = true;
    bool permitir = false;
    bool listarxy = false;
    bool fnegativo = false;
    bool pxmin = true;
    bool pymin = true;
    bool salvarcfg = false;
    std::int32_t term = 0;  // ladder terminations: 0 "Rg=1/Rl", 1 "Rl=1 ohm", 2 "Rg=1 ohm"
    std::int32_t cmt = 8;
    std::int32_t dct = 5;
    std::int32_t cm = 26;
    std::int32_t dc = 18;
    extended tolr = 1E-13L;
    extended xr0 = -1.1L;
    extended xi0 = 1.1L;
    extended tolm = 1E-12L;
    extended tolo = 1E-11L;
    extended tolp = 1E-10L;
    extended told = 1E-7L;
    extended toln = 1E-13L;
    extended Amax0 = 1;
    extended Amin0 = 40;
    // Graph parameters: they live for the run only.
    extended wmin = 0.1L, wmax = 10;
    extended kmin = -4, kmax = 4;
    extended tmin = -60, tmax = 10;
    extended fmin = -180, fmax = 180;
    extended dmin = 0, dmax = 20;
    extended remin = -2, remax = 2;
    extended immin = -2, immax = 2;
    bool logscale = true;
};
