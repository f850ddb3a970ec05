#pragma once
// The rules every filter of a table keeps before it can be computed: checked by
// the verification of the specification window and by the specification-file
// reader, with the same messages.

#include <cstdint>
#include <string>

#include "model/filter.h"
#include "model/user_interface.h"

TFilterSpec specification_of(const TFilter& f);

// Logs one line for each rule that filter number i breaks; true when it breaks none.
//   order 1..40; px and py of the parity of n, 0..n;
//   Amax > 0; Amin > Amax; both finite, with a finite epsilon and alfa.
bool specification_valid(TUserInterface& ui, int i, const TFilterSpec& spec);

// The extremes of a filter read from a file: finite numbers the computation
// can reach (extreme_computable).
bool extremes_valid(TUserInterface& ui, int i, const TFilterSpec& spec);

// An extreme that the optimisation reaches: 0, or a magnitude from 1E-20 to
// 100 (times the usual 1). Beyond 100 an order-5 filter no longer converges,
// and a stopband extreme of 1E-300 leaves the response far from the one asked.
bool extreme_computable(extended v);
// "Extremo fora do alcance do cálculo para o filtro #i: deve ser 0 ou ..."
std::string extreme_range_message(int i);
