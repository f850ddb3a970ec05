#pragma once
// The families' filters for a mask, as filters of the table: normalised to a
// passband edge of 1 rad/s, with the mask's attenuations and the extremes of
// maximum selectivity, ready to compute.

#include <string>
#include <vector>

#include "model/filter.h"
#include "order/lowest_order.h"
#include "specs/mask.h"
#include "specs/spec_rules.h"

// The classical families in the forms a ladder realises: Butterworth, Chebyshev,
// the inverse Chebyshev and Cauer ladder forms (those of order 40 or less).
std::vector<TFamilyOrder> ladder_families(const std::vector<TFamilyOrder>& families);

// One filter per family of order 1..40, in the order given; an order below
// `lowest` is raised to it (a higher order meets the mask too: there is no
// lattice of order 1). Amax and Amin are those of the mask as the specification
// file keeps them (10 decimals): Amax rounded down and Amin up, so that the
// filter read back still meets the mask.
std::vector<TFilterSpec> family_filters(const std::vector<TFamilyOrder>& families, const TMask& mask,
                                        int lowest = 1);

// The filters added after the table's own (up to 100 in all), or replacing
// them: the table is then as a specification file read leaves it. Returns how
// many of `filters` found a place.
int place_filters(TFilterTable& table, const std::vector<TFilterSpec>& filters, bool replace);

// A specification file holding `filters`, written whole or not at all.
void write_family_specifications(const std::vector<TFilterSpec>& filters, const std::string& path);
