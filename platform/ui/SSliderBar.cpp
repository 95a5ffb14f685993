/*
 * Maps a slider's value to positions along its axis and back again. GetPartRect turns value_ into
 * the rectangles that painting, hit testing and hover repaints use; ValueFromPoint and the drag
 * branch of OnMouseMove turn pixels back into a value. A press records dragOrigin_ and
 * dragStartValue_, later moves are computed from that pair, and the release clears dragging_.
 * Drags, wheel, keys and accessibility calls go through SetValueByUser, which sets the value first
 * and then fires the event; a press off the thumb does the same two steps itself.
 */
#include "platform/ui/SSliderBar.h"

#include "platform/ui/ControlSupport.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace SOUI {

namespace {

// The slider computes in 64 bits: a range from markup may span all of int.
int64_t Span(int min, int max) { return int64_t(max) - min; }
// Saturates instead of wrapping: INT_MAX + 1, computed in 64 bits, comes back as INT_MAX.
int ToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Keeps the span a..b along the axis, measured from the near edge, or
// mirrored up from the far (bottom) edge.
void PlaceSpan(CRect& rc, const CRect& client, bool vertical, int a, int b, bool fromBottom)
{
    // A horizontal span starts at the left whatever fromBottom says, so callers can pass true for
    // both orientations.
    if (!vertical) {
        rc.left = client.left + a;
        rc.right = client.left + b;
    } else if (fromBottom) {
        // The ends swap when mirrored: in a client 100 high, the span 0..30 becomes top 70, bottom
        // 100.
        rc.top = client.bottom - b;
        rc.bottom = client.bottom - a;
    } else {
        rc.top = client.top + a;
        rc.bottom = client.top + b;
    }
}

// Narrows `rc` across the axis by `by` on each side.
void NarrowAcross(CRect& rc, bool vertical, int by)
{
    if (vertical) {
        rc.left += by;
        rc.right -= by;
    } else {
        rc.top += by;
        rc.bottom -= by;
    }
}

} // namespace

SSliderBar::SSliderBar() { SetFocusable(true); }

bool SSliderBar::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<SSliderBar> kAttributes[] = {
        {"thumbSkin",
         [](SSliderBar& s, std::string_view v, bool) { return s.SetThumbSkin(controls::FindSkin(v)), true; }},
        {"thumbInRail", controls::SetFlag<&SSliderBar::SetThumbInRail>},
    };
    // An empty result means the table does not know the name, and the progress bar gets its turn.
    // A known name ends here even when its value was refused.
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SProgress::SetAttribute(name, value, loading);
}

void SSliderBar::SetThumbSkin(SSkinObjBase* skin)
{
    // Kept as a plain pointer that this class does not delete. With null, ThumbSize falls back to
    // a square and OnPaint draws no thumb.
    thumbSkin_ = skin;
    Invalidate();
}

void SSliderBar::SetThumbInRail(bool inRail)
{
    thumbInRail_ = inRail;
    Invalidate();
}

CSize SSliderBar::GetDesiredSize(int wid, int hei)
{
    CSize size = SProgress::GetDesiredSize(wid, hei);
    const CSize thumb = thumbSkin_ ? thumbSkin_->GetSkinSize() : CSize();
    // The thumb can only raise the thickness; the length stays what the progress bar asked for.
    if (vertical_)
        size.cx = std::max(size.cx, thumb.cx);
    else
        size.cy = std::max(size.cy, thumb.cy);
    return size;
}

CSize SSliderBar::ThumbSize() const
{
    CSize thumb = thumbSkin_ ? thumbSkin_->GetSkinSize() : CSize();
    const CRect client = GetClientRect();
    const int thickness = vertical_ ? client.Width() : client.Height();
    // One missing dimension is enough to drop the skin's size, so a thumb never mixes a skin
    // length with a fallback thickness.
    if (thumb.cx <= 0 || thumb.cy <= 0)
        thumb = CSize(thickness, thickness);
    return thumb;
}

