/*
 * Shows one child page at a time beside a strip of tabs. curSel_ and all tab indexes count just
 * the STabPage children, and UpdatePages puts curSel_ into effect by giving every page the same
 * position, showing the current one and asking for a relayout. Loading, resizing, insertion and
 * removal end in that step. Clicks, keys and accessibility actions select through SetCurSel, which
 * updates the pages before it fires EventTabSelChanged. GetTitleRect is the common geometry for
 * painting, hit testing and hover repaints.
 */
#include "platform/ui/STabCtrl.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/SLayout.h"
#include "platform/ui/SMarkupReader.h"
#include "platform/ui/TextParse.h"

#include <pugixml.hpp>

#include <string>
#include <utility>
#include <vector>

namespace SOUI {

bool STabPage::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<STabPage> kAttributes[] = {
        {"title",
         [](STabPage& page, std::string_view v, bool) {
             // A page that is not yet under a host has no translation context, so an empty one is
             // used.
             const SHostWnd* host = page.GetHostWnd();
             page.SetTitle(controls::TranslateText(
                 host ? std::string_view(host->GetTranslationContext()) : std::string_view(), v));
             return true;
         }},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SWindow::SetAttribute(name, value, loading);
}

void STabPage::SetTitle(std::string_view title)
{
    title_ = title;
    // The title is painted by the tab control, not by the page, so it is the parent that needs
    // repainting.
    if (GetParent())
        GetParent()->Invalidate();
}

namespace {

constexpr std::pair<std::string_view, STabCtrl::Align> kAligns[] = {{"top", STabCtrl::AlignTop},
                                                                    {"left", STabCtrl::AlignLeft},
                                                                    {"bottom", STabCtrl::AlignBottom},
                                                                    {"right", STabCtrl::AlignRight}};

} // namespace

STabCtrl::STabCtrl() { SetTextMode(DT_CENTER | DT_VCENTER | DT_SINGLELINE); }

void STabCtrl::SetTabAlign(Align align)
{
    align_ = align;
    UpdatePages();
}

void STabCtrl::SetTabPos(int along, int across)
{
    tabPos_ = along;
    tabPosAcross_ = across;
    Invalidate();
}

void STabCtrl::SetTabSkin(SSkinObjBase* skin)
{
    tabSkin_ = skin;
    Invalidate();
}

void STabCtrl::SetTabInterSkin(SSkinObjBase* skin)
{
    tabInterSkin_ = skin;
    Invalidate();
}

// Shared by the width, height and gap setters, which pass their field by reference: the new value
// has to be stored before UpdatePages computes the page area from it.
void STabCtrl::SetTabMetric(int& field, int value)
{
    field = value;
    UpdatePages();
    Invalidate();
}

bool STabCtrl::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<STabCtrl> kAttributes[] = {
        {"tabAlign",
         [](STabCtrl& tabs, std::string_view v, bool) {
             for (const auto& [word, align] : kAligns)
                 if (EqualsNoCase(v, word)) {
                     tabs.SetTabAlign(align);
                     return true;
                 }
             // An unknown word is refused and leaves the alignment as it was.
             return false;
         }},
        {"tabWidth", controls::SetInt<&STabCtrl::SetTabWidth>},
        {"tabHeight", controls::SetInt<&STabCtrl::SetTabHeight>},
        {"tabInterSize", controls::SetInt<&STabCtrl::SetTabInterSize>},
        {"tabPos",
         [](STabCtrl& tabs, std::string_view v, bool) {
             int values[2] = {0, 0};
             const int n = ParseIntList(v, values, 2);
             if (n < 1)
                 return false;
             // A single number moves the tabs along the strip and resets the offset across it to
             // 0.
             tabs.SetTabPos(values[0], n > 1 ? values[1] : 0);
             return true;
         }},
        {"curSel",
         [](STabCtrl& tabs, std::string_view v, bool loading) {
             int n = 0;
             if (!text::ParseInt(v, n))
                 return false;
             // While loading, the pages may not exist yet and SetCurSel would refuse the index. It
             // is stored unchecked, without an event, and OnInitFinished brings it into range.
             if (loading)
                 tabs.curSel_ = n;
             else
                 (void)tabs.SetCurSel(n);
             return true;
         }},
        {"dotted", controls::SetFlag<&STabCtrl::SetDotted>},
        {"tabSkin",
         [](STabCtrl& tabs, std::string_view v, bool) { return tabs.SetTabSkin(controls::FindSkin(v)), true; }},
        {"tabInterSkin",
         [](STabCtrl& tabs, std::string_view v, bool) { return tabs.SetTabInterSkin(controls::FindSkin(v)), true; }},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SWindow::SetAttribute(name, value, loading);
}

int STabCtrl::GetItemCount() const
{
    int count = 0;
    // Children of other classes are skipped, so a page's index can differ from its child index.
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
        // The counter advances on pages alone. A negative index or one past the last page matches
        // nothing and ends in null.
        if (n++ == index)
            return static_cast<STabPage*>(child);
    }
    return nullptr;
}

