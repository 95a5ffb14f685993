#pragma once

#include "platform/ui/SGeometry.h"

#include <memory>
#include <string>
#include <string_view>

namespace SOUI {

class SHostWnd;

// The tooltip of one host window: a window built from the application's
// tooltip layout (SApplication::SetToolTipLayout) that shows a control's
// "tip" next to the pointer. The layout's text control is the first one
// named "txt_tip" (else the root) and the window sizes itself to it; its
// title is the text shown, so screen readers and window lists read it.
// Without a tooltip layout (or when it does not build) nothing is shown.
class SToolTip {
public:
    SToolTip();
    ~SToolTip();
    SToolTip(const SToolTip&) = delete;
    SToolTip& operator=(const SToolTip&) = delete;

    // Shows `text` with its top-left corner at `screenPt` (moved left and up
    // as needed to keep it inside the work area). An empty text hides.
    void Show(CPoint screenPt, std::string_view text);
    void Hide();
    bool IsVisible() const;
    // The text shown, empty while hidden.
    const std::string& GetText() const { return text_; }
    // The tip window, nullptr until the first Show.
    SHostWnd* GetWindow() const { return wnd_.get(); }

    // Where a window of `rc` (screen coordinates) goes so that it stays
    // inside `work`: moved left and up only.
    static CPoint KeepInside(const CRect& rc, const CRect& work);

private:
    [[nodiscard]] bool EnsureWindow();

    std::unique_ptr<SHostWnd> wnd_;
    bool failed_ = false;
    std::string text_;
};

} // namespace SOUI
