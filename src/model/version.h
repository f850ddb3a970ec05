#pragma once
// The program's version, one text for `--version`, the about box and the
// exports' headers: the project's version ("1.0.0"), followed by the commit
// (" (git 9a64ca3)") when the program was built from a git checkout. The
// definition is written by the build (model/version.cpp.in).

#include <string>

const char* program_version();

// "ondrel 1.0.0 (git 9a64ca3)": the line both programs print for --version.
inline std::string version_line()
{
    return std::string("ondrel ") + program_version();
}
