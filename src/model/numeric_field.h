#pragma once
// The text of a numeric edit field: parsing what the user typed and the general
// format in which the program writes a real into a field.

#include <cstdint>
#include <string>

#include "numeric/extended.h"

// Optional leading blanks, optional sign, decimal digits (hexadecimal after "$"
// or "0x"); nothing may follow. False when the text is not such an integer.
bool parse_int_text(const std::string& text, std::int32_t& value);

// Optional leading blanks, optional sign, digits with an optional '.' and
// fraction, an optional exponent; nothing may follow. The point is always '.'.
bool parse_real_text(const std::string& text, extended& value);

// At most 15 significant digits without trailing zeros; plain notation from
// 0.0001 up to below 1E15, otherwise "1E-5", "1E20".
std::string field_general_format(extended x);
