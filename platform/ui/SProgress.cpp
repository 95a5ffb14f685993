#include "platform/ui/SProgress.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/TextParse.h"

#include <algorithm>
#include <string>

namespace SOUI {

namespace {

// "min", "max" and "value": stored as they come (a range may be given in
// any order while loading); outside loading the value is clamped into the
// range again at once.
template <int SProgress::*Field>
bool SetBound(SProgress& bar, std::string_view value, bool loading)
{
    int n = 0;
    if (!text::ParseInt(value, n))
        return false;
    bar.*Field = n;
    if (!loading)
        bar.SetValue(bar.GetValue());
    return true;
}

// "bkgndSkin" and "posSkin": a name of the skin table; an unknown one is
// logged and refused.
template <void (SProgress::*Set)(SSkinObjBase*)>
bool SetBarSkin(SProgress& bar, std::string_view value, bool)
{
    SSkinObjBase* skin = controls::FindSkinLogged(value, "skin");
    if (skin)
        (bar.*Set)(skin);
    return skin != nullptr;
}

} // namespace

bool SProgress::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<SProgress> kAttributes[] = {
        {"min", SetBound<&SProgress::min_>},
        {"max", SetBound<&SProgress::max_>},
        {"value", SetBound<&SProgress::value_>},
        {"vertical", controls::SetBool<&SProgress::SetVertical>},
        {"showPercent", controls::SetBool<&SProgress::SetShowPercent>},
        {"bkgndSkin", SetBarSkin<&SProgress::SetBkgndSkin>},
        {"posSkin", SetBarSkin<&SProgress::SetPosSkin>},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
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
    if (posSkin_ && value_ > min_ && max_ > min_) {
        long long extent = vertical_ ? rc.Height() : rc.Width();
        int fill = int(((long long)value_ - min_) * extent / ((long long)max_ - min_));
        CRect pos = rc;
        if (vertical_)
            pos.top = rc.bottom - fill;
        else
            pos.right = rc.left + fill;
        posSkin_->DrawByIndex(rt, pos, 0);
    }
    if (showPercent_ && max_ > min_) {
        int percent = int(((long long)value_ - min_) * 100 / ((long long)max_ - min_));
        DrawText(rt, std::to_string(percent) + "%", rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

std::string SProgress::GetAccessibleName() const
{
    std::string name = SWindow::GetAccessibleName();
    return name.empty() ? "Progress" : name;
}

bool SProgress::GetAccessibleValue(AccessibleValue& value) const
{
    GetRange(&value.min, &value.max);
    value.current = GetValue();
    return true;
}

} // namespace SOUI
