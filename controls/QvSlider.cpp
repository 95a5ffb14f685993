/*
 * Turns mouse, wheel and key input into slider values and paints them. A press records a point and
 * a start value, and later moves are measured from that pair rather than from the previous move,
 * so rounding does not build up. Events carry the value as stored after SetValue, not the one
 * asked for. The value tip is shared, and the slider holds one reference to it from the first show
 * until it is destroyed.
 */
#include "controls/QvSlider.h"

#include "controls/SSimpleToolTip.h"

#include "platform/ui/SHostWnd.h"

#include <algorithm>
#include <climits>
#include <string>

namespace SOUI {

namespace {

// Values a step or a page away are computed in 64 bits and brought back into
// int: the range may span all of it.
int Clamped(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

} // namespace

QvSlider::~QvSlider() { ReleaseValueTip(); }

int QvSlider::RailLength() const
{
    CRect rail = GetPartRect(SC_RAIL);
    return vertical_ ? rail.Height() : rail.Width();
}

void QvSlider::SetAndNotify(int value)
{
    SetValue(value);
    EventSliderPos evt(this, GetValue());
    FireEvent(evt);
}

void QvSlider::OnPaint(IRenderTarget& rt)
{
    int state = 0;
    if (IsDisabled(true))
        state = 3;
    else if (dragging_)
        state = 2;
    else if (hoverPart_ == SC_THUMB)
        state = 1;
    auto draw = [&](SSkinObjBase* skin, int part) {
        // The two alphas multiply: 128 for the skin and 128 for the window give 64.
        if (skin)
            skin->DrawByIndex(rt, GetPartRect(part), state, std::uint8_t(skin->GetAlpha() * GetAlpha() / 255));
    };
    draw(bkgndSkin_, SC_RAILBACK);
    if (value_ != min_)
        draw(posSkin_, SC_SELECT);
    draw(thumbSkin_, SC_THUMB);
}

void QvSlider::OnLButtonDown(UINT flags, CPoint pt)
{
    SWindow::OnLButtonDown(flags, pt);
    if (HitTest(pt) == SC_THUMB) {
        dragging_ = true;
        dragOrigin_ = pt;
        dragStartValue_ = value_;
        Invalidate();
        return;
    }
    const int length = RailLength();
    int v = value_;
    if (length > 0 && max_ > min_) {
        const CRect rail = GetPartRect(SC_RAIL);
        const int d = vertical_ ? rail.bottom - pt.y : pt.x - rail.left;
        // The range counts max - min + 1 values, giving each an equal strip: for 0 to 100 on 202
        // pixels, d = 101 gives 50. At d = 202 the result is 101, which SetValue clamps.
        v = Clamped(min_ + (static_cast<long long>(max_) - min_ + 1) * d / length);
    }
    SetValue(v);
    Invalidate();
    dragging_ = true;
    dragOrigin_ = pt;
    // Read back after SetValue, so the drag starts from the clamped value.
    dragStartValue_ = value_;
    EventSliderPos evt(this, value_);
    FireEvent(evt);
}

void QvSlider::OnMouseMove(UINT, CPoint pt)
{
    if (dragging_) {
        const int length = RailLength();
        if (length <= 0 || max_ <= min_)
            return;
        const int delta = vertical_ ? dragOrigin_.y - pt.y : pt.x - dragOrigin_.x;
        // Same scale as a press: from 50, moving 20 pixels on a 202-pixel rail with range 0 to 100
        // adds 10.
        long long v = (static_cast<long long>(max_) - min_ + 1) * delta / length + dragStartValue_;
        v = v < min_ ? min_ : (v > max_ ? max_ : v);
        if (v == value_)
            return;
        SetValue(static_cast<int>(v));
        Invalidate();
        EventSliderPos evt(this, value_);
        FireEvent(evt);
        ShowValueTip();
        return;
    }
    const int hit = HitTest(pt);
    // Only entering or leaving the thumb matters; moves among the other parts repaint nothing.
    if (hit == hoverPart_ || (hit != SC_THUMB && hoverPart_ != SC_THUMB))
        return;
    if (hit == SC_THUMB)
        ShowValueTip();
    else
        HideValueTip();
    hoverPart_ = hit;
    InvalidateRect(GetPartRect(SC_THUMB));
}

void QvSlider::OnLButtonUp(UINT flags, CPoint pt)
{
    if (dragging_) {
        dragging_ = false;
        Invalidate();
        HideValueTip();
    }
    // With dragging_ already cleared, this takes the hover branch and updates the thumb's hover
    // state for the release point.
    OnMouseMove(flags, pt);
    SWindow::OnLButtonUp(flags, pt);
}

void QvSlider::OnMouseLeave()
{
    if (!dragging_ && hoverPart_ == SC_THUMB) {
        InvalidateRect(GetPartRect(SC_THUMB));
        Invalidate();
        hoverPart_ = -1;
    }
    HideValueTip();
}

bool QvSlider::OnMouseWheel(UINT, short delta, CPoint)
{
    if (IsFocusable())
        SetFocus();
    SetAndNotify(Clamped(delta < 0 ? value_ - 2LL : value_ + 2LL));
    return true;
}

bool QvSlider::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    // A range of 0 to 100 gives 20; a range shorter than 5 gives 0.
    const long long page = (static_cast<long long>(max_) - min_) / 5;
    switch (vk) {
    case VK_PRIOR: SetAndNotify(Clamped(value_ + page)); return true;
    case VK_NEXT: SetAndNotify(Clamped(value_ - page)); return true;
    case VK_END: SetAndNotify(min_); return true;
    case VK_HOME: SetAndNotify(max_); return true;
    case VK_LEFT:
    case VK_DOWN: SetAndNotify(Clamped(value_ - 1LL)); return true;
    case VK_UP:
    case VK_RIGHT: SetAndNotify(Clamped(value_ + 1LL)); return true;
    default: return SSliderBar::OnKeyDown(vk, repeat, flags);
    }
}

void QvSlider::OnDestroy()
{
    ReleaseValueTip();
    SSliderBar::OnDestroy();
}

void QvSlider::ShowValueTip()
{
    if (!showPercent_)
        return;
    if (!tip_) {
        tip_ = SSimpleToolTip::Get();
        tip_->AddRef();
    }
    const std::string text = std::to_string(value_);
    const CRect thumb = GetPartRect(SC_THUMB);
    // The text width is estimated at 6 pixels a character, so "75" counts as 12.
    const int w = static_cast<int>(text.size()) * 6;
    CPoint at;
    if (vertical_)
        at = {thumb.left - w - 15, thumb.top + thumb.Height() / 2 - 11};
    else
        at = {thumb.left + (thumb.Width() - w - 10) / 2, thumb.bottom + 10};
    SHostWnd* host = GetHostWnd();
    if (!host || !host->ClientToScreen(at))
        return;
    tip_->ShowTip(at, text);
}

void QvSlider::HideValueTip()
{
    if (tip_)
        tip_->HideTip();
}

void QvSlider::ReleaseValueTip()
{
    if (!tip_)
        return;
    // Hidden first, since the tip may live on after this reference is dropped. Clearing the
    // pointer lets the destructor call this again after OnDestroy.
    tip_->HideTip();
    tip_->Release();
    tip_ = nullptr;
}

} // namespace SOUI
