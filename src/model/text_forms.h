#pragma once
// The text forms in which listings and files write numbers.

#include <cstdint>
#include <string>

#include "numeric/extended.h"

std::string text_fixed(extended x, int w, int d);
std::string text_exp(extended x, int w);
std::string text_int(std::int32_t i, int w);
std::string text_str(const std::string& s, int w);
std::string text_bool(bool b);

std::string fmt_int(std::int32_t i);
// w and d are read as signed bytes (their low 8 bits); d < 0 gives the exponent form.
std::string fmt_real(int w, int d, extended x);
std::string fmt_compact(extended x);
// The shortest text that reads back as x ("40", "0.5", "1e-13"), for comments
// and captions.
std::string short_real(extended x);

// exp(exponent * ln(base)), for base > 0.
extended power(extended base, extended exponent);

// Number of characters (not bytes) of a UTF-8 text, and its first `count` characters.
std::size_t utf8_length(const std::string& s);
std::string utf8_left(const std::string& s, std::size_t count);
