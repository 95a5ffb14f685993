#pragma once

#include "platform/core/IMessageTarget.h"
#include "platform/core/Messages.h"
#include "platform/ui/SImage.h"
#include "platform/ui/SWindow.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace SOUI {

class INativeWindow;
class SToolTip;

// A native top-level window whose content is a tree of windowless controls
// built from a layout ("LAYOUT:XML_MAINWND"). The layout's root element
// "SOUI" gives the window's attributes: "width", "height" (-1: fit the
// content), "margin", "resizable", "translucent", "toolWindow", "wndType",
// "title" ("@string/..." resolved), "smallIcon", "bigIcon", "name",
// "sendWheel2Hover", "trCtx"; its "root" element is the root control.
//
// Messages (window messages with the program's numbers) reach OnWindowMessage
// first; what it leaves goes to the default handling: input is routed to the
// controls, WM_CLOSE destroys the window. Control events reach HandleEvent.
// The control under the pointer (or its nearest ancestor) with a "tip" shows
// it in the window's tooltip (SToolTip) after kToolTipDelayMs of hovering;
// leaving it, a button press, a key or hiding the window hides the tip. The
// hover is hit-tested again at the pointer after every wheel scroll and
// layout, so a control that moved away from the pointer loses it.
// A created window is a message target of the window registry
// (platform/core/WindowRegistry.h) under its handle.
class SHostWnd : public IMessageTarget {
public:
    // The window timer of the tooltip delay (never one of the program's ids;
    // it reaches the host's tooltip, not OnWindowMessage).
    static constexpr UINT_PTR kToolTipTimer = 0x7F5400A1;
    static constexpr UINT kToolTipDelayMs = 500;

    explicit SHostWnd(std::string_view layoutName = {});
    virtual ~SHostWnd();
    SHostWnd(const SHostWnd&) = delete;
    SHostWnd& operator=(const SHostWnd&) = delete;

    // Builds the window from its layout and creates the native window,
    // hidden, owned by `parent` when that is a live host. Position and size
    // from the arguments when cx/cy are positive, else from the layout.
    // Returns the handle, or 0 (logged) when the layout is missing or bad.
    [[nodiscard]] HWND Create(HWND parent = 0, int x = 0, int y = 0, int cx = 0, int cy = 0);
    // Builds from an already loaded "SOUI" element instead of a layout name.
    [[nodiscard]] HWND CreateFromXml(const pugi::xml_node& souiNode, HWND parent = 0);
    HWND GetHwnd() const { return hwnd_; }
    // The window that owns this one (given to Create), or 0.
    HWND GetOwnerHwnd() const { return parentHwnd_; }
    bool IsWindow() const { return hwnd_ != 0; }
    const std::string& GetLayoutName() const { return layoutName_; }
    const std::string& GetTitle() const { return title_; }
    // Whether screen readers see the window as a dialog.
    virtual bool IsDialog() const { return false; }
    SWindow& GetRoot() { return *root_; }
    // An attribute of the layout's "SOUI" element, or nullptr.
    const std::string* GetHostAttribute(std::string_view name) const;

    template <class T = SWindow>
    T* FindChildByName(std::string_view name, int depth = -1) const
    {
        if (root_->GetName() == name && root_->IsClass(T::GetClassNameStatic()))
            return static_cast<T*>(root_.get());
        return root_->FindChildByName<T>(name, depth);
    }
    template <class T = SWindow>
    T* FindChildByID(int id, int depth = -1) const
    {
        if (id != 0 && root_->GetID() == id && root_->IsClass(T::GetClassNameStatic()))
            return static_cast<T*>(root_.get());
        return root_->FindChildByID<T>(id, depth);
    }

