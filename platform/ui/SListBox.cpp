#include "platform/ui/SListBox.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/SLayout.h"
#include "platform/ui/SMarkupReader.h"
#include "platform/ui/TextParse.h"

#include <algorithm>
#include <cstring>

namespace SOUI {

namespace {

// The skin attributes: a name of the skin table; the list repaints at once,
// also while loading.
template <void (SListBox::*Set)(SSkinObjBase*)>
bool SetListSkin(SListBox& list, std::string_view value, bool)
{
    (list.*Set)(controls::FindSkin(value));
    list.Invalidate();
    return true;
}

} // namespace

SListBox::SListBox()
{
    SetFocusable(true);
    SetTextMode(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

bool SListBox::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<SListBox> kAttributes[] = {
        {"itemHeight", controls::SetInt<&SListBox::SetItemHeight>},
        {"curSel",
         [](SListBox& l, std::string_view v, bool) {
             // Taken as it is: the items may follow in the markup.
             return text::ParseInt(v, l.curSel_);
         }},
        {"hotTrack", controls::SetFlag<&SListBox::SetHotTrack>},
        {"scrollSpeed", controls::SetInt<&SListBox::SetScrollSpeed>},
        {"itemSkin", SetListSkin<&SListBox::SetItemSkin>},
        {"iconSkin", SetListSkin<&SListBox::SetIconSkin>},
        {"sbSkin", SetListSkin<&SListBox::SetScrollBarSkin>},
        {"colorItemBkgnd", controls::SetColor<&SListBox::SetItemBkgndColor>},
        {"colorItemSelBkgnd", controls::SetColor<&SListBox::SetItemSelBkgndColor>},
        {"colorSelText", controls::SetColor<&SListBox::SetSelTextColor>},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SWindow::SetAttribute(name, value, loading);
}

bool SListBox::CreateChildFromXml(const pugi::xml_node& element)
{
    if (std::strcmp(element.name(), "items") != 0)
        return SWindow::CreateChildFromXml(element);
    SMarkupReader::ReadItems(element, [this](std::string_view text, int icon, LPARAM data) {
        AddString(controls::ResolveText(text), icon, data);
    });
    return true;
}

// Asks for the full height of all items, ignoring hei: 3 items of 20 need 60 plus margin and
// padding. The constants match DrawItem, which leaves 4 before the icon and 4 before the text; the
// remaining 4 is room on the right. A positive wid caps the width.
CSize SListBox::GetDesiredSize(int wid, int hei)
{
    (void)hei;
    const CRect& margin = GetMargin();
    const CRect& pad = GetPadding();
    int width = 0;
    for (const Item& item : items_)
        width = std::max(width, MeasureTextExtent(item.text, GetFont(), -1).cx);
    if (iconSkin_)
        width += iconSkin_->GetSkinSize().cx + 4;
    CSize size(width + 8, GetCount() * itemHeight_);
    size.cx += margin.left + margin.right + pad.left + pad.right;
    size.cy += margin.top + margin.bottom + pad.top + pad.bottom;
    if (wid > 0)
        size.cx = std::min(size.cx, wid);
    return size;
}

int SListBox::AddString(std::string_view text, int icon, LPARAM data, int index)
{
    if (index < 0 || index > GetCount())
        index = GetCount();
    items_.insert(items_.begin() + index, Item{std::string(text), icon, data});
    // Keeps the selection on the same item when one is inserted at or before it: with item 2
    // selected, inserting at 1 makes it 3.
    if (curSel_ >= index)
        ++curSel_;
    UpdateScrollBar();
    Invalidate();
    return index;
}

bool SListBox::DeleteString(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    items_.erase(items_.begin() + index);
    if (curSel_ == index)
        curSel_ = -1;
    else if (curSel_ > index)
        --curSel_;
    // The rows below have moved up, so the old hover index may name another item; the next mouse
    // move sets it again.
    hover_ = -1;
    UpdateScrollBar();
    Invalidate();
    return true;
}

void SListBox::DeleteAll()
{
    items_.clear();
    curSel_ = -1;
    hover_ = -1;
    UpdateScrollBar();
    Invalidate();
}

// The pointer goes into items_, so adding or deleting items can invalidate it. Out-of-range
// indexes, -1 included, give null.
const SListBox::Item* SListBox::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? &items_[index] : nullptr;
}

std::string SListBox::GetText(int index) const
{
    const Item* item = GetItem(index);
    return item ? item->text : std::string();
}

LPARAM SListBox::GetItemData(int index) const
{
    const Item* item = GetItem(index);
    return item ? item->data : 0;
}

bool SListBox::SetItemData(int index, LPARAM data)
{
    if (index < 0 || index >= GetCount())
        return false;
    items_[index].data = data;
    return true;
}

bool SListBox::SetCurSel(int index)
{
    if (index < -1 || index >= GetCount())
        return false;
    curSel_ = index;
    if (index >= 0)
        EnsureVisible(index);
    Invalidate();
    return true;
}

void SListBox::SetItemHeight(int height)
{
    // The height must stay at least 1, because hit testing, painting and paging divide by it.
    itemHeight_ = std::max(1, height);
    UpdateScrollBar();
    Invalidate();
}

CRect SListBox::ItemsRect() const
{
    CRect rc = GetContentRect();
    if (scroll_.IsScrollable())
        rc.right = scroll_.GetRect().left;
    return rc;
}

CRect SListBox::GetItemRect(int index) const
{
    const CRect area = ItemsRect();
    // With height 20 and scroll offset 30, item 2 starts at 40 - 30 = 10 below the area's top.
    const int top = area.top + index * itemHeight_ - scroll_.GetPos();
    return CRect(area.left, top, area.right, top + itemHeight_);
}

int SListBox::HitTest(CPoint pt) const
{
    const CRect area = ItemsRect();
    if (!area.PtInRect(pt))
        return -1;
    // The reverse of GetItemRect: a point 15 below the top with offset 30 and height 20 gives 45 /
    // 20, item 2. Space below the last item gives -1.
    const int index = (pt.y - area.top + scroll_.GetPos()) / itemHeight_;
    return index < GetCount() ? index : -1;
}

void SListBox::EnsureVisible(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    // Scrolls no further than needed: an item above the view goes to the top, one below it to the
    // bottom. With height 20, page 100 and offset 0, item 7 ends at 160, so the offset becomes 60.
    const int page = ItemsRect().Height();
    const int top = index * itemHeight_;
    if (top < scroll_.GetPos())
        scroll_.SetPos(top);
    else if (top + itemHeight_ > scroll_.GetPos() + page)
        scroll_.SetPos(top + itemHeight_ - page);
    Invalidate();
}

// Places the bar along the right side of the content and sets its range in pixels, with the
// content height as the page. The full content rectangle is used rather than ItemsRect, which
// itself depends on the bar.
void SListBox::UpdateScrollBar()
{
    const CRect content = GetContentRect();
    const int thickness = scroll_.IdealThickness();
    scroll_.SetVertical(true);
    scroll_.SetRect(CRect(content.right - thickness, content.top, content.right, content.bottom));
    scroll_.SetLineSize(itemHeight_);
    scroll_.SetRange(GetCount() * itemHeight_, content.Height());
}

void SListBox::OnSize(CSize size)
{
    SWindow::OnSize(size);
    UpdateScrollBar();
}

void SListBox::DrawItem(IRenderTarget& rt, const CRect& rc, int index)
{
    const Item& item = items_[index];
    const bool selected = index == curSel_;
    const bool hot = hotTrack_ && index == hover_;
    if (itemSkin_) {
        // Four states: the selected item shows image 2, a hot one image 1.
        const DWORD state = selected ? WndState_Check : hot ? WndState_Hover : WndState_Normal;
        itemSkin_->DrawByIndex(rt, rc, SkinIndexFromState(state), GetAlpha());
    } else if (selected) {
        rt.FillRect(rc, colorItemSelBkgnd_);
    } else if (colorItemBkgnd_.IsValid()) {
        rt.FillRect(rc, colorItemBkgnd_);
    }
    CRect textRc = rc;
    textRc.left += 4;
    if (iconSkin_) {
        const CSize icon = iconSkin_->GetSkinSize();
        const CRect iconRc(CPoint(textRc.left, rc.top + (rc.Height() - icon.cy) / 2), icon);
        iconSkin_->DrawByIndex(rt, iconRc, item.icon, GetAlpha());
        textRc.left = iconRc.right + 4;
    }
    const SColor color = selected && colorSelText_.IsValid() ? colorSelText_ : GetTextColor();
    rt.DrawText(item.text, textRc, GetFont(), color, GetTextMode());
}

void SListBox::OnPaint(IRenderTarget& rt)
{
    DrawBackground(rt);
    const CRect area = ItemsRect();
    rt.PushClip(area);
    // Starts at the row under the scroll offset, which may be partly cut: offset 30 with height 20
    // starts at row 1, drawn 10 above the area, where the clip hides it.
    const int first = scroll_.GetPos() / itemHeight_;
    for (int i = first; i < GetCount(); ++i) {
        const CRect rc = GetItemRect(i);
        if (rc.top >= area.bottom)
            break;
        DrawItem(rt, rc, i);
    }
    rt.PopClip();
    if (scroll_.IsScrollable())
        scroll_.Draw(rt, GetAlpha(), IsDisabled(true));
}

void SListBox::SelectByUser(int index)
{
    if (index < 0 || index >= GetCount() || index == curSel_)
        return;
    const int old = curSel_;
    (void)SetCurSel(index); // in range, checked above
    EventLBSelChanged evt(this, old, index);
    FireEvent(evt);
}

void SListBox::OnLButtonDown(UINT flags, CPoint pt)
{
    if (scroll_.IsScrollable() && scroll_.GetRect().PtInRect(pt)) {
        // The bar takes the press; the base still sets focus and capture.
        barPressed_ = true;
        SWindow::OnLButtonDown(flags, pt);
        if (scroll_.OnLButtonDown(pt))
            Invalidate();
        return;
    }
    SWindow::OnLButtonDown(flags, pt);
    SelectByUser(HitTest(pt));
}

void SListBox::OnLButtonUp(UINT flags, CPoint pt)
{
    // Ends a press that began on the bar, wherever the mouse is now. The base handler is skipped,
    // so capture and the pushed state must be undone here.
    if (barPressed_) {
        barPressed_ = false;
        scroll_.OnLButtonUp();
        ReleaseCapture();
        ModifyState(0, WndState_PushDown);
        Invalidate();
        return;
    }
    SWindow::OnLButtonUp(flags, pt);
}

void SListBox::OnMouseMove(UINT flags, CPoint pt)
{
    if (barPressed_) {
        if (scroll_.OnMouseMove(pt))
            Invalidate();
        return;
    }
    if (scroll_.IsScrollable())
        scroll_.OnMouseMove(pt);
    // The hover item is tracked even without hot tracking, since GetHoverItem reports it; only the
    // repaint depends on hotTrack_.
    const int hit = HitTest(pt);
    if (hit != hover_) {
        hover_ = hit;
        if (hotTrack_)
            Invalidate();
    }
    SWindow::OnMouseMove(flags, pt);
}

void SListBox::OnMouseLeave()
{
    scroll_.OnMouseLeave();
    if (hover_ != -1) {
        hover_ = -1;
        Invalidate();
    }
    SWindow::OnMouseLeave();
}

bool SListBox::OnMouseWheel(UINT flags, short delta, CPoint pt)
{
    (void)flags;
    (void)pt;
    const int speed = scrollSpeed_ > 0 ? scrollSpeed_ : itemHeight_;
    // A partial turn still counts as one notch in its direction: 240 gives 2, 60 gives 1 and -60
    // gives -1. Positive values scroll towards the top.
    const int notches = delta / WHEEL_DELTA != 0 ? delta / WHEEL_DELTA : (delta < 0 ? -1 : 1);
    if (!scroll_.SetPos(scroll_.GetPos() - notches * speed))
        return false;
    Invalidate();
    return true;
}

bool SListBox::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    if (GetCount() == 0)
        return SWindow::OnKeyDown(vk, repeat, flags);
    const int perPage = std::max(1, ItemsRect().Height() / itemHeight_);
    int target = curSel_;
    switch (vk) {
    case VK_UP: target = std::max(0, curSel_ - 1); break;
    case VK_DOWN: target = std::min(GetCount() - 1, curSel_ + 1); break;
    case VK_PRIOR: target = std::max(0, curSel_ - perPage); break;
    case VK_NEXT: target = std::min(GetCount() - 1, std::max(0, curSel_) + perPage); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = GetCount() - 1; break;
    default: return SWindow::OnKeyDown(vk, repeat, flags);
    }
    SelectByUser(target);
    EnsureVisible(target);
    return true;
}

} // namespace SOUI
