#pragma once

#include <span>
#include <string>
#include <string_view>

struct ShellState;

// The program: start-up, the main window's life and shutdown, in that order.
// Returns the process's exit code: 0 after a normal run and when another
// instance was asked to show itself, -1 when start-up fails (no display, no
// device stack, no main window). Nothing is shown on failure.
//
// With `playAtStart` (a sound's id, resource name or caption) the program
// starts hidden and plays it; when that sound cannot be played, or another
// instance holds the guard, one line goes to standard error and the exit
// code is 1.
//
// With `addAtStart` (absolute paths) the program starts as usual and adds the
// files to "My sounds" once the board is up; a refused file gets the board's
// message box and one line on standard error. When another instance holds the
// guard without answering on the session bus, one line goes to standard error
// and the exit code is 1.
[[nodiscard]] int RunShell(int argc, char** argv, ShellState& shell, std::string_view playAtStart = {},
                           std::span<const std::string> addAtStart = {});
