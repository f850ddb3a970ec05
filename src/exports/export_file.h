#pragma once
// Files for other programs, written whole or not at all: the bytes go to a
// temporary file beside the target, which then replaces it in one rename. A
// failure leaves any earlier file of that name as it was and throws TIoError.

#include <string>

void write_export_file(const std::string& path, const std::string& bytes);
