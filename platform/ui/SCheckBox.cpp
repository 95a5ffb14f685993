/*
 * Draws a check image with text to its right and toggles it by mouse or Space. The skin's size
 * drives the layout: GetCheckRect places the image, GetTextRect starts the text after it, and
 * GetDesiredSize adds up the same parts. Both input paths end in SetCheck, and the drawing follows
 * the window's state word.
 */
#include "platform/ui/SCheckBox.h"

#include "platform/ui/ControlSupport.h"

#include <algorithm>

namespace SOUI {

namespace {
constexpr int kTextGap = 4;
}

SCheckBox::SCheckBox()
{
    SetFocusable(true);
    SetTextMode(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

bool SCheckBox::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<SCheckBox> kAttributes[] = {
        {"focusSkin",
         [](SCheckBox& c, std::string_view v, bool) {
             // A failed lookup keeps the focus skin set before and reports the attribute as not
             // set.
             SSkinObjBase* skin = controls::FindSkinLogged(v, "focus skin");
             if (skin)
                 c.SetFocusSkin(skin);
             return skin != nullptr;
         }},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SWindow::SetAttribute(name, value, loading);
}

CRect SCheckBox::GetCheckRect() const
{
    CRect rc = GetClientRect();
    CSize s = GetSkin() ? GetSkin()->GetSkinSize() : CSize();
    // Centres the image vertically: a 16 high skin in a 20 high client area starts 2 below its
    // top.
    int top = rc.top + (rc.Height() - s.cy) / 2;
    return {rc.left, top, rc.left + s.cx, top + s.cy};
}

CRect SCheckBox::GetTextRect() const
{
    CRect rc = GetContentRect();
    CRect check = GetCheckRect();
    if (check.Width() > 0)
        rc.left = std::max(rc.left, check.right + kTextGap);
    return rc;
}

CSize SCheckBox::GetDesiredSize(int wid, int hei)
{
    (void)wid;
    (void)hei;
    CSize check = GetSkin() ? GetSkin()->GetSkinSize() : CSize();
    CSize text = GetWindowText().empty() ? CSize() : MeasureTextExtent(GetWindowText(), GetFont(), -1);
    // The gap counts only when both parts exist: a 16 wide image and 40 wide text ask for 60, text
    // alone for 40.
    int gap = text.cx > 0 && check.cx > 0 ? kTextGap : 0;
    return {check.cx + gap + text.cx, std::max(check.cy, text.cy)};
}

void SCheckBox::OnPaint(IRenderTarget& rt)
{
    if (GetBkgndColor().IsValid())
        rt.FillRect(GetWindowRect(), GetBkgndColor());
    if (SSkinObjBase* skin = GetSkin())
        skin->DrawByIndex(rt, GetCheckRect(), skin->StateIndex(GetState()));
    if (!GetWindowText().empty())
        DrawText(rt, GetWindowText(), GetTextRect(), GetTextMode());
}

void SCheckBox::DrawFocus(IRenderTarget& rt)
{
    if (focusSkin_)
        focusSkin_->DrawByIndex(rt, GetCheckRect(), 0);
}

void SCheckBox::OnLButtonUp(UINT flags, CPoint pt)
{
    // The pressed bit is read and the check toggled before the base class handles the release, so
    // whatever that sets off already finds the new check state.
    bool click = (GetState() & WndState_PushDown) && GetWindowRect().PtInRect(pt);
    if (click)
        SetCheck(!IsChecked());
    SWindow::OnLButtonUp(flags, pt);
}

bool SCheckBox::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    if (vk == VK_SPACE) {
        SetCheck(!IsChecked());
        return true;
    }
    return SWindow::OnKeyDown(vk, repeat, flags);
}

} // namespace SOUI
