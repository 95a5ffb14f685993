#pragma once

struct ShellState;

// The program: start-up, the main window's life and shutdown, in that order.
// Returns the process's exit code: 0 after a normal run and when another
// instance was asked to show itself, -1 when start-up fails (no display, no
// device stack, no main window). Nothing is shown on failure.
[[nodiscard]] int RunShell(int argc, char** argv, ShellState& shell);
