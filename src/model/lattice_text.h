#pragma once
// The names a lattice's arms and elements are shown and saved under: shared by
// the listings and the whole-table document.

#include <string>
#include <vector>

#include "model/filter.h"
#include "model/params.h"
#include "numeric/extended.h"

// "Za"/"Zb" on impedances, "Yb"/"Ya" on admittances (expandirz off).
std::string lattice_arm_label(const TParams& params, bool second);

// The letter of a kind in names: L, C, R, G.
char lattice_kind_letter(TLatticeKind kind);

// The name an element is shown under: its kind's letter and number ("L1",
// "G2"), "M" before it for a coupling ("ML1"), "M" after the letter for a
// central element ("LM1").
std::string lattice_element_name(const TLatticeElement& e);

// The items a lattice element is listed and saved as: a real one when
// |Re| > tolm, an imaginary one when |Im| > tolm, under display names (an R
// element's parts as R and X, a G element's as the resistance and reactance
// 1/Re and −1/Im, any other's and every coupling's as the name and the name
// followed by "J").
struct TLatticeItem {
    std::string name;
    extended value = 0;
};
std::vector<TLatticeItem> lattice_items(const TLatticeElement& e, extended tolm);
