/*
 * Keeps one button of a group checked by acting on the state change instead of on the click. A
 * click, Space and the "checked" attribute all end in ModifyState, and OnStateChanged then clears
 * the checked siblings. No member list is stored: the group is found each time by walking the
 * parent's children for the same class and group name. Geometry is not stored either; GetIconRect
 * places the image in the content rectangle and GetTextRect starts from the image's right edge.
 */
#include "platform/ui/SRadioBox.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/SLayout.h"
#include "platform/ui/TextParse.h"

namespace SOUI {

namespace {

// Used both when measuring and when placing the text, so the desired width and the drawn position
// agree.
constexpr int kTextGap = 4;

// "iconAlign" and "iconValign": a gravity name; the radio repaints at once.
bool SetIconGravity(SRadioBox& r, std::string_view value, void (SRadioBox::*set)(int))
{
    // A value that parses to GRAVITY_UNSET leaves the old gravity in place and makes the attribute
    // fail.
    const int g = ParseGravity(value);
    if (g == GRAVITY_UNSET)
        return false;
    (r.*set)(g);
    r.Invalidate();
    return true;
}

} // namespace

SRadioBox::SRadioBox() { SetFocusable(true); }

bool SRadioBox::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<SRadioBox> kAttributes[] = {
        {"focusSkin",
         [](SRadioBox& r, std::string_view v, bool) { return r.SetFocusSkin(controls::FindSkin(v)), true; }},
        {"checked",
         [](SRadioBox& r, std::string_view v, bool loading) {
             // Checking clears the rest of the group through OnStateChanged. Unchecking touches
             // this button alone, so a group can be left with no checked member.
             if (text::ParseFlag(v))
                 r.Check();
             else
                 r.ModifyState(0, WndState_Check, !loading);
             return true;
         }},
        {"group", [](SRadioBox& r, std::string_view v, bool) { return r.SetGroup(v), true; }},
        {"iconAlign",
         [](SRadioBox& r, std::string_view v, bool) { return SetIconGravity(r, v, &SRadioBox::SetIconAlign); }},
        {"iconValign",
         [](SRadioBox& r, std::string_view v, bool) { return SetIconGravity(r, v, &SRadioBox::SetIconVAlign); }},
    };
    // An attribute taken by the table returns its result here, even false; only names the table
    // does not take go on to the base class.
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SWindow::SetAttribute(name, value, loading);
}

CSize SRadioBox::GetDesiredSize(int wid, int hei)
{
    const CSize icon = GetSkin() ? GetSkin()->GetSkinSize() : CSize();
    CSize size = icon;
    // The gap counts only when there is text. A 16 x 16 image with text of 40 x 14 gives 16 + 4 +
    // 40 = 60 wide and 16 high, before padding and margin.
    if (!GetWindowText().empty()) {
        const CSize text = MeasureTextExtent(GetWindowText(), GetFont(), -1);
        size.cx += kTextGap + text.cx;
        size.cy = std::max(size.cy, text.cy);
    }
    const CRect& pad = GetPadding();
    const CRect& margin = GetMargin();
    size.cx += pad.left + pad.right + margin.left + margin.right;
    size.cy += pad.top + pad.bottom + margin.top + margin.bottom;
    (void)wid;
    (void)hei;
    return size;
}

CRect SRadioBox::GetIconRect() const
{
    const CRect rc = GetContentRect();
    // Without a skin the image area is a square as high as the content.
    const CSize icon = GetSkin() ? GetSkin()->GetSkinSize() : CSize(rc.Height(), rc.Height());
    int x = rc.left;
    if (iconAlign_ == GRAVITY_CENTER)
        x = rc.left + (rc.Width() - icon.cx) / 2;
    else if (iconAlign_ == GRAVITY_FAR)
        x = rc.right - icon.cx;
    // Middle is the fallback for any gravity other than near and far: a 16 high image in 30 high
    // content starts 7 below the top.
    int y = rc.top + (rc.Height() - icon.cy) / 2;
    if (iconValign_ == GRAVITY_NEAR)
        y = rc.top;
    else if (iconValign_ == GRAVITY_FAR)
        y = rc.bottom - icon.cy;
    return CRect(CPoint(x, y), icon);
}

CRect SRadioBox::GetTextRect() const
{
    CRect rc = GetContentRect();
    rc.left = GetIconRect().right + kTextGap;
    return rc;
}

void SRadioBox::OnPaint(IRenderTarget& rt)
{
    DrawBackground(rt);
    // Focus comes before the image because the focus skin fills the same rectangle and would
    // otherwise cover it.
    if (IsFocused())
        DrawFocus(rt);
    if (GetSkin())
        GetSkin()->DrawByIndex(rt, GetIconRect(), GetSkin()->StateIndex(GetState()), GetAlpha());
    if (!GetWindowText().empty())
        DrawText(rt, GetWindowText(), GetTextRect(), GetTextMode());
}

void SRadioBox::DrawFocus(IRenderTarget& rt)
{
    if (focusSkin_)
        focusSkin_->DrawByIndex(rt, GetIconRect(), 0, GetAlpha());
    else
        SWindow::DrawFocus(rt);
}

SRadioBox* SRadioBox::GetCheckedInGroup() const
{
    SWindow* parent = GetParent();
    // A button without a parent is a group of its own.
    if (!parent)
        return IsChecked() ? const_cast<SRadioBox*>(this) : nullptr;
    for (std::size_t i = 0; i < parent->GetChildrenCount(); ++i) {
        SWindow* sibling = parent->GetChild(i);
        // The class test must come before the cast, since group_ exists only in radio boxes; &&
        // keeps that order.
        if (sibling->IsClass(GetClassNameStatic()) && static_cast<SRadioBox*>(sibling)->group_ == group_
            && sibling->IsChecked())
            return static_cast<SRadioBox*>(sibling);
    }
    return nullptr;
}

void SRadioBox::Check() { ModifyState(WndState_Check, 0); }

void SRadioBox::OnStateChanged(DWORD oldState, DWORD newState)
{
    // The group is kept consistent here, so SetCheck and the "checked"
    // attribute uncheck the other members too.
    if ((newState & WndState_Check) && !(oldState & WndState_Check)) {
        // Runs only when the check bit goes from off to on. Clearing a sibling changes its state
        // in turn, but with the bit going off, so the calls do not go round in circles.
        if (SWindow* parent = GetParent()) {
            for (std::size_t i = 0; i < parent->GetChildrenCount(); ++i) {
                SWindow* sibling = parent->GetChild(i);
                if (sibling != this && sibling->IsClass(GetClassNameStatic())
                    && static_cast<SRadioBox*>(sibling)->group_ == group_ && sibling->IsChecked())
                    sibling->ModifyState(0, WndState_Check);
            }
        }
    }
    // Called last, so the other members are already unchecked when the base class handles this
    // button's change.
    SWindow::OnStateChanged(oldState, newState);
}

void SRadioBox::OnLButtonUp(UINT flags, CPoint pt)
{
    // A release checks the button only if the press began here and the pointer is still inside, so
    // dragging off cancels it. The pushed state is read before the base handler gets the release
    // and can change it.
    if ((GetState() & WndState_PushDown) && GetWindowRect().PtInRect(pt) && !IsChecked())
        Check();
    SWindow::OnLButtonUp(flags, pt);
}

bool SRadioBox::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    if (vk == VK_SPACE) {
        // Space is consumed even when the button is already checked.
        if (!IsChecked())
            Check();
        return true;
    }
    return SWindow::OnKeyDown(vk, repeat, flags);
}

} // namespace SOUI
