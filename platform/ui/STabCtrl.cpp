#include "platform/ui/STabCtrl.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/SLayout.h"
#include "platform/ui/SMarkupReader.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace SOUI {

bool STabPage::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    if (EqualsNoCase(name, "title")) {
        SHostWnd* host = GetHostWnd();
        title_ =
            controls::TranslateText(host ? std::string_view(host->GetTranslationContext()) : std::string_view(), value);
        if (GetParent())
            GetParent()->Invalidate();
        return true;
    }
    return SWindow::SetAttribute(name, value, loading);
}

void STabPage::SetTitle(std::string_view title)
{
    title_ = title;
    if (GetParent())
        GetParent()->Invalidate();
}

STabCtrl::STabCtrl() { SetTextMode(DT_CENTER | DT_VCENTER | DT_SINGLELINE); }

bool STabCtrl::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    int values[2] = {0, 0};
    auto intAttr = [&](int& target) {
        if (ParseIntList(value, values, 1) != 1)
            return false;
        target = values[0];
        UpdatePages();
        Invalidate();
        return true;
    };
    if (EqualsNoCase(name, "tabAlign")) {
        if (EqualsNoCase(value, "top"))
            align_ = AlignTop;
        else if (EqualsNoCase(value, "left"))
            align_ = AlignLeft;
        else if (EqualsNoCase(value, "bottom"))
            align_ = AlignBottom;
        else if (EqualsNoCase(value, "right"))
            align_ = AlignRight;
        else
            return false;
        UpdatePages();
        return true;
    }
    if (EqualsNoCase(name, "tabWidth"))
        return intAttr(tabWidth_);
    if (EqualsNoCase(name, "tabHeight"))
        return intAttr(tabHeight_);
    if (EqualsNoCase(name, "tabInterSize"))
        return intAttr(tabInterSize_);
    if (EqualsNoCase(name, "tabPos")) {
        const int n = ParseIntList(value, values, 2);
        if (n < 1)
            return false;
        tabPos_ = values[0];
        tabPosAcross_ = n > 1 ? values[1] : 0;
        Invalidate();
        return true;
    }
    if (EqualsNoCase(name, "curSel")) {
        if (ParseIntList(value, values, 1) != 1)
            return false;
        if (loading)
            curSel_ = values[0];
        else
            SetCurSel(values[0]);
        return true;
    }
    if (EqualsNoCase(name, "dotted")) {
        dotted_ = value != "0" && !value.empty();
        return true;
    }
    if (EqualsNoCase(name, "tabSkin") || EqualsNoCase(name, "tabInterSkin")) {
        (EqualsNoCase(name, "tabSkin") ? tabSkin_ : tabInterSkin_) = controls::FindSkin(value);
        Invalidate();
        return true;
    }
    return SWindow::SetAttribute(name, value, loading);
}

int STabCtrl::GetItemCount() const
{
    int count = 0;
    for (std::size_t i = 0; i < GetChildrenCount(); ++i)
        if (GetChild(i)->IsClass(STabPage::GetClassNameStatic()))
            ++count;
    return count;
}

STabPage* STabCtrl::GetItem(int index) const
{
    int n = 0;
    for (std::size_t i = 0; i < GetChildrenCount(); ++i) {
        SWindow* child = GetChild(i);
        if (!child->IsClass(STabPage::GetClassNameStatic()))
            continue;
        if (n++ == index)
            return static_cast<STabPage*>(child);
    }
    return nullptr;
}

