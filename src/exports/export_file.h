#pragma once
// Files for other programs: the bytes as they are (no line-end or character
// conversion), written whole or not at all through TAtomicFile. A failure
// leaves any earlier file of that name as it was and throws TIoError.

#include <string>

void write_export_file(const std::string& path, const std::string& bytes);
