#pragma once

#include "platform/ui/IMessageFilter.h"
#include "platform/ui/SHostWnd.h"

#include <functional>

namespace SOUI {

// A borderless top-level window that pops up over its owner (drop-down
// lists, menus) and goes away when the user turns elsewhere: a mouse press
// on any window that is not a popup of the same chain, Escape, or the
// owner losing the activation to a window outside the chain calls OnDismiss.
//
// Popups of one chain (a menu and its sub-menus) share a chain id, so a press
// inside any of them is not a press outside.
class SPopupWnd : public SHostWnd, private IMessageFilter {
public:
    SPopupWnd();
    ~SPopupWnd() override;

    // Builds the window with an empty root of size `size` (the caller fills
    // the root) and creates it hidden, owned by `owner`.
    [[nodiscard]] HWND CreatePopup(HWND owner, CSize size, int chainId);
    // Moves the window to `pt` (screen coordinates) keeping it inside the
    // work area: it flips to the left of / above the point when it would
    // leave the right / bottom edge (`flipX` / `flipY` give the other edge to
    // flip to; pass pt.x / pt.y to flip around the point itself).
    void PlaceAt(CPoint pt, int flipX, int flipY);
    // Shows the window without taking the activation from the owner.
    void ShowPopup();
    int GetChainId() const { return chainId_; }

protected:
    // The user turned elsewhere; the default destroys the window.
    virtual void OnDismiss();
    // Keys the popup gets first (the focus stays in the owner on X11 when
    // the popup does not take the activation); true when used.
    virtual bool OnPopupKey(UINT vk);
    bool OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnDestroyWindow() override;

private:
    bool PreTranslateMessage(MSG* msg) override;
    bool IsInChain(HWND hwnd) const;

    static constexpr UINT kMsgCheckActive = WM_USER + 0x201;

    int chainId_ = 0;
    HWND owner_ = 0;
    bool filtering_ = false;
};

// A fresh chain id for a new popup chain.
int NewPopupChainId();

} // namespace SOUI
