#include "platform/ui/SPopupWnd.h"

#include "platform/ui/SApplication.h"

#include <pugixml.hpp>

#include <algorithm>

#include <string>

namespace SOUI {

namespace {

int g_lastChainId = 0;

} // namespace

int NewPopupChainId() { return ++g_lastChainId; }

SPopupWnd::SPopupWnd() = default;

SPopupWnd::~SPopupWnd()
{
    // Covers a popup deleted while its filter is still installed; otherwise the application would
    // keep a pointer to a dead object.
    if (SApplication* app = SApplication::Instance(); app && filtering_)
        app->RemoveMessageFilter(this);
}

HWND SPopupWnd::CreatePopup(HWND owner, CSize size, int chainId)
{
    SApplication* app = SApplication::Instance();
    if (!app)
        return 0;
    pugi::xml_document doc;
    pugi::xml_node soui = doc.append_child("SOUI");
    soui.append_attribute("width") = size.cx;
    soui.append_attribute("height") = size.cy;
    soui.append_attribute("toolWindow") = "1";
    soui.append_attribute("resizable") = "0";
    soui.append_child("root");
    // Chain and owner are set before the window exists, so a message handled during creation
    // already compares against the right values.
    chainId_ = chainId;
    owner_ = owner;
    const HWND hwnd = CreateFromXml(soui, owner);
    if (hwnd) {
        app->AddMessageFilter(this);
        filtering_ = true;
    }
    return hwnd;
}

void SPopupWnd::PlaceAt(CPoint pt, int flipX, int flipY)
{
    const CRect rc = GetWindowRect();
    const CRect work = GetWorkArea();
    int x = pt.x;
    int y = pt.y;
    // With a work area ending at 1000, a width of 200 and pt.x and flipX both 900, the right edge
    // would be 1100, so x becomes 700.
    if (x + rc.Width() > work.right)
        x = flipX - rc.Width();
    if (y + rc.Height() > work.bottom)
        y = flipY - rc.Height();
    // The left and top limits are applied last, so a popup larger than the work area keeps its top
    // left corner visible.
    x = std::max(work.left, std::min(x, work.right - rc.Width()));
    y = std::max(work.top, std::min(y, work.bottom - rc.Height()));
    MoveWindow(x, y, rc.Width(), rc.Height());
}

void SPopupWnd::ShowPopup()
{
    ShowWindow(SW_SHOWNOACTIVATE);
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void SPopupWnd::OnDismiss() { DestroyWindow(); }

bool SPopupWnd::OnPopupKey(UINT vk)
{
    if (vk == VK_ESCAPE) {
        OnDismiss();
        return true;
    }
    return false;
}

bool SPopupWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (msg == kMsgCheckActive) {
        SApplication* app = SApplication::Instance();
        const HWND active = app ? app->GetActiveWindow() : 0;
        if (active != owner_ && !IsInChain(active))
            OnDismiss();
        return true;
    }
    if (msg == WM_CLOSE) {
        // The window manager (or a click outside a native popup) closes it.
        OnDismiss();
        result = 0;
        return true;
    }
    return SHostWnd::OnWindowMessage(msg, wParam, lParam, result);
}

void SPopupWnd::OnDestroyWindow()
{
    if (SApplication* app = SApplication::Instance(); app && filtering_)
        app->RemoveMessageFilter(this);
    // Clearing the flag keeps the destructor from removing the filter a second time.
    filtering_ = false;
    SHostWnd::OnDestroyWindow();
}

bool SPopupWnd::IsInChain(HWND hwnd) const
{
    SApplication* app = SApplication::Instance();
    if (hwnd == GetHwnd())
        return true;
    // A window that is not a popup fails the cast and counts as outside the chain.
    auto* other = app ? dynamic_cast<SPopupWnd*>(app->HostFromHandle(hwnd)) : nullptr;
    return other && other->chainId_ == chainId_;
}

bool SPopupWnd::PreTranslateMessage(MSG* msg)
{
    switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (IsInChain(msg->hwnd))
            return false;
        // A press anywhere else ends the popup and goes no further.
        OnDismiss();
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return OnPopupKey(static_cast<UINT>(msg->wParam));
    case WM_ACTIVATE:
        // The owner or the popup lost the activation: once the change has
        // settled, the popup goes unless one of them (or the chain) is active.
        if ((msg->hwnd == GetHwnd() || msg->hwnd == owner_) && LOWORD(msg->wParam) == 0)
            PostMessage(kMsgCheckActive);
        return false;
    default: return false;
    }
}

} // namespace SOUI
