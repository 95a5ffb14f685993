#pragma once

#include "platform/ui/IRenderTarget.h"
#include "platform/ui/SGeometry.h"

#include <cstdint>

namespace SOUI {

class SSkinObjBase;

// The geometry, drawing and mouse handling of one scroll bar, shared by the
// stand-alone scroll bar and the windows that scroll their content.
//
// The bar scrolls a content of length `total` through a view of length
// `page`; the position runs from 0 to total - page. Its parts are the two
// arrow buttons (when the skin has arrows; as long as the bar is thick), the
// rail before and after the thumb, and the thumb, whose length is
// page / total of the track, at least the bar's thickness.
class SScrollBarLogic {
public:
    void SetRect(const CRect& rc) { rect_ = rc; }
    const CRect& GetRect() const { return rect_; }
    void SetVertical(bool vertical) { vertical_ = vertical; }
    bool IsVertical() const { return vertical_; }
    // The skin draws the parts with packed scroll-bar states (MakeSbState);
    // without one the bar draws plain grey shapes.
    void SetSkin(SSkinObjBase* skin) { skin_ = skin; }
    SSkinObjBase* GetSkin() const { return skin_; }
    // The bar's preferred thickness: the skin's ideal size, else 12.
    int IdealThickness() const;

    // Sets the range and keeps the position inside it.
    void SetRange(int total, int page);
    int GetTotal() const { return total_; }
    int GetPage() const { return page_; }
    int GetMaxPos() const { return total_ > page_ ? total_ - page_ : 0; }
    // Whether there is anything to scroll.
    bool IsScrollable() const { return total_ > page_ && page_ > 0; }
    // Stores the position clamped into [0, GetMaxPos()]; returns whether it changed.
    bool SetPos(int pos);
    int GetPos() const { return pos_; }
    // The step of one arrow click.
    void SetLineSize(int line) { line_ = line > 0 ? line : 1; }

    // The rectangle of a part (SB_LINEUP, SB_LINEDOWN, SB_PAGEUP,
    // SB_PAGEDOWN, SB_THUMBTRACK); empty when the bar has no such part.
    CRect PartRect(int part) const;
    // The part at `pt`, or -1.
    int HitTest(CPoint pt) const;

    // Mouse input in the coordinates of the bar's rectangle. Each returns
    // whether the position changed. A press on an arrow moves by a line, on
    // the rail by a page; a press on the thumb starts a drag.
    bool OnLButtonDown(CPoint pt);
    bool OnMouseMove(CPoint pt);
    void OnLButtonUp();
    void OnMouseLeave() { hoverPart_ = -1; }
    bool IsDragging() const { return dragging_; }

    void Draw(IRenderTarget& rt, std::uint8_t alpha, bool disabled) const;

private:
    int ArrowLength() const;
    int TrackLength() const;
    int ThumbLength() const;

    CRect rect_;
    bool vertical_ = true;
    SSkinObjBase* skin_ = nullptr;
    int total_ = 0;
    int page_ = 0;
    int pos_ = 0;
    int line_ = 20;
    int hoverPart_ = -1;
    int pushedPart_ = -1;
    bool dragging_ = false;
    int dragOrigin_ = 0;
    int dragStartPos_ = 0;
};

} // namespace SOUI
