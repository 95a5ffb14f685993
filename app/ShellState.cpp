/*
 * Holds the process-wide record and the order in which its parts are taken down.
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
    // Goes after the application, which InitToolkit gave a raw pointer to the translators.
    translators.reset();
    DestroyDeviceStack();
}

void ShellState::ReleaseInstance()
{
    if (instance)
        instance->Release();
}

void ShellState::DestroyDeviceStack()
{
    hidNotification.reset();
    device.manager = nullptr;
    device.builder.reset();
}

ShellState& TheShellState() { return theShellState; }
