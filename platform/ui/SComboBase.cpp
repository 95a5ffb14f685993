/*
 * Runs the closed box and the life of its drop-down popup, leaving the items to the derived class.
 * DropDown creates the popup, has OnDropDownOpening fill it, then sizes, places and shows it.
 * Closing goes through CloseUp, which has OnDropDownClosed take the content back before the popup
 * window is destroyed and then hands a pick to OnPicked. A pick made inside the popup travels as a
 * posted message, so the popup is not torn down under the handler that reported it.
 */
#include "platform/ui/SComboBase.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/SLayout.h"
#include "platform/ui/SPopupWnd.h"
#include "platform/ui/TextParse.h"

#include <algorithm>

namespace SOUI {

// The popup under an open combo box.
class SComboDropDown final : public SPopupWnd {
public:
    // Posted to the popup when the user picked an item (wParam): the popup
    // closes once the click that picked has been handled.
    static constexpr UINT kMsgPicked = WM_USER + 0x200;

    explicit SComboDropDown(SComboBase& combo) : combo_(combo) {}

protected:
    bool OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (msg == kMsgPicked) {
            combo_.CloseUp(static_cast<int>(wParam));
            return true;
        }
        return SPopupWnd::OnWindowMessage(msg, wParam, lParam, result);
    }

    void OnDismiss() override { combo_.CloseUp(-1); }
    bool OnPopupKey(UINT vk) override
    {
        switch (vk) {
        case VK_ESCAPE:
        case VK_F4: combo_.CloseUp(-1); return true;
        // The selection is read before CloseUp runs, because OnDropDownClosed may put the earlier
        // selection back, as SComboBox does.
        case VK_RETURN: combo_.CloseUp(combo_.GetCurSel()); return true;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
            // Keys move the selection in the list the drop-down shows.
            if (GetRoot().GetChildrenCount() > 0)
                GetRoot().GetChild(0)->SSendMessage(WM_KEYDOWN, vk, 0);
            return true;
        default: return false;
        }
    }

private:
    SComboBase& combo_;
};

