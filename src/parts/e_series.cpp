#include "parts/e_series.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// IEC 60063:2015 (edition 2.0), "Preferred number series for resistors and
// capacitors", tables 1 and 2, typed from the standard. E6 to E24 keep the
// historic values of the first edition (2.7, 3.0, 3.3, 3.6, 3.9, 4.3, 4.7, 8.2
// are not the rounded powers of 10^(1/24)); in E192, 920 stands where the
// rounded power would be 919.
constexpr std::array<int, 6> e6 = {10, 15, 22, 33, 47, 68};

constexpr std::array<int, 12> e12 = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};

constexpr std::array<int, 24> e24 = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                     33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

constexpr std::array<int, 48> e48 = {100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169,
                                     178, 187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301,
                                     316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
                                     562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953};

constexpr std::array<int, 96> e96 = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143, 147, 150, 154, 158,
    162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255,
    261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
    422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

constexpr std::array<int, 192> e192 = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123, 124, 126,
    127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152, 154, 156, 158, 160,
    162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189, 191, 193, 196, 198, 200, 203,
    205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234, 237, 240, 243, 246, 249, 252, 255, 258,
    261, 264, 267, 271, 274, 277, 280, 284, 287, 291, 294, 298, 301, 305, 309, 312, 316, 320, 324, 328,
    332, 336, 340, 344, 348, 352, 357, 361, 365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417,
    422, 427, 432, 437, 442, 448, 453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530,
    536, 542, 549, 556, 562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673,
    681, 690, 698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988};

struct TSeriesEntry {
    TESeries series;
    const char* name;
    std::span<const int> digits;
    int scale;
};

const TSeriesEntry series_table[] = {
    {TESeries::E6, "E6", e6, 10},       {TESeries::E12, "E12", e12, 10},     {TESeries::E24, "E24", e24, 10},
    {TESeries::E48, "E48", e48, 100},   {TESeries::E96, "E96", e96, 100},    {TESeries::E192, "E192", e192, 100},
};

const TSeriesEntry& entry(TESeries series)
{
    for (const TSeriesEntry& e : series_table)
        if (e.series == series)
            return e;
    return series_table[0];
}

// 10^k, exact for the exponents of parts (10^27 is the largest power of ten
// that extended holds exactly).
extended power_of_ten(int k)
{
    extended p = 1;
    for (int i = 0; i < std::abs(k); ++i)
        p *= 10;
    return k >= 0 ? p : 1 / p;
}

// digits·10^exponent, rounded once: the division by an exact power of ten
// gives 2.7E-9 as the nearest extended to 27/10^10.
extended scaled(int digits, int exponent)
{
    if (exponent >= 0)
        return digits * power_of_ten(exponent);
    return digits / power_of_ten(-exponent);
}

// The standard values of the decade of `value` and its neighbours, ascending.
template <class Visit>
void for_each_near(extended value, TESeries series, Visit visit)
{
    const TSeriesEntry& e = entry(series);
    const int places = e.scale == 10 ? 1 : 2;
    const int decade = static_cast<int>(std::floor(std::log10(value)));
    for (int d = decade - 1; d <= decade + 1; ++d)
        for (const int digits : e.digits)
            visit(scaled(digits, d - places));
}

}  // namespace

std::string series_name(TESeries series)
{
    return entry(series).name;
}

std::optional<TESeries> series_by_name(const std::string& name)
{
    std::string upper = name;
    if (!upper.empty() && upper[0] == 'e')
        upper[0] = 'E';
    for (const TSeriesEntry& e : series_table)
        if (upper == e.name)
            return e.series;
    return std::nullopt;
}

std::span<const int> series_digits(TESeries series)
{
    return entry(series).digits;
}

int series_scale(TESeries series)
{
    return entry(series).scale;
}

extended snap_to_series(extended value, TESeries series)
{
    extended best = 0;
    extended best_distance = std::numeric_limits<extended>::infinity();
    // Ascending candidates and "≤": at an exact tie the larger one wins.
    for_each_near(value, series, [&](extended candidate) {
        const extended distance = std::fabs(std::log(candidate / value));
        if (distance <= best_distance) {
            best = candidate;
            best_distance = distance;
        }
    });
    return best;
}

TParallelPair snap_to_parallel_pair(extended value, TESeries series, bool additive)
{
    // In the additive quantity (C itself, or 1/L) the pair is q = q1 + q2 with
    // q1 ≥ q/2: try each standard q1 there and snap the rest.
    const auto quantity = [&](extended v) { return additive ? v : 1 / v; };
    const auto part = [&](extended q) { return additive ? q : 1 / q; };
    const extended q = quantity(value);
    TParallelPair best{snap_to_series(value, series), 0, snap_to_series(value, series)};
    extended best_error = std::fabs(std::log(best.value / value));
    for_each_near(value, series, [&](extended candidate) {
        const extended q1 = quantity(candidate);
        if (!(q1 >= q / 2 && q1 < q))
            return;
        const extended second = snap_to_series(part(q - q1), series);
        const extended combined = part(q1 + quantity(second));
        const extended error = std::fabs(std::log(combined / value));
        if (error < best_error) {
            best = {candidate, second, combined};
            best_error = error;
        }
    });
    return best;
}