CRect SSliderBar::GetPartRect(int part) const
{
    const CRect client = GetClientRect();
    const bool v = vertical_;
    const CSize thumb = ThumbSize();
    const int length = v ? client.Height() : client.Width();
    const int thumbLength = v ? thumb.cy : thumb.cx;
    const int half = thumbLength / 2;
    const int64_t range = Span(min_, max_);
    // A value the markup gave before its range may lie outside it: the thumb
    // still stays on the rail.
    const int64_t rail = int64_t(length) - thumbLength;
    // With length 200, thumb 20, range 0..100 and value 50, the rail is 180 and the thumb sits at
    // 180 * 50 / 100 = 90, covering 90..110; the filled part ends at its middle, 100. An empty
    // range would divide by zero, so it puts the thumb at the start.
    const int64_t along = range != 0 ? rail * (int64_t(value_) - min_) / range : 0;
    // In a control shorter than its thumb, rail is negative (length 10, thumb 20 gives -10).
    // Ordering the bounds around 0 keeps std::clamp's requirement that the lower one is not above
    // the upper.
    const int travel = ToInt(std::clamp<int64_t>(along, std::min<int64_t>(0, rail), std::max<int64_t>(0, rail)));

    CRect rc = client;
    switch (part) {
    case SC_RAIL: PlaceSpan(rc, client, v, half, length - half, false); break;
    case SC_SELECT: PlaceSpan(rc, client, v, thumbInRail_ ? 0 : half, travel + half, true); break;
    case SC_THUMB: PlaceSpan(rc, client, v, travel, travel + thumbLength, true); break;
    case SC_RAILBACK:
        if (thumbInRail_)
            PlaceSpan(rc, client, v, 0, length, false);
        else
            PlaceSpan(rc, client, v, half, length - half, false);
        break;
    default: return {};
    }

    const int extent = v ? client.Width() : client.Height();
    const CSize back = bkgndSkin_ ? bkgndSkin_->GetSkinSize() : CSize();
    int backAcross = v ? back.cx : back.cy;
    // Parts are narrowed in two steps: first to the larger thickness, then, except for the thumb,
    // to the rail background's own. With an extent of 40, a thumb of 20 and a background of 6, the
    // first step takes 10 off each side and the second 7, which leaves 6 centred on the thumb.
    int common = std::max(v ? thumb.cx : thumb.cy, backAcross);
    if (common <= 0)
        common = extent;
    if (backAcross <= 0)
        backAcross = common;
    NarrowAcross(rc, v, (extent - common) / 2);
    if (part != SC_THUMB)
        NarrowAcross(rc, v, (common - backAcross) / 2);
    return rc;
}

int SSliderBar::HitTest(CPoint pt) const
{
    // The order matters because the thumb overlaps both the filled part and the rail; asked later,
    // it would be hidden behind them and could not be grabbed by that half.
    for (int part : {SC_THUMB, SC_SELECT, SC_RAIL})
        if (GetPartRect(part).PtInRect(pt))
            return part;
    return -1;
}

int SSliderBar::ValueFromPoint(CPoint pt) const
{
    const CRect rail = GetPartRect(SC_RAIL);
    const int length = vertical_ ? rail.Height() : rail.Width();
    // A rail without length has no positions to tell apart, and would be a division by zero below.
    if (length <= 0)
        return min_;
    const int d = vertical_ ? rail.bottom - pt.y : pt.x - rail.left;
    // Adding 1 to the span gives each value an equal band of pixels, the maximum included. On a
    // rail of 180 with range 0..100, d = 90 gives 101 * 90 / 180 = 50; d = 180 gives 101, which
    // the clamp brings back to 100.
    const int64_t v = min_ + (Span(min_, max_) + 1) * d / length;
    return ToInt(std::clamp<int64_t>(v, min_, std::max(min_, max_)));
}

void SSliderBar::SetValueByUser(int value)
{
    SetValue(value);
    // Reads value_ again rather than passing the argument on, so listeners get what the setter
    // kept.
    EventSliderPos evt(this, value_);
    FireEvent(evt);
}

void SSliderBar::OnPaint(IRenderTarget& rt)
{
    DrawBackground(rt);
    const bool disabled = IsDisabled(true);
    const DWORD railState = disabled ? WndState_Disable : WndState_Normal;
    if (bkgndSkin_)
        bkgndSkin_->DrawByState(rt, GetPartRect(SC_RAILBACK), railState, GetAlpha());
    // At the minimum nothing is filled, yet with thumbInRail_ the rectangle would still be half a
    // thumb long.
    if (posSkin_ && value_ != min_)
        posSkin_->DrawByState(rt, GetPartRect(SC_SELECT), railState, GetAlpha());
    if (thumbSkin_) {
        // Disabled wins over dragging, and dragging over hover, so a held thumb keeps its pressed
        // look when the pointer slides off it.
        DWORD thumbState = WndState_Normal;
        if (disabled)
            thumbState = WndState_Disable;
        else if (dragging_)
            thumbState = WndState_PushDown;
        else if (hoverPart_ == SC_THUMB)
            thumbState = WndState_Hover;
        thumbSkin_->DrawByState(rt, GetPartRect(SC_THUMB), thumbState, GetAlpha());
    }
    if (IsFocused())
        DrawFocus(rt);
}