SComboBase::SComboBase()
{
    SetFocusable(true);
    SetTextMode(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

SComboBase::~SComboBase() = default;

bool SComboBase::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<SComboBase> kAttributes[] = {
        {"dropDown", [](SComboBase& c, std::string_view v, bool) { return c.SetDropList(v != "0"), true; }},
        {"dropHeight", controls::SetInt<&SComboBase::SetDropHeight>},
        {"curSel",
         [](SComboBase& c, std::string_view v, bool loading) {
             int n = 0;
             if (!text::ParseInt(v, n))
                 return false;
             // While loading, the index is only stored. Calling SetCurSel then would make
             // SComboBox build an empty list before its markup has been read; its CreateListBox
             // applies the stored value later.
             c.initialSel_ = n;
             if (!loading)
                 (void)c.SetCurSel(n);
             return true;
         }},
        {"btnSkin",
         [](SComboBase& c, std::string_view v, bool) {
             c.SetBtnSkin(controls::FindSkin(v));
             c.Invalidate();
             return true;
         }},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SWindow::SetAttribute(name, value, loading);
}

CSize SComboBase::GetDesiredSize(int wid, int hei)
{
    CSize size = SWindow::GetDesiredSize(wid, hei);
    int textWidth = 0;
    // Measures all items, not just the selected one, so the wanted width does not depend on the
    // selection. A widest text of 80 with a 16 wide button and no padding or margin asks for at
    // least 100.
    for (int i = 0; i < GetCount(); ++i)
        textWidth = std::max(textWidth, MeasureTextExtent(GetLBText(i), GetFont(), -1).cx);
    const CSize btn = btnSkin_ ? btnSkin_->GetSkinSize() : CSize(16, 16);
    const CRect& pad = GetPadding();
    const CRect& margin = GetMargin();
    size.cx = std::max(size.cx, textWidth + btn.cx + pad.left + pad.right + margin.left + margin.right + 4);
    size.cy = std::max(size.cy, btn.cy + margin.top + margin.bottom);
    return size;
}

CRect SComboBase::GetDropBtnRect() const
{
    const CRect client = GetClientRect();
    // Without a skin the button is a square as high as the client area.
    CSize btn = btnSkin_ ? btnSkin_->GetSkinSize() : CSize(client.Height(), client.Height());
    btn.cy = std::min(btn.cy, client.Height());
    const int top = client.top + (client.Height() - btn.cy) / 2;
    return CRect(client.right - btn.cx, top, client.right, top + btn.cy);
}

CRect SComboBase::GetTextRect() const
{
    CRect rc = GetContentRect();
    // Ends the text at the button's left edge so that long items do not run under it.
    rc.right = std::min(rc.right, GetDropBtnRect().left);
    return rc;
}

void SComboBase::SetBtnState(DWORD add, DWORD remove)
{
    // Removal is applied last, so a bit in both masks ends up cleared. The early return spares a
    // repaint when nothing changed, which matters because OnMouseMove calls this on each move.
    const DWORD state = (btnState_ | add) & ~remove;
    if (state == btnState_)
        return;
    btnState_ = state;
    InvalidateRect(GetDropBtnRect());
}

void SComboBase::OnPaint(IRenderTarget& rt)
{
    DrawBackground(rt);
    const int sel = GetCurSel();
    if (sel >= 0)
        DrawText(rt, GetLBText(sel), GetTextRect(), GetTextMode());
    if (btnSkin_)
        btnSkin_->DrawByState(rt, GetDropBtnRect(), btnState_, GetAlpha());
}

// The popup object outlives its window after CloseUp, so the pointer alone does not tell whether
// the drop-down is open.
bool SComboBase::IsDropdown() const { return dropDown_ && dropDown_->IsWindow(); }

HWND SComboBase::GetDropDownHwnd() const { return IsDropdown() ? dropDown_->GetHwnd() : 0; }

void SComboBase::DropDown()
{
    SHostWnd* host = GetHostWnd();
    if (IsDropdown() || !host || IsDisabled(true))
        return;
    // This also frees the popup object that the last CloseUp left behind.
    dropDown_ = std::make_unique<SComboDropDown>(*this);
    const CRect box = GetWindowRect();
    // The height of 1 is provisional: the real one is known only after OnDropDownOpening has put
    // the content in.
    if (!dropDown_->CreatePopup(host->GetHwnd(), CSize(box.Width(), 1), NewPopupChainId())) {
        dropDown_.reset();
        return;
    }
    const int wanted = OnDropDownOpening(dropDown_->GetRoot(), box.Width());
    // Content that wants 340 under a limit of 200 gets 200; an empty list that wants 0 still gets
    // a height of 1.
    const int height = std::max(1, std::min(wanted, dropHeight_));
    CPoint below(box.left, box.bottom);
    CPoint above(box.left, box.top);
    host->ClientToScreen(below);
    // The box's top edge is passed along as well, so that the popup can be put above the box when
    // there is no room below.
    host->ClientToScreen(above);
    dropDown_->MoveWindow(below.x, below.y, box.Width(), height);
    dropDown_->PlaceAt(below, below.x + box.Width(), above.y);
    dropDown_->UpdateLayout();
    dropDown_->ShowPopup();
    SetBtnState(WndState_PushDown, 0);
}

void SComboBase::CloseUp(int picked)
{
    if (!dropDown_)
        return;
    // The content must leave the popup's root before the window is destroyed, since the root owns
    // it while it is shown. A popup whose window is already gone skips this step.
    if (dropDown_->IsWindow()) {
        OnDropDownClosed(dropDown_->GetRoot());
        // The popup object stays until the next drop-down: this may run
        // inside one of its own handlers.
        dropDown_->DestroyWindow();
    }
    SetBtnState(0, WndState_PushDown);
    // Runs last, when the content is back in place. If SComboBox opened with item 2 and the user
    // picks 5, the list has returned to 2 by now, so OnPicked sees a change and raises the event;
    // picking 2 again raises none.
    if (picked >= 0)
        OnPicked(picked);
}

void SComboBase::PickFromDropDown(int index)
{
    if (IsDropdown())
        dropDown_->PostMessage(SComboDropDown::kMsgPicked, static_cast<WPARAM>(index));
}

void SComboBase::OnPicked(int index)
{
    // Neither the current item nor an index that SetCurSel refuses raises an event.
    if (index == GetCurSel() || !SetCurSel(index))
        return;
    Invalidate();
    EventCBSelChange evt(this, index);
    FireEvent(evt);
}

void SComboBase::OnLButtonDown(UINT flags, CPoint pt)
{
    SWindow::OnLButtonDown(flags, pt);
    if (IsDropdown())
        CloseUp(-1);
    else
        DropDown();
}

void SComboBase::OnMouseMove(UINT flags, CPoint pt)
{
    if (GetDropBtnRect().PtInRect(pt))
        SetBtnState(WndState_Hover, 0);
    else
        SetBtnState(0, WndState_Hover);
    SWindow::OnMouseMove(flags, pt);
}

void SComboBase::OnMouseLeave()
{
    SetBtnState(0, WndState_Hover);
    SWindow::OnMouseLeave();
}

void SComboBase::OnStateChanged(DWORD oldState, DWORD newState)
{
    if (newState & WndState_Disable)
        SetBtnState(WndState_Disable, 0);
    else
        SetBtnState(0, WndState_Disable);
    SWindow::OnStateChanged(oldState, newState);
}

bool SComboBase::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    SApplication* app = SApplication::Instance();
    // Without an application object Alt counts as not pressed.
    const bool alt = app && (app->CurrentKeyModifiers() & MOD_ALT);
    // Tested before the plain arrow keys, or Alt+Down would move the selection instead of opening
    // the drop-down.
    if (vk == VK_F4 || (alt && vk == VK_DOWN)) {
        DropDown();
        return true;
    }
    if (vk == VK_UP || vk == VK_DOWN) {
        const int sel = GetCurSel();
        // The step stops at both ends. With nothing selected (-1), Up and Down both lead to item
        // 0; in an empty box Down yields -1, which the check below drops.
        const int next = vk == VK_UP ? std::max(0, sel - 1) : std::min(GetCount() - 1, sel + 1);
        if (next >= 0)
            OnPicked(next);
        return true;
    }
    return SWindow::OnKeyDown(vk, repeat, flags);
}

void SComboBase::OnDestroy()
{
    // Closing comes first so that the derived class gets its content back before the popup object
    // is freed.
    CloseUp(-1);
    dropDown_.reset();
    SWindow::OnDestroy();
}

} // namespace SOUI
