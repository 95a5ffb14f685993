#pragma once

#include "platform/ui/SGeometry.h"
#include "platform/ui/SHostWnd.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace SOUI {

// A small text tip next to the pointer: one process-wide popup window,
// shared by reference count by the controls that show tips. It is a
// topmost tool window that never takes the activation, on the tooltip
// background with a one-pixel outline, the text word-wrapped 5 pixels in.
class SSimpleToolTip {
public:
    // The process-wide tip, created on first request. It holds no
    // reference yet: callers pair AddRef with Release.
    static SSimpleToolTip* Get();
    // Whether the process-wide tip exists (for tests).
    static bool Exists();

    // The first reference creates the window.
    void AddRef();
    // The last reference destroys the window and the object; Get() then
    // makes a new one.
    void Release();
    int RefCount() const { return refs_.load(); }

    // Shows `text` with the window's top-left corner at `screenPt`, sized to
    // the text (wrapped inside 500 x 1000 pixels) plus 10 pixels each way
    // and moved left and up as far as needed to keep its right and bottom
    // edges inside the work area of the screen. An empty text only moves the
    // hidden window.
    void ShowTip(CPoint screenPt, std::string_view text);
    // Hides the window and clears the text.
    void HideTip();

    const std::string& GetText() const { return text_; }
    bool IsVisible() const;
    // Screen rectangle of the window (empty before the first reference).
    CRect GetWindowRect() const;
    HWND GetHwnd() const;

    // Where a window of `rc` (screen coordinates) goes so that its right and
    // bottom edges stay inside `work`: moved left and up only.
    static CPoint KeepInside(const CRect& rc, const CRect& work);

private:
    SSimpleToolTip() = default;
    ~SSimpleToolTip();

    std::atomic<int> refs_{0};
    std::unique_ptr<SHostWnd> host_;
    std::string text_;
};

} // namespace SOUI
