/*
 * Forwards calls made by handle to the current application: posting joins its queue, while sending
 * looks up the host and runs its ProcessMessage before returning, bypassing both that queue and
 * the message filters.
 */
#include "platform/ui/SWindowHandles.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"

namespace SOUI {

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SApplication* app = SApplication::Instance();
    return app && app->Post(hwnd, msg, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SApplication* app = SApplication::Instance();
    SHostWnd* host = app ? app->HostFromHandle(hwnd) : nullptr;
    return host ? host->ProcessMessage(msg, wParam, lParam) : 0;
}

bool IsWindow(HWND hwnd)
{
    SApplication* app = SApplication::Instance();
    return app && app->IsLiveHandle(hwnd);
}

} // namespace SOUI
