#include "tests/app/ShellTestApp.h"

#include "app/ToolkitSetup.h"

#include <cstdlib>

ShellState& TestShell()
{
    static ShellState* shell = [] {
        auto* s = new ShellState;
        if (!InitToolkit(*s))
            std::abort();
        return s;
    }();
    return *shell;
}