int STabCtrl::InsertItem(std::string_view xml, int index)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size()) || !EqualsNoCase(doc.first_child().name(), "page"))
        return -1;
    const int count = GetItemCount();
    if (index < 0 || index > count)
        index = count;
    auto page = std::make_unique<STabPage>();
    STabPage* raw = nullptr;
    if (index == 0 && GetChildrenCount() > 0) {
        // InsertChild places after a sibling or at the end: a first page is
        // put in front by taking the others out and back in behind it.
        std::vector<std::unique_ptr<SWindow>> rest;
        while (GetChildrenCount() > 0)
            rest.push_back(RemoveChild(GetChild(0)));
        raw = static_cast<STabPage*>(InsertChild(std::move(page)));
        for (auto& w : rest)
            InsertChild(std::move(w));
    } else {
        raw = static_cast<STabPage*>(InsertChild(std::move(page), index > 0 ? GetItem(index - 1) : nullptr));
    }
    SMarkupReader::InitWindow(*raw, doc.first_child());
    if (index <= curSel_ && count > 0)
        ++curSel_;
    UpdatePages();
    Invalidate();
    return index;
}

bool STabCtrl::RemoveItem(int index)
{
    STabPage* page = GetItem(index);
    if (!page)
        return false;
    DestroyChild(page);
    const int count = GetItemCount();
    if (index < curSel_ || curSel_ >= count)
        curSel_ = std::max(0, curSel_ - 1);
    UpdatePages();
    Invalidate();
    return true;
}

bool STabCtrl::SetCurSel(int index)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    if (index == curSel_)
        return true;
    const int old = curSel_;
    curSel_ = index;
    UpdatePages();
    Invalidate();
    EventTabSelChanged evt(this, old, index);
    FireEvent(evt);
    return true;
}

bool STabCtrl::SetCurSel(std::string_view pageName)
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItem(i)->GetName() == pageName)
            return SetCurSel(i);
    return false;
}

CRect STabCtrl::GetTitleRect(int index) const
{
    const CRect client = GetClientRect();
    const int offset = tabPos_ + index * (IsHorizontal() ? tabWidth_ + tabInterSize_ : tabHeight_ + tabInterSize_);
    switch (align_) {
    case AlignLeft:
        return CRect(client.left + tabPosAcross_, client.top + offset, client.left + tabPosAcross_ + tabWidth_,
                     client.top + offset + tabHeight_);
    case AlignRight:
        return CRect(client.right - tabPosAcross_ - tabWidth_, client.top + offset, client.right - tabPosAcross_,
                     client.top + offset + tabHeight_);
    case AlignBottom:
        return CRect(client.left + offset, client.bottom - tabPosAcross_ - tabHeight_, client.left + offset + tabWidth_,
                     client.bottom - tabPosAcross_);
    default:
        return CRect(client.left + offset, client.top + tabPosAcross_, client.left + offset + tabWidth_,
                     client.top + tabPosAcross_ + tabHeight_);
    }
}

CRect STabCtrl::GetPageRect() const
{
    CRect rc = GetClientRect();
    switch (align_) {
    case AlignLeft: rc.left += tabPosAcross_ + tabWidth_; break;
    case AlignRight: rc.right -= tabPosAcross_ + tabWidth_; break;
    case AlignBottom: rc.bottom -= tabPosAcross_ + tabHeight_; break;
    default: rc.top += tabPosAcross_ + tabHeight_; break;
    }
    return rc;
}

int STabCtrl::HitTest(CPoint pt) const
{
    if (tabWidth_ <= 0 || tabHeight_ <= 0)
        return -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetTitleRect(i).PtInRect(pt))
            return i;
    return -1;
}

void STabCtrl::UpdatePages()
{
    const CRect client = GetClientRect();
    const CRect pages = GetPageRect();
    // Page positions relative to the client rectangle, so the ordinary
    // layout keeps them in place when the control moves.
    const std::string pos = std::to_string(pages.left - client.left) + "," + std::to_string(pages.top - client.top)
                            + ",-" + std::to_string(client.right - pages.right) + ",-"
                            + std::to_string(client.bottom - pages.bottom);
    for (int i = 0; i < GetItemCount(); ++i) {
        STabPage* page = GetItem(i);
        page->GetLayoutParam().SetAttribute("pos", pos);
        page->SetVisible(i == curSel_, false);
    }
    RequestRelayout();
}

