/*
 * Draws a bar whose filled part shows where a value lies between two limits. Attributes and
 * setters change the limits and the value, SetValue does the clamping and asks for a repaint, and
 * OnPaint works out the filled length anew from the three numbers. The skins are looked up by name
 * in the application's skin table and held as plain pointers that the bar does not delete.
 */
#include "platform/ui/SProgress.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/TextParse.h"
#include "platform/ui/UiLog.h"

#include <algorithm>
#include <string>

namespace SOUI {

bool SProgress::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    int n = 0;
    if (EqualsNoCase(name, "min") || EqualsNoCase(name, "max") || EqualsNoCase(name, "value")) {
        if (!text::ParseInt(value, n))
            return false;
        if (EqualsNoCase(name, "min"))
            min_ = n;
        else if (EqualsNoCase(name, "max"))
            max_ = n;
        else
            value_ = n;
        // During loading the number is stored as it comes, because the attributes arrive one at a
        // time: a value of 500 read before a max of 1000 would be cut to the default 100.
        if (!loading)
            SetValue(value_);
        return true;
    }
    if (EqualsNoCase(name, "vertical")) {
        vertical_ = text::ParseBool(value);
        return true;
    }
    if (EqualsNoCase(name, "showPercent")) {
        showPercent_ = text::ParseBool(value);
        return true;
    }
    if (EqualsNoCase(name, "bkgndSkin") || EqualsNoCase(name, "posSkin")) {
        SApplication* app = SApplication::Instance();
        SSkinObjBase* skin = app ? app->UiDef().GetSkin(value) : nullptr;
        if (!skin) {
            SOUI_LOG_ERROR("skin not in the skin table: " + std::string(value));
            // On an unknown name the skin set earlier stays in place.
            return false;
        }
        (EqualsNoCase(name, "bkgndSkin") ? bkgndSkin_ : posSkin_) = skin;
        return true;
    }
    return SWindow::SetAttribute(name, value, loading);
}

CSize SProgress::GetDesiredSize(int wid, int hei)
{
    CSize s = bkgndSkin_ ? bkgndSkin_->GetSkinSize() : CSize();
    CSize base = SWindow::GetDesiredSize(wid, hei);
    return {std::max(s.cx, base.cx), std::max(s.cy, base.cy)};
}

bool SProgress::SetValue(int value)
{
    // std::clamp needs its lower bound first, so the limits are sorted: a range from 10 to 0
    // clamps into 0 to 10.
    value_ = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    Invalidate();
    return true;
}

void SProgress::SetRange(int min, int max)
{
    min_ = min;
    max_ = max;
    SetValue(value_);
}

void SProgress::GetRange(int* min, int* max) const
{
    if (min)
        *min = min_;
    if (max)
        *max = max_;
}

void SProgress::OnPaint(IRenderTarget& rt)
{
    CRect rc = GetClientRect();
    if (GetBkgndColor().IsValid())
        rt.FillRect(rc, GetBkgndColor());
    if (bkgndSkin_)
        bkgndSkin_->DrawByIndex(rt, rc, 0);
    // These tests keep the divisor above zero and the filled length positive.
    if (posSkin_ && value_ > min_ && max_ > min_) {
        long long extent = vertical_ ? rc.Height() : rc.Width();
        // A value of 50 in 0 to 200 on a bar 300 wide fills 50 * 300 / 200 = 75. The product is
        // formed in 64 bits, since a large range times the length can exceed an int.
        int fill = int((long long)(value_ - min_) * extent / (max_ - min_));
        CRect pos = rc;
        if (vertical_)
            pos.top = rc.bottom - fill;
        else
            pos.right = rc.left + fill;
        posSkin_->DrawByIndex(rt, pos, 0);
    }
    if (showPercent_ && max_ > min_) {
        // The division drops the fraction, so 2 of 3 reads 66%.
        int percent = int((long long)(value_ - min_) * 100 / (max_ - min_));
        DrawText(rt, std::to_string(percent) + "%", rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

} // namespace SOUI
