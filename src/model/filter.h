#pragma once
// One filter of the table with every result computed for it, and the table.
// Arrays are indexed from 1 as the formulas count; index 0 is unused.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "numeric/complex.h"
#include "numeric/poly.h"
#include "numeric/extended.h"

inline constexpr int max_order = 40;
inline constexpr int max_extremes = 20;
inline constexpr int max_filters = 100;
// Room for the unbalanced lattices of order 40: 2n elements.
inline constexpr int lattice_capacity = 2 * max_order;

// The value of a lattice element: imaginary in the even-order lattices.
using TComplexValue = TComplex;

// The kind of a lattice element: an impedance (L, R) or an admittance (C, G),
// whose value multiplies s (L, C) or stands alone (R, G) in the arm's immittance.
enum class TLatticeKind : std::uint8_t { none, inductance, capacitance, resistance, conductance };

inline bool impedance_kind(TLatticeKind kind)
{
    return kind == TLatticeKind::inductance || kind == TLatticeKind::resistance;
}

inline bool reactive_kind(TLatticeKind kind)
{
    return kind == TLatticeKind::inductance || kind == TLatticeKind::capacitance;
}

// Where an element stands: an arm's own element (also the side element of an
// unbalanced pair), the coupling of a pair in the form with couplings, or the
// central element of a pair in the form without.
enum class TLatticeRole : std::uint8_t { own, coupling, central };

struct TLatticeElement {
    TLatticeKind kind = TLatticeKind::none;
    TLatticeRole role = TLatticeRole::own;
    // The count of L and C elements the arm's expansion had taken when it took
    // this one: an R or G shares the number of the L or C before it.
    std::int32_t number = 0;
    TComplexValue value;
};

struct TLatticeNet {
    std::int32_t count = 0;  // 0: the form is not realised
    std::array<TLatticeElement, lattice_capacity + 1> elements{};
};

// What the last computation of a filter could not deliver. A network marked here
// is left out of the filter (ladder sections zeroed, lattice counts 0), as a
// failed synthesis leaves it; notes that are information only mark nothing.
struct TFilterOutcome {
    bool ladder_inexact = false;  // realised, but failed its self-check
    bool lattice_inexact = false;
    bool ladder_unrealised = false;  // requested, but could not be realised
    bool lattice_unrealised = false;
    // The response as stored missed its extremes at the widest width ("Resposta
    // imprecisa nos extremos"): the results stay, reported as imprecise.
    bool response_inexact = false;

    bool inexact() const { return ladder_inexact || lattice_inexact; }
    bool unrealised() const { return ladder_unrealised || lattice_unrealised; }
};

using TExtremes = std::array<extended, max_extremes + 1>;
using TOrderArray = std::array<extended, max_order + 1>;

// What the specification window and the specification file give of a filter.
struct TFilterSpec {
    std::int32_t n = 0;
    std::int32_t px = 0;
    std::int32_t py = 0;
    extended Amax = 0;
    extended Amin = 0;
    TExtremes fx{}, fy{};
};

// The filter: its specification, and all that is computed for it.
struct TFilter : TFilterSpec {
    extended epsilon = 0;
    extended alfa = 0;
    extended Rg = 0;
    extended Rl = 0;
    TExtremes wx{}, wy{};
    TPoly X, Y, P, F, E;
    TOrderArray pole_re{}, pole_im{};
    TOrderArray zero_re{}, zero_im{};
    TOrderArray lad_c{}, lad_l{};
    TLatticeNet lat_a, lat_b, lat_com, lat_sem;
    TFilterOutcome outcome;
    std::int32_t digits = 0;  // the width it was last computed at, in decimal digits; 0: extended
    // Its specification changed (typed, initialised, added) since it was last
    // verified: epsilon, alfa and the starting X and Y are not its own.
    bool unverified = false;
    // Its results (F, P, E, the roots, the networks) do not belong to its
    // specification as it stands: changed or verified since they were computed.
    bool results_stale = false;
};

