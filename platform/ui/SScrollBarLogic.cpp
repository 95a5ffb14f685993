/*
 * Works out where the parts of a scroll bar lie and how mouse input changes its position, without
 * knowing the window. PartRect derives each part from the rectangle, range and position, and both
 * HitTest and Draw use it, so what is clicked matches what is drawn. The mouse methods keep the
 * pushed part, the hovered part and the start of a drag, and those choose the look in Draw.
 * Position changes go through SetPos, whose result tells the caller whether to report a move.
 */
#include "platform/ui/SScrollBarLogic.h"

#include "platform/ui/SSkinScrollbar.h"

#include <algorithm>

namespace SOUI {

int SScrollBarLogic::IdealThickness() const
{
    // The class is tested before the cast; another kind of skin, or one without a positive size,
    // gets the default thickness.
    if (skin_ && skin_->IsClass(SSkinScrollbar::GetClassNameStatic())) {
        const int ideal = static_cast<const SSkinScrollbar*>(skin_)->GetIdealSize();
        if (ideal > 0)
            return ideal;
    }
    return 12;
}

void SScrollBarLogic::SetRange(int total, int page)
{
    total_ = std::max(0, total);
    page_ = std::max(0, page);
    // Must follow the two assignments, as the limit depends on them. With a page of 20, shrinking
    // the total from 100 to 50 pulls position 80 back to 30.
    pos_ = std::clamp(pos_, 0, GetMaxPos());
}

bool SScrollBarLogic::SetPos(int pos)
{
    // Clamped before comparing, so a step beyond either end counts as no move.
    pos = std::clamp(pos, 0, GetMaxPos());
    if (pos == pos_)
        return false;
    pos_ = pos;
    return true;
}

int SScrollBarLogic::ArrowLength() const
{
    // Arrows are assumed unless a scroll-bar skin says it has none.
    bool arrows = true;
    if (skin_ && skin_->IsClass(SSkinScrollbar::GetClassNameStatic()))
        arrows = static_cast<const SSkinScrollbar*>(skin_)->HasArrow();
    if (!arrows)
        return 0;
    const int thickness = vertical_ ? rect_.Width() : rect_.Height();
    const int length = vertical_ ? rect_.Height() : rect_.Width();
    // Arrows are square until the bar gets too short: one 16 thick and 20 long has two arrows of
    // 10 and no track.
    return std::min(thickness, length / 2);
}

int SScrollBarLogic::TrackLength() const
{
    const int length = vertical_ ? rect_.Height() : rect_.Width();
    return std::max(0, length - 2 * ArrowLength());
}

int SScrollBarLogic::ThumbLength() const
{
    const int track = TrackLength();
    // When everything fits, the thumb fills the track; this also keeps a zero total out of the
    // division below.
    if (total_ <= 0 || page_ >= total_)
        return track;
    const int thickness = vertical_ ? rect_.Width() : rect_.Height();
    // The thumb takes the page's share of the track, but at least the bar's thickness and at most
    // the track. With track 200, thickness 16 and page 50, a total of 400 gives 25, while 4000
    // gives 2, raised to 16. The product is 64-bit so that large ranges do not overflow.
    return std::min(track, std::max(thickness, static_cast<int>(static_cast<long long>(track) * page_ / total_)));
}

CRect SScrollBarLogic::PartRect(int part) const
{
    const int arrow = ArrowLength();
    const int track = TrackLength();
    const int thumb = ThumbLength();
    const int maxPos = GetMaxPos();
    // Spreads the positions over the track the thumb leaves free. With arrow 16, track 200, thumb
    // 25 and position 175 of 350, it starts at 16 + 87 = 103; at the last position it ends exactly
    // where the track does.
    const int thumbStart =
        arrow + (maxPos > 0 ? static_cast<int>(static_cast<long long>(track - thumb) * pos_ / maxPos) : 0);
    // Offsets from the start of the bar along its length, turned into a rectangle at the end for
    // either direction.
    int a = 0;
    int b = 0;
    switch (part) {
    case SB_LINEUP:
        a = 0;
        b = arrow;
        break;
    case SB_LINEDOWN:
        a = arrow + track;
        b = 2 * arrow + track;
        break;
    case SB_PAGEUP:
        a = arrow;
        b = thumbStart;
        break;
    case SB_PAGEDOWN:
        a = thumbStart + thumb;
        b = arrow + track;
        break;
    case SB_THUMBTRACK:
        if (!IsScrollable())
            return {};
        a = thumbStart;
        b = thumbStart + thumb;
        break;
    default: return {};
    }
    // A part without length is empty and cannot be hit, such as the page-up part at position 0.
    if (b <= a)
        return {};
    CRect rc = rect_;
    if (vertical_) {
        rc.top = rect_.top + a;
        rc.bottom = rect_.top + b;
    } else {
        rc.left = rect_.left + a;
        rc.right = rect_.left + b;
    }
    return rc;
}

int SScrollBarLogic::HitTest(CPoint pt) const
{
    for (int part : {SB_THUMBTRACK, SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN})
        if (PartRect(part).PtInRect(pt))
            return part;
    return -1;
}

bool SScrollBarLogic::OnLButtonDown(CPoint pt)
{
    pushedPart_ = HitTest(pt);
    switch (pushedPart_) {
    case SB_THUMBTRACK:
        // Only records where the drag began; the position changes with later moves.
        dragging_ = true;
        dragOrigin_ = vertical_ ? pt.y : pt.x;
        dragStartPos_ = pos_;
        return false;
    case SB_LINEUP: return SetPos(pos_ - line_);
    case SB_LINEDOWN: return SetPos(pos_ + line_);
    case SB_PAGEUP: return SetPos(pos_ - page_);
    case SB_PAGEDOWN: return SetPos(pos_ + page_);
    default: return false;
    }
}

bool SScrollBarLogic::OnMouseMove(CPoint pt)
{
    // The hovered part stays as it was during a drag.
    if (!dragging_) {
        hoverPart_ = HitTest(pt);
        return false;
    }
    const int free = TrackLength() - ThumbLength();
    // A thumb that fills the track has no room to move, and the division below needs a positive
    // divisor.
    if (free <= 0)
        return false;
    const int delta = (vertical_ ? pt.y : pt.x) - dragOrigin_;
    // Measured from the start of the drag, not from the last move, so rounding does not add up and
    // moving the pointer back restores the position. With 175 free pixels and a last position of
    // 350, 10 pixels move it by 20.
    return SetPos(dragStartPos_ + static_cast<int>(static_cast<long long>(delta) * GetMaxPos() / free));
}

void SScrollBarLogic::OnLButtonUp()
{
    dragging_ = false;
    pushedPart_ = -1;
}

void SScrollBarLogic::Draw(IRenderTarget& rt, std::uint8_t alpha, bool disabled) const
{
    const bool active = IsScrollable() && !disabled;
    auto stateOf = [&](int part) {
        // Comes first, so a bar that is disabled or cannot scroll shows no pushed or hovered part.
        if (!active)
            return static_cast<int>(SBST_DISABLE);
        if (part == pushedPart_ || (part == SB_THUMBTRACK && dragging_))
            return static_cast<int>(SBST_PUSHDOWN);
        if (part == hoverPart_)
            return static_cast<int>(SBST_HOVER);
        return static_cast<int>(SBST_NORMAL);
    };
    if (!skin_) {
        rt.FillRect(rect_, RGBA(0xE8, 0xE8, 0xE8));
        const CRect thumb = PartRect(SB_THUMBTRACK);
        if (!thumb.IsRectEmpty())
            rt.FillRect(thumb, active ? RGBA(0xA0, 0xA0, 0xA0) : RGBA(0xC8, 0xC8, 0xC8));
        return;
    }
    // The rail is one piece under the thumb, as the skins draw it.
    CRect rail = PartRect(SB_PAGEUP).Union(PartRect(SB_PAGEDOWN)).Union(PartRect(SB_THUMBTRACK));
    // -2 matches no part, not even the -1 that stands for none, so the rail never looks hovered or
    // pushed.
    if (!rail.IsRectEmpty())
        skin_->DrawByState(rt, rail, MakeSbState(SB_PAGEUP, stateOf(-2), vertical_), alpha);
    // Drawn after the rail so that the thumb lies on top of it.
    for (int part : {SB_LINEUP, SB_LINEDOWN, SB_THUMBTRACK}) {
        const CRect rc = PartRect(part);
        if (!rc.IsRectEmpty())
            skin_->DrawByState(rt, rc, MakeSbState(part, stateOf(part), vertical_), alpha);
    }
}

} // namespace SOUI
