#include "model/lattice_text.h"

#include <cmath>

std::string lattice_arm_label(const TParams& params, bool second)
{
    if (params.expandirz)
        return second ? "Zb" : "Za";
    return second ? "Ya" : "Yb";
}

std::vector<TLatticeItem> lattice_items(const TLatticeElement& e, extended tolm)
{
    std::vector<TLatticeItem> items;
    const char kind = e.name.empty() ? ' ' : e.name[0];
    const std::string rest = e.name.empty() ? "" : e.name.substr(1);
    if (std::fabs(e.value.re) > tolm) {
        if (kind == 'G')
            items.push_back({"R" + rest, 1 / e.value.re});
        else if (kind == 'R')
            items.push_back({"R" + rest, e.value.re});
        else
            items.push_back({e.name, e.value.re});
    }
    if (std::fabs(e.value.im) > tolm) {
        if (kind == 'G')
            items.push_back({"X" + rest, -1 / e.value.im});
        else if (kind == 'R')
            items.push_back({"X" + rest, e.value.im});
        else
            items.push_back({e.name + "J", e.value.im});
    }
    return items;
}
