#pragma once

#include <cstdio>
#include <span>

// Whether the arguments after the program name ask for a hidden start: any
// of them contains "-hide" (case-sensitive, also inside a longer argument,
// "x-hidey"). Every other argument is ignored.
bool StartsHidden(std::span<char* const> arguments);

// Whether an argument after the program name is exactly "--version". The
// program then prints its version and exits before anything else: no display,
// no single-instance guard, no folders.
bool AsksForVersion(std::span<char* const> arguments);

// Writes "velkor-jt6 <version>" and a line end to `out` and flushes it; false
// when that fails (a closed or full output).
[[nodiscard]] bool WriteVersion(std::FILE* out);
