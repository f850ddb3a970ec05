#pragma once
// One filter of the table with every result computed for it, and the table.
// Arrays are indexed from 1 as the formulas count; index 0 is unused.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/poly.h"
#include "numeric/extended.h"

inline constexpr int max_order = 40;
inline constexpr int max_extremes = 20;
inline constexpr int max_filters = 100;
// Room for the unbalanced lattices of order 40: 2n elements.
inline constexpr int lattice_capacity = 2 * max_order;

struct TComplexValue {
    extended re = 0;
    extended im = 0;
};

struct TLatticeElement {
    std::string name;  // at most 4 characters; the first gives the kind (L, C, R, G, M)
    TComplexValue value;
};

struct TLatticeNet {
    std::int32_t count = 0;  // 0: the form is not realised
    std::array<TLatticeElement, lattice_capacity + 1> elements{};
};

// What the last synthesis of a filter could not deliver. A network marked here
// is left out of the filter (ladder sections zeroed, lattice counts 0), as a
// failed synthesis leaves it; notes that are information only mark nothing.
struct TFilterOutcome {
    bool ladder_inexact = false;  // realised, but failed its self-check
    bool lattice_inexact = false;
    bool ladder_unrealised = false;  // requested, but could not be realised
    bool lattice_unrealised = false;

    bool inexact() const { return ladder_inexact || lattice_inexact; }
    bool unrealised() const { return ladder_unrealised || lattice_unrealised; }
};

using TExtremes = std::array<extended, max_extremes + 1>;
using TOrderArray = std::array<extended, max_order + 1>;

struct TFilter {
    std::int32_t n = 0;
    std::int32_t px = 0;
    std::int32_t py = 0;
    extended Amax = 0;
    extended Amin = 0;
    extended epsilon = 0;
    extended alfa = 0;
    extended Rg = 0;
    extended Rl = 0;
    TExtremes fx{}, fy{}, wx{}, wy{};
    TPoly X, Y, P, F, E;
    TOrderArray pole_re{}, pole_im{};
    TOrderArray zero_re{}, zero_im{};
    TOrderArray lad_c{}, lad_l{};
    TLatticeNet lat_a, lat_b, lat_com, lat_sem;
    TFilterOutcome outcome;
};

struct TFilterTable {
    // Entries 1..100, created once and kept; on the heap, as the table is large.
    std::vector<TFilter> filters = std::vector<TFilter>(max_filters + 1);
    std::int32_t nfil = 0;
    bool computed = false;
};

// Number of extremes of a band: (n − p) div 2, truncated toward zero.
inline int extreme_count(int n, int p)
{
    return (n - p) / 2;
}
