#pragma once
// The labels of the two arms of the conventional lattice, shared by the listings
// and the whole-table file. Expanded on admittances the arms are the duals, so the
// first arm is Yb rather than Za.

#include <string>

#include "model/params.h"

inline std::string lattice_arm_label(const TParams& params, bool second)
{
    if (params.expandirz)
        return second ? "Zb" : "Za";
    return second ? "Ya" : "Yb";
}