void STabCtrl::OnInitFinished(const pugi::xml_node& node)
{
    SWindow::OnInitFinished(node);
    if (curSel_ < 0 || curSel_ >= GetItemCount())
        curSel_ = 0;
    UpdatePages();
}

void STabCtrl::OnSize(CSize size)
{
    SWindow::OnSize(size);
    UpdatePages();
}

void STabCtrl::DrawItem(IRenderTarget& rt, const CRect& rc, int index, DWORD state)
{
    if (tabSkin_) {
        int skinIndex = 0;
        if (state & WndState_Disable)
            skinIndex = 3;
        else if (state & WndState_Check)
            skinIndex = 2;
        else if (state & WndState_Hover)
            skinIndex = 1;
        tabSkin_->DrawByIndex(rt, rc, skinIndex, GetAlpha());
    }
    const STabPage* page = GetItem(index);
    if (page && !page->GetTitle().empty())
        rt.DrawText(page->GetTitle(), rc, GetFont(), TextColorForState(state), GetTextMode());
}

void STabCtrl::OnPaint(IRenderTarget& rt)
{
    DrawBackground(rt);
    if (tabWidth_ <= 0 || tabHeight_ <= 0)
        return;
    const int count = GetItemCount();
    const bool disabled = IsDisabled(true);
    for (int i = 0; i < count; ++i) {
        DWORD state = WndState_Normal;
        if (disabled)
            state = WndState_Disable;
        else if (i == curSel_)
            state = WndState_Check;
        else if (i == hover_)
            state = WndState_Hover;
        const CRect rc = GetTitleRect(i);
        DrawItem(rt, rc, i, state);
        if (tabInterSkin_ && i + 1 < count && tabInterSize_ > 0) {
            const CSize inter = tabInterSkin_->GetSkinSize();
            CRect gap = rc;
            if (IsHorizontal()) {
                gap.left = rc.right;
                gap.right = rc.right + tabInterSize_;
                gap.top = rc.top + (rc.Height() - inter.cy) / 2;
                gap.bottom = gap.top + inter.cy;
            } else {
                gap.top = rc.bottom;
                gap.bottom = rc.bottom + tabInterSize_;
                gap.left = rc.left + (rc.Width() - inter.cx) / 2;
                gap.right = gap.left + inter.cx;
            }
            tabInterSkin_->DrawByIndex(rt, gap, 0, GetAlpha());
        }
        if (i == curSel_ && dotted_ && IsFocused()) {
            CRect focus = rc;
            focus.InflateRect(-2, -2);
            rt.DrawRectangle(focus, RGBA(0x80, 0x80, 0x80));
        }
    }
}

void STabCtrl::OnLButtonDown(UINT flags, CPoint pt)
{
    SWindow::OnLButtonDown(flags, pt);
    const int hit = HitTest(pt);
    if (hit >= 0)
        SetCurSel(hit);
}

void STabCtrl::OnMouseMove(UINT flags, CPoint pt)
{
    const int hit = HitTest(pt);
    if (hit != hover_) {
        if (hover_ >= 0)
            InvalidateRect(GetTitleRect(hover_));
        hover_ = hit;
        if (hover_ >= 0)
            InvalidateRect(GetTitleRect(hover_));
    }
    SWindow::OnMouseMove(flags, pt);
}

void STabCtrl::OnMouseLeave()
{
    if (hover_ >= 0)
        InvalidateRect(GetTitleRect(hover_));
    hover_ = -1;
    SWindow::OnMouseLeave();
}

bool STabCtrl::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    const bool back = vk == (IsHorizontal() ? VK_LEFT : VK_UP);
    const bool forward = vk == (IsHorizontal() ? VK_RIGHT : VK_DOWN);
    if (back && curSel_ > 0)
        return SetCurSel(curSel_ - 1);
    if (forward && curSel_ + 1 < GetItemCount())
        return SetCurSel(curSel_ + 1);
    return SWindow::OnKeyDown(vk, repeat, flags);
}

} // namespace SOUI