    // --- native window
    // SW_HIDE hides; SW_SHOWNORMAL / SW_RESTORE show, restore and activate;
    // SW_SHOWNOACTIVATE shows without activating; SW_SHOW shows; SW_MINIMIZE
    // minimises. Returns whether the window was visible before.
    bool ShowWindow(int cmd);
    bool IsWindowVisible() const;
    bool IsIconic() const;
    // HWND_TOPMOST / HWND_NOTOPMOST switch "always on top"; position and size
    // unless SWP_NOMOVE / SWP_NOSIZE (WM_WINDOWPOSCHANGING may change them).
    bool SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    bool IsTopmost() const;
    bool SetForegroundWindow();
    // Whether the window is the active window.
    bool IsWindowActive() const;
    // Centres the window in the work area of the monitor nearest to it.
    void CenterWindow();
    // The work area of the monitor nearest the window (screen coordinates).
    CRect GetWorkArea() const;
    // The mouse cursor's screen position.
    CPoint GetCursorPos() const;
    // The window commands below (and SetTimer, PostMessage) return false only
    // when there is no native window (any more); there is nothing a caller
    // could do about that, so their results may go unread.
    // With AW_HIDE: shrinks the window (towards its centre with AW_CENTER)
    // over `ms` milliseconds and hides it; returns when done.
    bool AnimateHostWindow(DWORD ms, DWORD flags);
    // Destroys the native window and the controls; the handle is unregistered
    // at once, so posts to it fail from then on. The object stays alive.
    bool DestroyWindow();
    bool EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    // Screen rectangle of the window; client rectangle (0, 0, width, height).
    CRect GetWindowRect() const;
    CRect GetClientRect() const;
    bool ClientToScreen(CPoint& pt) const;
    bool MoveWindow(int x, int y, int cx, int cy);
    void SetWindowTitle(std::string_view title);
    // Whether files dropped on the window reach it as WM_DROPFILES
    // (SDroppedFiles.h); a window takes none until asked to.
    void AcceptFileDrops(bool on);
    // Window timers: WM_TIMER with the id reaches OnWindowMessage every `ms`.
    // Setting a running timer again restarts its period.
    bool SetTimer(UINT_PTR id, UINT ms);
    bool KillTimer(UINT_PTR id);
    // SendMessage to this window (UI thread) and PostMessage to it (any thread).
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    bool PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // --- rendering and input without a display
    // Lays out if needed and paints the whole window into an image of its size.
    SImage RenderToImage();
    // Synthetic input at client coordinates, through the same path as native
    // input (message filters included).
    void InjectMouseMove(CPoint pt, WPARAM keys = 0);
    void InjectLButtonDown(CPoint pt);
    void InjectLButtonUp(CPoint pt);
    void InjectRButtonDown(CPoint pt);
    void InjectRButtonUp(CPoint pt);
    void InjectMouseWheel(CPoint pt, int delta);
    void InjectMouseLeave();
    void InjectKeyDown(UINT vk, UINT modifiers = 0);
    // A left click: down and up at the same point.
    void InjectClick(CPoint pt);

    // --- for controls
    SWindow* GetFocus() const { return focus_; }
    void SetFocusWnd(SWindow* wnd);
    SWindow* GetCapture() const { return capture_; }
    void SetCaptureWnd(SWindow* wnd);
    void ReleaseCaptureWnd(SWindow* wnd);
    SWindow* GetHover() const { return hover_; }
    // The tooltip of this window, nullptr until a tip was due.
    SToolTip* GetToolTip() const { return toolTip_.get(); }
    // Whether the focused control shows its focus mark: after the focus moved
    // by keyboard (or by code), not after a mouse press gave it.
    bool ShowsFocusCues() const { return focusCues_; }
    // Moves the focus to the next (or previous) focusable, visible and
    // enabled control in markup order, wrapping around; returns whether one
    // took it. The focus mark shows from then on.
    bool MoveFocus(bool forward);
    // Moves the focus to the nearest focusable control among `candidates`
    // in the direction of the arrow key `vk`; false when none lies that way.
    bool MoveFocusSpatially(UINT vk, const std::vector<SWindow*>& candidates);
    // The focusable, visible and enabled controls of the subtree of `from`
    // in markup order.
    static std::vector<SWindow*> FocusableIn(SWindow& from);
    // Hides the tooltip and forgets a pending one.
    void HideToolTip();
    // Called by SWindow when its tip changed: a shown tip of it follows.
    void OnToolTipChanged(SWindow* wnd);
    void InvalidateRect(const CRect& rc);
    void RequestRelayout();
    // Lays out the whole tree now (sizes itself first when it fits content).
    void UpdateLayout();
    // Starts moving the native window with the mouse (from a caption).
    // Returns true when the window manager took over the move; otherwise the
    // caller follows the mouse with DragMoveTo (client coordinates of the
    // mouse, which stays at the start point relative to the window).
    [[nodiscard]] bool BeginDragMove(CPoint clientPt);
    void DragMoveTo(CPoint clientPt);
    // The native window changed size (a user resize); lays out again.
    void OnNativeResized(CSize size);
    // Called by SWindow when a window leaves the tree, so focus, capture and
    // hover never point at it.
    void OnWindowRemoved(SWindow* wnd);
    // The translation context of this window's texts ("trCtx").
    const std::string& GetTranslationContext() const { return trCtx_; }

