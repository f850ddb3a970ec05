/*
 * Builds the names that lattice arms and elements are shown under. It also splits an element's
 * complex value into named real and imaginary items, turning a conductance into resistance and
 * reactance.
 */
#include "model/lattice_text.h"

#include <cmath>

std::string lattice_arm_label(const TParams& params, bool second)
{
    // With expandirz the arms are the impedances Za and Zb. Otherwise they are admittances, with
    // the second arm labelled Ya and the first Yb.
    if (params.expandirz)
        return second ? "Zb" : "Za";
    return second ? "Ya" : "Yb";
}

char lattice_kind_letter(TLatticeKind kind)
{
    switch (kind) {
    case TLatticeKind::inductance: return 'L';
    case TLatticeKind::capacitance: return 'C';
    case TLatticeKind::resistance: return 'R';
    case TLatticeKind::conductance: return 'G';
    case TLatticeKind::none: break;
    }
    return '?';
}

namespace {

// The name without its kind's letter: "1" of "L1", "M1" of "LM1".
std::string name_after_letter(const TLatticeElement& e)
{
    return (e.role == TLatticeRole::central ? "M" : "") + std::to_string(e.number);
}

}  // namespace

std::string lattice_element_name(const TLatticeElement& e)
{
    const std::string own = lattice_kind_letter(e.kind) + name_after_letter(e);
    return e.role == TLatticeRole::coupling ? "M" + own : own;
}

std::vector<TLatticeItem> lattice_items(const TLatticeElement& e, extended tolm)
{
    std::vector<TLatticeItem> items;
    // A coupling counts as having no kind, so even a coupled R or G keeps its value unconverted
    // under its full name, such as "MG1" and "MG1J".
    const TLatticeKind kind = e.role == TLatticeRole::coupling ? TLatticeKind::none : e.kind;
    const std::string name = lattice_element_name(e);
    const std::string rest = name_after_letter(e);
    // Example: a G1 element with value 0.5+0.25j gives R1 = 1/0.5 = 2 and, below, X1 = −1/0.25 =
    // −4. A part whose magnitude is at most tolm gives no item.
    if (std::fabs(e.value.re) > tolm) {
        if (kind == TLatticeKind::conductance)
            items.push_back({"R" + rest, 1 / e.value.re});
        else if (kind == TLatticeKind::resistance)
            items.push_back({"R" + rest, e.value.re});
        else
            items.push_back({name, e.value.re});
    }
    if (std::fabs(e.value.im) > tolm) {
        if (kind == TLatticeKind::conductance)
            items.push_back({"X" + rest, -1 / e.value.im});
        else if (kind == TLatticeKind::resistance)
            items.push_back({"X" + rest, e.value.im});
        else
            items.push_back({name + "J", e.value.im});
    }
    return items;
}
