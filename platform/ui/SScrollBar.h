#pragma once

#include "platform/ui/SEvents.h"
#include "platform/ui/SScrollBarLogic.h"
#include "platform/ui/SWindow.h"

namespace SOUI {

// A stand-alone scroll bar ("scrollbar").
//
// Attributes: "skin" (a scroll-bar skin), "vertical" (default 1), "max"
// (the length of what it scrolls), "page" (the visible part; default 1),
// "value" (the position, 0 .. max - page). Arrow clicks move by one tenth
// of the page (at least 1), rail clicks by a page, the thumb drags; the
// wheel moves by a line. Every move made by the user raises EventScroll.
class SScrollBar : public SWindow {
    SOUI_CLASS_NAME(SScrollBar, SWindow, "scrollbar");

public:
    SScrollBar();
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;
    CSize GetDesiredSize(int wid, int hei) override;

    // The scroll-bar skin; repaints.
    void SetBarSkin(SSkinObjBase* skin);
    // Turns the bar and places its parts again.
    void SetVertical(bool vertical);
    void SetRange(int total, int page);
    // Moves to `pos` (clamped) without raising an event.
    void SetPos(int pos);
    int GetPos() const { return logic_.GetPos(); }
    int GetMax() const { return logic_.GetTotal(); }
    int GetPage() const { return logic_.GetPage(); }
    bool IsVertical() const { return logic_.IsVertical(); }
    const SScrollBarLogic& Logic() const { return logic_; }

protected:
    void OnPaint(IRenderTarget& rt) override;
    void OnSize(CSize size) override;
    void OnLButtonDown(UINT flags, CPoint pt) override;
    void OnLButtonUp(UINT flags, CPoint pt) override;
    void OnMouseMove(UINT flags, CPoint pt) override;
    void OnMouseLeave() override;
    bool OnMouseWheel(UINT flags, short delta, CPoint pt) override;

private:
    void UpdateGeometry();
    void Moved();

    SScrollBarLogic logic_;
};

} // namespace SOUI