    // The native side of this window, for the backend; nullptr when none.
    INativeWindow* GetNativeWindow() const { return native_.get(); }

    // Delivers a window message to this window: OnWindowMessage, then the
    // default handling. Filters are applied by the application before.
    LRESULT ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Raises a control's event on this window: HandleEvent, then the default.
    bool OnFireEvent(EventArgs& evt);
    // Paints the invalid part (backend).
    void Paint(IRenderTarget& rt, const CRect& dirty);

protected:
    // Sees every window message of this window first; returns true when it
    // handled it, with its result in `result`.
    virtual bool OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Sees every control event (sender id and name in the event) before the
    // default handling; returns true to stop it.
    virtual bool HandleEvent(EventArgs& evt);
    // The default event handling after HandleEvent (nothing here; dialogs
    // end themselves on IDOK/IDCANCEL).
    virtual bool DefaultHandleEvent(EventArgs& evt);
    // Called after the native window and the controls exist, before the
    // first show.
    virtual void OnCreated();
    // Called from DestroyWindow before the controls are destroyed.
    virtual void OnDestroyWindow();
    // A key that neither the focused control nor its parents used, with the
    // modifiers held (MOD_ flags); returns whether it was used. The default
    // moves the focus with Tab (forward) and Shift+Tab (back), switches the
    // first tab control's page with Ctrl+Tab and Ctrl+Shift+Tab when the
    // focus is in none, and raises the focused control's EventCtxMenu (at its
    // centre) for the Menu key and Shift+F10.
    virtual bool OnUnhandledKey(UINT vk, UINT modifiers);

private:
    [[nodiscard]] bool BuildFromXml(const pugi::xml_node& soui);
    void SetNativeIcon();
    LRESULT DefaultMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void RouteMouse(UINT msg, WPARAM wParam, LPARAM lParam);
    // Whether the focused control or one of its parents used the key.
    bool RouteKey(UINT msg, WPARAM wParam, LPARAM lParam);
    void UpdateHover(SWindow* target, WPARAM keys, CPoint pt);
    // The tip to show for the window under the pointer (a disabled one too).
    void UpdateTipOwner(SWindow* under);
    // Hit-tests the hover again at the pointer's last position.
    void RefreshHover();
    SWindow* HitTest(CPoint pt) const;
    void OnToolTipTimer();
    void DispatchInput(UINT msg, WPARAM wParam, LPARAM lParam);

    std::string layoutName_;
    std::string title_;
    std::string trCtx_;
    std::vector<std::pair<std::string, std::string>> hostAttrs_;
    std::unique_ptr<SWindow> root_;
    std::unique_ptr<INativeWindow> native_;
    HWND hwnd_ = 0;
    HWND parentHwnd_ = 0;
    CSize size_;
    bool sizeToContent_[2] = {false, false};
    bool layoutDirty_ = true;
    bool enabled_ = true;
    SWindow* focus_ = nullptr;
    SWindow* capture_ = nullptr;
    SWindow* hover_ = nullptr;
    // The window whose tip is due or shown.
    SWindow* tipOwner_ = nullptr;
    std::unique_ptr<SToolTip> toolTip_;
    // The pointer's last position in the window, while it is inside.
    CPoint mousePt_;
    bool mouseInside_ = false;
    bool focusCues_ = true;
    CPoint dragOrigin_;
};

} // namespace SOUI
