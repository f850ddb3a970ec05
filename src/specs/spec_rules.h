#pragma once
// The rules every filter of a table keeps before it can be computed: checked by
// the verification of the specification window and by the specification-file
// reader, with the same messages.

#include <cstdint>

#include "model/filter.h"
#include "model/user_interface.h"

TFilterSpec specification_of(const TFilter& f);

// Logs one line for each rule that filter number i breaks; true when it breaks none.
//   order 1..40; px and py of the parity of n, 0..n;
//   Amax > 0; Amin > Amax; both finite, with a finite epsilon and alfa.
bool specification_valid(TUserInterface& ui, int i, const TFilterSpec& spec);

// The extremes of a filter read from a file: finite numbers.
bool extremes_valid(TUserInterface& ui, int i, const TFilterSpec& spec);
