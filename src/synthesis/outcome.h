#pragma once
// The honest end of a synthesis: a network that could not be realised, or that
// failed its self-check, is left out of the filter and recorded in its outcome,
// and the computation of the table closes with one line naming such filters.

#include <string>
#include <vector>

#include "model/filter.h"
#include "model/user_interface.h"

// After ladder_synthesis: `failed` is the synthesis's interruption.
void settle_ladder(TFilter& filter, bool failed);
// After lattice_synthesis, the same for the four lattice forms.
void settle_lattices(TFilter& filter, bool failed);

// "1, 3-5, 9": filter numbers in ascending order, runs of three or more joined.
std::string filter_number_list(const std::vector<int>& numbers);

// The summary of filters first..last, or "" when every network asked for is there.
std::string outcome_summary(const TFilterTable& table, int first, int last);
void log_outcome_summary(TUserInterface& ui, const TFilterTable& table, int first, int last);
