/*
 * Keeps one reusable tip window in the shell record and pins a corner of it to an anchor point.
 * ShowTip reuses the live window or creates one, then sets the anchor, the text and the life
 * timer; a resize passes through WM_WINDOWPOSCHANGING, which derives the position from the anchor.
 * When the timer fires, the native window goes but the object stays, so CurrentTip tests IsWindow
 * as well as the pointer.
 */
#include "app/TipWnd.h"

#include "app/ShellState.h"

#include "platform/ui/SApplication.h"

using namespace SOUI;

namespace {
constexpr unsigned kButtonTipMs = 3000;
}

CTipWnd::CTipWnd() : SHostWnd(kLayout) {}

void CTipWnd::SetAnchor(CPoint anchor, int cornerMode)
{
    anchor_ = anchor;
    cornerMode_ = cornerMode;
}

void CTipWnd::SetTipText(std::string_view text)
{
    SApplication* app = SApplication::Instance();
    if (SWindow* label = FindChildByName("txt_tip"))
        label->SetWindowText(app ? app->Translate(GetTranslationContext(), text) : std::string(text));
    // Fit the window to the new text now, so it is placed before it paints.
    UpdateLayout();
}

bool CTipWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (msg) {
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (pos->flags & SWP_NOSIZE)
            return false;
        const bool right = cornerMode_ == 2 || cornerMode_ == 3;
        const bool bottom = cornerMode_ == 1 || cornerMode_ == 3;
        // With mode 1, anchor (400, 300) and a 120 by 40 window give x 400 and y 260, so the
        // bottom edge rests on the anchor.
        pos->x = right ? anchor_.x - pos->cx : anchor_.x;
        pos->y = bottom ? anchor_.y - pos->cy : anchor_.y;
        // ShowTip passes SWP_NOMOVE; left set, it would discard the position just computed.
        pos->flags &= ~SWP_NOMOVE;
        result = 0;
        return true;
    }
    case WM_TIMER:
        if (wParam != kLifeTimer)
            return false;
        KillTimer(kLifeTimer);
        DestroyWindow();
        result = 0;
        return true;
    default: return SHostWnd::OnWindowMessage(msg, wParam, lParam, result);
    }
}

void ShowTip(ShellState& shell, int x, int y, std::string_view text, unsigned durationMs)
{
    CTipWnd* tip = CurrentTip(shell);
    if (tip) {
        // Stops the old countdown, which could otherwise end the tip while it shows the new text.
        tip->KillTimer(CTipWnd::kLifeTimer);
        tip->ShowWindow(SW_HIDE);
    } else {
        auto created = std::make_unique<CTipWnd>();
        if (!created->Create())
            return;
        shell.tipWindow = std::move(created);
        tip = shell.tipWindow.get();
    }
    tip->SetAnchor({x, y}, 1);
    tip->ShowWindow(SW_SHOWNOACTIVATE);
    tip->SetTipText(text);
    // Puts the tip on its anchor even when the new text did not change its size.
    const CSize size = tip->GetClientRect().Size();
    // SWP_NOSIZE is left out so that the WM_WINDOWPOSCHANGING handler replaces the 0, 0 given
    // here.
    tip->SetWindowPos(HWND_TOPMOST, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOACTIVATE);
    tip->SetTimer(CTipWnd::kLifeTimer, durationMs);
}

void ShowTipAtButton(ShellState& shell, SHostWnd& host, int id, std::string_view text)
{
    if (text.empty())
        return;
    CPoint pt = host.GetCursorPos();
    if (SWindow* control = host.FindChildByID(id)) {
        const CRect rc = control->GetWindowRect();
        pt = {(rc.left + rc.right) / 2, rc.top};
        host.ClientToScreen(pt);
    }
    ShowTip(shell, pt.x, pt.y, text, kButtonTipMs);
}

void DestroyTip(ShellState& shell)
{
    if (CTipWnd* tip = CurrentTip(shell)) {
        tip->KillTimer(CTipWnd::kLifeTimer);
        tip->DestroyWindow();
    }
    // Also frees an object whose window the timer has already destroyed.
    shell.tipWindow.reset();
}

CTipWnd* CurrentTip(const ShellState& shell)
{
    return shell.tipWindow && shell.tipWindow->IsWindow() ? shell.tipWindow.get() : nullptr;
}