int STabCtrl::InsertItem(std::string_view xml, int index)
{
    pugi::xml_document doc;
    // Markup that does not parse, or whose first node is not a page, is turned down before
    // anything has changed.
    if (!doc.load_buffer(xml.data(), xml.size()) || !EqualsNoCase(doc.first_child().name(), "page"))
        return -1;
    const int count = GetItemCount();
    // An index outside 0..count means the end, so -1 appends.
    if (index < 0 || index > count)
        index = count;
    auto page = std::make_unique<STabPage>();
    // Ownership of the page passes to the child list; this pointer is what remains for filling the
    // page in.
    STabPage* raw = nullptr;
    if (index == 0 && GetChildrenCount() > 0) {
        // InsertChild places after a sibling or at the end: a first page is
        // put in front by taking the others out and back in behind it.
        std::vector<std::unique_ptr<SWindow>> rest;
        // Taking the first child each time keeps the others in their order, children that are not
        // pages included.
        while (GetChildrenCount() > 0)
            rest.push_back(RemoveChild(GetChild(0)));
        raw = static_cast<STabPage*>(InsertChild(std::move(page)));
        for (auto& w : rest)
            InsertChild(std::move(w));
    } else {
        // With no children at all, index 0 also comes here and the page simply goes in without a
        // sibling.
        raw = static_cast<STabPage*>(InsertChild(std::move(page), index > 0 ? GetItem(index - 1) : nullptr));
    }
    // Attributes are read once the page is in the tree, because the title attribute asks the page
    // for its host window.
    SMarkupReader::InitWindow(*raw, doc.first_child());
    // Keeps the same page selected: with page 1 current, inserting at 0 or 1 moves it to 2. The
    // first page of an empty control leaves curSel_ alone. The selection has not changed for the
    // user, so no event is raised.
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
    // The page is destroyed here; pointers to it obtained from GetItem must not be used
    // afterwards.
    DestroyChild(page);
    const int count = GetItemCount();
    // Removing page 0 while 2 is current makes it 1, still the same page. Removing the current
    // page selects the one that moves into its place, or the one before if it was last: of three
    // pages with 2 current, removing 2 selects 1. An emptied control ends at 0.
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
    // Choosing the current page again succeeds but raises no event.
    if (index == curSel_)
        return true;
    const int old = curSel_;
    curSel_ = index;
    UpdatePages();
    Invalidate();
    // Fired last, so a listener that asks for the selection already sees the new page in effect.
    EventTabSelChanged evt(this, old, index);
    FireEvent(evt);
    return true;
}

bool STabCtrl::SetCurSel(std::string_view pageName)
{
    // Names need not be unique; the first page that matches is selected.
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItem(i)->GetName() == pageName)
            return SetCurSel(i);
    return false;
}

CRect STabCtrl::GetTitleRect(int index) const
{
    const CRect client = GetClientRect();
    // With tabPos_ 10, tabs 80 wide and a gap of 5, tab 2 starts at 10 + 2 * 85 = 180. The index
    // is not checked against the page count: this is plain arithmetic.
    const int offset = tabPos_ + index * (IsHorizontal() ? tabWidth_ + tabInterSize_ : tabHeight_ + tabInterSize_);
    switch (align_) {
    case AlignLeft:
        return CRect(client.left + tabPosAcross_, client.top + offset, client.left + tabPosAcross_ + tabWidth_,
                     client.top + offset + tabHeight_);
    // At the right and bottom, tabPosAcross_ is measured inwards from the far edge, so a positive
    // value moves the tabs into the control on every side.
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
    // The strip is cut from its own side only. In a client of 400 by 300 with tabs on top, 30 high
    // and 5 across, the pages start 35 down and are 265 high.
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
    // Tabs without a size are hidden: OnPaint draws none, and none can be hit.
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
        (void)page->GetLayoutParam().SetAttribute("pos", pos); // four numbers: always taken
        // The one place that shows or hides pages, so a changed curSel_ has no visible effect on
        // them until this runs.
        page->SetVisible(i == curSel_, false);
    }
    RequestRelayout();
}

void STabCtrl::OnInitFinished(const pugi::xml_node& node)
{
    SWindow::OnInitFinished(node);
    // The pages can be counted now, so a curSel stored during loading is checked here. One that
    // fits no page falls back to the first, without an event.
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
    // A tab skin has four states whatever its image holds: the selected tab
    // (checked) shows image 2.
    if (tabSkin_)
        tabSkin_->DrawByIndex(rt, rc, SkinIndexFromState(state), GetAlpha());
    // The title takes its colour from the same state as the skin; an empty title draws nothing.
    const STabPage* page = GetItem(index);
    if (page && !page->GetTitle().empty())
        rt.DrawText(page->GetTitle(), rc, GetFont(), TextColorForState(state), GetTextMode());
}

