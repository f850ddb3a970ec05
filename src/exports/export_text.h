#pragma once
// Text for other programs' files: plain ASCII, numbers in the exponent form that
// every simulator and RF tool reads, with every digit the value holds.

#include <string>

#include "model/text_forms.h"  // short_real
#include "numeric/extended.h"

// x with 18 significant digits, as "1.23456789012345678e-09": beyond what a
// double keeps, so a simulator reads back the nearest double. Never SPICE's
// scale suffixes ("M" is milli to SPICE).
std::string exact_real(extended x);


// The text in ASCII: Portuguese letters lose their accents ("frequência" becomes
// "frequencia"), any other character outside ASCII becomes '?'.
std::string ascii_text(const std::string& utf8);