// The specification of the filter changed: nothing verified or computed for it holds.
inline void specification_changed(TFilter& f)
{
    f.unverified = true;
    f.results_stale = true;
}

// The table's entries 0..100 (0 unused). Each is created the first time it is
// used, read or written: a table of one filter costs one entry of about 28 KB,
// not a hundred zero-filled at start-up. An entry never used before reads as
// TFilter{} — what it would hold had all been created empty at start-up — and
// once created it keeps its place, so references to it stay valid until the
// table ends. Copies copy the entries created.
class TFilterEntries {
public:
    TFilterEntries() = default;
    TFilterEntries(const TFilterEntries& other) { copy_from(other); }
    TFilterEntries& operator=(const TFilterEntries& other)
    {
        if (this != &other)
            copy_from(other);
        return *this;
    }
    TFilterEntries(TFilterEntries&&) noexcept = default;
    TFilterEntries& operator=(TFilterEntries&&) noexcept = default;

    TFilter& operator[](std::size_t i) { return entry(i); }
    const TFilter& operator[](std::size_t i) const { return entry(i); }
    static constexpr std::size_t size() { return max_filters + 1; }

private:
    TFilter& entry(std::size_t i) const
    {
        std::unique_ptr<TFilter>& e = entries_[i];
        if (!e)
            e = std::make_unique<TFilter>();
        return *e;
    }
    void copy_from(const TFilterEntries& other)
    {
        for (std::size_t i = 0; i < size(); ++i)
            entries_[i] = other.entries_[i] ? std::make_unique<TFilter>(*other.entries_[i]) : nullptr;
    }

    // Created on first use, also through a const table: a use of an entry is
    // what makes it exist, whatever the access.
    mutable std::array<std::unique_ptr<TFilter>, max_filters + 1> entries_;
};

struct TFilterTable {
    TFilterEntries filters;  // entries 1..100
    std::int32_t nfil = 0;
    bool computed = false;
    // Counts the changes of specifications and results: what was drawn from
    // the table at one revision still belongs to it while the count holds.
    std::uint64_t revision = 0;
};

// Filter i has results to show: the table was computed, and the filter's
// specification has not changed since.
inline bool has_results(const TFilterTable& table, int i)
{
    return table.computed && i >= 1 && i <= max_filters && !table.filters[i].results_stale;
}

// Filters 1..nfil with that flag (unverified, results_stale) set.
inline std::vector<int> filters_where(const TFilterTable& table, bool TFilter::*flag)
{
    std::vector<int> numbers;
    for (int i = 1; i <= table.nfil && i <= max_filters; ++i)
        if (table.filters[i].*flag)
            numbers.push_back(i);
    return numbers;
}

// The line that stands in a listing, an export or a plot's log for a filter
// of a computed table that has no results of its own.
inline std::string no_results_line(int i)
{
    return "* Filtro " + std::to_string(i) + " sem resultados: a especificação mudou depois do cálculo";
}

// Number of extremes of a band: (n − p) div 2, truncated toward zero.
inline int extreme_count(int n, int p)
{
    return (n - p) / 2;
}

// The ripple factor epsilon = √(10^(Amax/10) − 1) of the passband and alfa =
// √(√(10^(Amin/10) − 1)/epsilon), at which alfa·X/Yr meets the stopband's
// attenuation: |K|² = 10^(A/10) − 1 at the edge of each band. 10^x is formed as
// e^(x·ln 10), the same in every width.
template <class R>
struct TRippleOf {
    R epsilon;
    R alfa;
};

template <class R>
TRippleOf<R> epsilon_alfa(const R& Amax, const R& Amin)
{
    using std::exp;
    using std::log;
    using std::sqrt;
    const R ln10 = log(R(10));
    const R epsilon = sqrt(exp(R(1) / 10 * Amax * ln10) - 1);
    const R alfa = sqrt(sqrt(exp(R(1) / 10 * Amin * ln10) - 1) / epsilon);
    return {epsilon, alfa};
}
