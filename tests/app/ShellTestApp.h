#pragma once

#include "app/ShellState.h"

// The process's shell record for the offscreen tests, with the toolkit set up
// as the program sets it up (resources, named ids, UI definition). Made on
// first use; lives until the test program ends.
ShellState& TestShell();
