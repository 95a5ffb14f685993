#pragma once

#include <span>

// Whether the arguments after the program name ask for a hidden start: any
// of them contains "-hide" (case-sensitive, also inside a longer argument,
// "x-hidey"). Every other argument is ignored.
bool StartsHidden(std::span<char* const> arguments);
