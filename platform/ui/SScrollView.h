#pragma once

#include "platform/ui/SScrollBarLogic.h"
#include "platform/ui/SWindow.h"

namespace SOUI {

// A window whose children live on a view larger than itself ("scrollview"):
// the children are laid out as usual and then shifted by the scroll
// position, and drawn clipped to the visible part.
//
// Attributes: "viewSize" ("w,h"; -1 in either: follow the extent of the
// children), "scrollSpeed" (pixels per wheel notch, default 10), "sbSkin"
// (the scroll bars' skin; the vertical bar sits at the right edge as thick
// as the skin wants, the horizontal one at the bottom when the view is
// wider than the window). A wheel the children do not use scrolls
// vertically; the bars take presses, drags and arrow clicks.
class SScrollView : public SWindow {
    SOUI_CLASS_NAME(SScrollView, SWindow, "scrollview");

public:
    SScrollView();
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;

    // The view's size as last laid out.
    CSize GetViewSize() const { return view_; }
    void SetViewSize(CSize size);
    CPoint GetScrollPos() const { return {hbar_.GetPos(), vbar_.GetPos()}; }
    // Scrolls to the position (clamped) and places the children again.
    void SetScrollPos(CPoint pos);
    int GetScrollSpeed() const { return scrollSpeed_; }
    // Pixels per wheel notch and arrow click; below 0 counts as 0.
    void SetScrollSpeed(int speed) { scrollSpeed_ = speed < 0 ? 0 : speed; }
    // The skin of both bars; repaints.
    void SetScrollBarSkin(SSkinObjBase* skin);
    // The visible part of the view, in host client coordinates.
    CRect GetViewRect() const;
    const SScrollBarLogic& VerticalBar() const { return vbar_; }

    void UpdateChildrenPosition() override;
    SWindow* SwndFromPoint(CPoint pt) override;

protected:
    void OnPaint(IRenderTarget& rt) override;
    void DrawChildren(IRenderTarget& rt) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint pt) override;
    void OnLButtonDown(UINT flags, CPoint pt) override;
    void OnLButtonUp(UINT flags, CPoint pt) override;
    void OnMouseMove(UINT flags, CPoint pt) override;
    void OnMouseLeave() override;

private:
    SScrollBarLogic* BarAt(CPoint pt);

    CSize viewSetting_{-1, -1};
    CSize view_;
    int scrollSpeed_ = 10;
    SScrollBarLogic vbar_;
    SScrollBarLogic hbar_;
    SScrollBarLogic* pressedBar_ = nullptr;
};

} // namespace SOUI
