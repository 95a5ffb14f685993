#pragma once

#include "platform/core/Messages.h"
#include "platform/ui/SGeometry.h"
#include "platform/ui/SImage.h"

#include <memory>
#include <string_view>
#include <vector>

namespace SOUI {

class SHostWnd;
class SWindow;

// The native side of a host window (the backend implements it). Native
// input and paint requests come back through SHostWnd::ProcessMessage and
// SHostWnd::Paint.
class INativeWindow {
public:
    struct Style {
        bool translucent = false;
        bool toolWindow = false;
        bool resizable = false;
        std::string_view title;
        HWND owner = 0;
    };

    virtual ~INativeWindow() = default;
    virtual void SetTitle(std::string_view title) = 0;
    // The window's icon, in every size given (the window manager picks).
    virtual void SetIcon(const std::vector<SImagePtr>& sizes) = 0;
    virtual void Show(bool activate) = 0;
    virtual void Hide() = 0;
    virtual void Minimize() = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual void SetTopmost(bool topmost) = 0;
    virtual bool IsTopmost() const = 0;
    virtual void Activate() = 0;
    // Whether this window is the active (keyboard focus) window.
    virtual bool IsActive() const = 0;
    // Screen geometry of the window.
    virtual CRect Geometry() const = 0;
    virtual void SetGeometry(const CRect& screenRect) = 0;
    // The work area of the monitor nearest the window.
    virtual CRect WorkArea() const = 0;
    virtual CPoint CursorPos() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void Update(const CRect& dirty) = 0;
    virtual bool SetTimer(UINT_PTR id, unsigned ms) = 0;
    virtual bool KillTimer(UINT_PTR id) = 0;
    // Shrinks the window towards its centre (or top-left) over `ms` and hides it.
    virtual void AnimateHide(unsigned ms, bool towardsCentre) = 0;
    // Hands a window move to the window manager; false when it cannot.
    virtual bool StartSystemMove() = 0;
    // Whether files dropped on the window reach the host (SDroppedFiles.h).
    virtual void SetAcceptsFileDrops(bool on) = 0;
    // Paints the whole window into an image (no display needed).
    virtual SImage Render() = 0;
    // The focus moved to `wnd` (nullptr: to no control); screen readers hear of it.
    virtual void OnFocusChanged(SWindow* wnd) = 0;
};

// Made by the backend.
std::unique_ptr<INativeWindow> CreateNativeWindow(SHostWnd& host, const INativeWindow::Style& style, CSize size);

} // namespace SOUI
