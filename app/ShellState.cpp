/*
 * Holds the process's shell record and takes it down, the toolkit before the device stack.
 */
#include "app/ShellState.h"

#include "app/TipWnd.h"

namespace {
ShellState theShellState;
}

ShellState::ShellState() = default;

ShellState::~ShellState()
{
    // The tip's native window belongs to the application object.
    tipWindow.reset();
    app.reset();
    DestroyDeviceStack();
}

void ShellState::ReleaseInstance()
{
    if (instance)
        instance->release();
}

void ShellState::DestroyDeviceStack()
{
    // Notifications and the manager pointer go first, so neither is left while the builder is
    // destroyed.
    hidNotification.reset();
    device.manager = nullptr;
    device.builder.reset();
}

ShellState& TheShellState() { return theShellState; }
