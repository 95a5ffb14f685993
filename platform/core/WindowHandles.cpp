/*
 * Fetches the installed registry afresh on each call and turns a missing one into false or 0.
 * SendMessage runs the target after the registry's lock is released, so its handler may itself
 * post or register.
 */
#include "platform/core/WindowHandles.h"

#include "platform/core/WindowRegistry.h"

namespace SOUI {

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRegistry* windows = WindowRegistry::Installed();
    return windows && windows->Post(hwnd, msg, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRegistry* windows = WindowRegistry::Installed();
    IMessageTarget* target = windows ? windows->Target(hwnd) : nullptr;
    return target ? target->ProcessMessage(msg, wParam, lParam) : 0;
}

bool IsWindow(HWND hwnd)
{
    WindowRegistry* windows = WindowRegistry::Installed();
    return windows && windows->IsLive(hwnd);
}

} // namespace SOUI