void SSliderBar::OnLButtonDown(UINT flags, CPoint pt)
{
    SProgress::OnLButtonDown(flags, pt);
    dragging_ = true;
    dragOrigin_ = pt;
    // A press on the thumb leaves the value alone; otherwise the thumb would jump to centre on the
    // pointer.
    if (HitTest(pt) == SC_THUMB) {
        dragStartValue_ = value_;
        Invalidate();
        return;
    }
    SetValue(ValueFromPoint(pt));
    // Taken after SetValue, so the drag continues from the value actually stored. The drag state
    // is complete before the event reaches any listener.
    dragStartValue_ = value_;
    Invalidate();
    EventSliderPos evt(this, value_);
    FireEvent(evt);
}

void SSliderBar::OnMouseMove(UINT flags, CPoint pt)
{
    if (dragging_) {
        const CRect rail = GetPartRect(SC_RAIL);
        const int length = vertical_ ? rail.Height() : rail.Width();
        if (length <= 0)
            return;
        // Measured from the press, not from the last move, so rounding does not add up over a
        // drag. The vertical sign is turned because y grows downwards while values grow upwards.
        const int delta = vertical_ ? dragOrigin_.y - pt.y : pt.x - dragOrigin_.x;
        // With range 0..100, a rail of 180 and a start at 50, moving 36 pixels adds 101 * 36 / 180
        // = 20 and gives 70.
        const int v = ToInt(
            std::clamp<int64_t>((Span(min_, max_) + 1) * delta / length + dragStartValue_, min_, std::max(min_, max_)));
        // Moves too small to change the value raise no event.
        if (v != value_)
            SetValueByUser(v);
        return;
    }
    const int part = HitTest(pt);
    if (part != hoverPart_) {
        // The thumb alone has a hover look, so passing between the rail and the filled part
        // repaints nothing.
        const bool thumbChanged = part == SC_THUMB || hoverPart_ == SC_THUMB;
        hoverPart_ = part;
        if (thumbChanged)
            InvalidateRect(GetPartRect(SC_THUMB));
    }
    SProgress::OnMouseMove(flags, pt);
}

void SSliderBar::OnLButtonUp(UINT flags, CPoint pt)
{
    if (dragging_) {
        dragging_ = false;
        Invalidate();
    }
    SProgress::OnLButtonUp(flags, pt);
}

void SSliderBar::OnMouseLeave()
{
    // During a drag the pointer may leave the control; the hover part is then kept until a later
    // move or leave.
    if (!dragging_ && hoverPart_ != -1) {
        hoverPart_ = -1;
        Invalidate();
    }
    SProgress::OnMouseLeave();
}

bool SSliderBar::OnMouseWheel(UINT flags, short delta, CPoint pt)
{
    (void)flags;
    (void)pt;
    // A range of 100 steps by 10; a range of 5 would give 0 and leave the wheel dead, hence the
    // minimum of 1.
    const int64_t step = std::max<int64_t>(1, Span(min_, max_) / 10);
    // Fine-grained wheels send less than WHEEL_DELTA (120) at a time: -40 divides to 0 and counts
    // as one notch down, while 240 counts as two up.
    const int notches = delta / WHEEL_DELTA != 0 ? delta / WHEEL_DELTA : (delta < 0 ? -1 : 1);
    SetValueByUser(ToInt(value_ + notches * step));
    return true;
}

bool SSliderBar::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    // A page is a fifth of the range, at least 1: 20 for 0..100.
    const int64_t page = std::max<int64_t>(1, Span(min_, max_) / 5);
    switch (vk) {
    case VK_LEFT:
    // Widened before the subtraction, since a value at INT_MIN would overflow as an int.
    case VK_DOWN: SetValueByUser(ToInt(int64_t(value_) - 1)); return true;
    case VK_RIGHT:
    case VK_UP: SetValueByUser(ToInt(int64_t(value_) + 1)); return true;
    case VK_PRIOR: SetValueByUser(ToInt(value_ + page)); return true;
    case VK_NEXT: SetValueByUser(ToInt(value_ - page)); return true;
    case VK_HOME: SetValueByUser(min_); return true;
    case VK_END: SetValueByUser(max_); return true;
    default: return SProgress::OnKeyDown(vk, repeat, flags);
    }
}

std::string SSliderBar::GetAccessibleName() const
{
    std::string name = SWindow::GetAccessibleName();
    return name.empty() ? "Slider" : name;
}

bool SSliderBar::SetAccessibleValue(int value)
{
    if (IsDisabled(true))
        return false;
    SetValueByUser(value);
    return true;
}

} // namespace SOUI