void STabCtrl::OnPaint(IRenderTarget& rt)
{
    DrawBackground(rt);
    // The background is already drawn, so hiding the tabs leaves the rest of the control painted.
    if (tabWidth_ <= 0 || tabHeight_ <= 0)
        return;
    const int count = GetItemCount();
    const bool disabled = IsDisabled(true);
    for (int i = 0; i < count; ++i) {
        // One state per tab: disabled wins over selected, and selected over hover, so the current
        // tab does not change under the pointer.
        DWORD state = WndState_Normal;
        if (disabled)
            state = WndState_Disable;
        else if (i == curSel_)
            state = WndState_Check;
        else if (i == hover_)
            state = WndState_Hover;
        const CRect rc = GetTitleRect(i);
        DrawItem(rt, rc, i, state);
        // Gaps lie between tabs only: three tabs get two separators, and none follows the last.
        if (tabInterSkin_ && i + 1 < count && tabInterSize_ > 0) {
            const CSize inter = tabInterSkin_->GetSkinSize();
            CRect gap = rc;
            if (IsHorizontal()) {
                gap.left = rc.right;
                gap.right = rc.right + tabInterSize_;
                // Centred across the strip: a separator 20 high beside a tab 30 high starts 5
                // below the tab's top.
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
            // Negative amounts shrink the frame by 2 on each side, keeping it inside the tab.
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
        (void)SetCurSel(hit);
}

void STabCtrl::OnMouseMove(UINT flags, CPoint pt)
{
    const int hit = HitTest(pt);
    if (hit != hover_) {
        // The old tab must be repainted before hover_ is overwritten, or its highlight would stay
        // on screen.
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

bool STabCtrl::SwitchPage(bool forward)
{
    const int count = GetItemCount();
    if (count < 2)
        return false;
    SHostWnd* host = GetHostWnd();
    bool focusInTabs = false;
    // Walks from the focused window up through its parents, so focus on the tab control itself or
    // on anything inside it counts. This has to be known before the switch hides the old page.
    for (SWindow* w = host ? host->GetFocus() : nullptr; w; w = w->GetParent())
        focusInTabs = focusInTabs || w == this;
    // Stepping back adds count - 1 to avoid a negative remainder: of three pages, going back from
    // 0 gives (0 + 2) % 3 = 2, and going forward from 2 gives 0.
    if (!SetCurSel((curSel_ + (forward ? 1 : count - 1)) % count))
        return false;
    // The focus goes along to the new page rather than stay on a hidden one.
    if (focusInTabs && host) {
        // Looked up through curSel_ again, as a listener to the selection event may have changed
        // it.
        STabPage* page = GetItem(curSel_);
        const std::vector<SWindow*> order = page ? SHostWnd::FocusableIn(*page) : std::vector<SWindow*>{};
        host->SetFocusWnd(order.empty() ? nullptr : order.front());
    }
    return true;
}

// Arrow keys move the focus between the controls of the current page (the
// sound buttons of a board tab); only where no control lies that way, or
// none of the page has the focus, do they switch pages. Ctrl+Tab and
// Ctrl+Shift+Tab switch pages around.
bool STabCtrl::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    SApplication* app = SApplication::Instance();
    // Without an application object, no modifier counts as held.
    const UINT modifiers = app ? app->CurrentKeyModifiers() : 0;
    // Shift is masked out before the comparison, so Ctrl+Tab passes with or without it, while a
    // further modifier such as Alt does not. Shift then picks the direction.
    if (vk == VK_TAB && (modifiers & ~UINT(MOD_SHIFT)) == MOD_CONTROL)
        return SwitchPage((modifiers & MOD_SHIFT) == 0);
    SHostWnd* host = GetHostWnd();
    STabPage* page = GetItem(curSel_);
    if (host && page && modifiers == 0 && (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN)) {
        SWindow* focus = host->GetFocus();
        bool inPage = false;
        // The arrows belong to the page only if the focus is on it or inside it; with the focus on
        // the tab control they go straight to switching pages.
        for (SWindow* w = focus; w; w = w->GetParent())
            inPage = inPage || w == page;
        if (inPage && host->MoveFocusSpatially(vk, SHostWnd::FocusableIn(*page)))
            return true;
    }
    // The arrows that switch pages follow the strip: left and right for tabs at the top or bottom,
    // up and down for tabs at a side.
    const bool back = vk == (IsHorizontal() ? VK_LEFT : VK_UP);
    const bool forward = vk == (IsHorizontal() ? VK_RIGHT : VK_DOWN);
    // Unlike SwitchPage, the arrows do not wrap around: at the first or last page the key goes on
    // to the base class.
    if (back && curSel_ > 0)
        return SetCurSel(curSel_ - 1);
    if (forward && curSel_ + 1 < GetItemCount())
        return SetCurSel(curSel_ + 1);
    return SWindow::OnKeyDown(vk, repeat, flags);
}

std::string STabCtrl::GetAccessibleItemName(int index) const
{
    const STabPage* page = GetItem(index);
    // An index that fits no page gives an empty name.
    return page ? page->GetTitle() : std::string();
}

} // namespace SOUI
