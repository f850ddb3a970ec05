#pragma once

// The one real type of the engine: 80-bit x87 extended precision on x86-64.
// Nothing else in the program names the underlying type, so a wider one can be
// tried by changing this line.
using extended = long double;
