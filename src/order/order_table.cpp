#include "order/order_table.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "specs/extremes.h"
#include "specs/spec_file.h"

namespace {

// The specification file writes attenuations with this many decimals.
constexpr int file_decimals = 10;

extended rounded_to_file(extended A, bool up)
{
    const extended scale = std::pow(extended{10}, extended{file_decimals});
    const extended scaled = A * scale;
    return (up ? std::ceil(scaled) : std::floor(scaled)) / scale;
}

}  // namespace

std::vector<TFamilyOrder> ladder_families(const std::vector<TFamilyOrder>& families)
{
    std::vector<TFamilyOrder> chosen;
    for (const TFamilyKind kind : {TFamilyKind::butterworth, TFamilyKind::chebyshev,
                                   TFamilyKind::inverse_chebyshev_ladder, TFamilyKind::cauer_ladder})
        for (const TFamilyOrder& f : families)
            if (f.kind == kind && f.order > 0)
                chosen.push_back(f);
    return chosen;
}

std::vector<TFilterSpec> family_filters(const std::vector<TFamilyOrder>& families, const TMask& mask,
                                        int lowest)
{
    std::vector<TFilterSpec> specs;
    for (const TFamilyOrder& f : families) {
        if (f.order < 1 || f.order > max_order)
            continue;
        TFilterSpec s;
        s.n = std::max(f.order, lowest);
        s.px = f.px;
        s.py = f.py;
        if (s.n != f.order)
            family_counts(f, s.n, s.px, s.py);
        s.Amax = rounded_to_file(mask.Amax, false);
        s.Amin = rounded_to_file(mask.Amin, true);
        if (!(s.Amax > 0))  // an Amax below the file's last decimal keeps its own value
            s.Amax = mask.Amax;
        init_extremes(s.n, s.px, s.fx);
        init_extremes(s.n, s.py, s.fy);
        specs.push_back(s);
    }
    return specs;
}

int place_filters(TFilterTable& table, const std::vector<TFilterSpec>& filters, bool replace)
{
    // The table's own entries are left as they are: they may not have been
    // verified yet, and only a verification may refuse them.
    const int first = replace ? 1 : std::clamp(table.nfil + 1, 1, max_filters + 1);
    int i = first;
    for (const TFilterSpec& s : filters) {
        if (i > max_filters)
            break;
        store_specification(table.filters[i], s);
        ++i;
    }
    table.nfil = i - 1;
    table.computed = false;
    return i - first;
}

void write_family_specifications(const std::vector<TFilterSpec>& filters, const std::string& path)
{
    // A table of 100 entries with their networks: too large for the stack.
    auto table = std::make_unique<TFilterTable>();
    store_specifications(*table, filters);
    write_specifications(*table, path);
}
