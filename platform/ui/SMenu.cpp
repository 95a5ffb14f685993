#include "platform/ui/SMenu.h"

#include "platform/core/WindowHandles.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/IRenderTarget.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SLayout.h"
#include "platform/ui/SPopupWnd.h"
#include "platform/ui/UiLog.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace SOUI {

namespace {

int IntAttr(const pugi::xml_node& node, const char* name, int fallback)
{
    int v = fallback;
    // A missing attribute and one that does not parse both give the fallback; it is assigned again
    // after a failed parse so that nothing the parser left in v gets out.
    if (pugi::xml_attribute a = node.attribute(name))
        if (ParseIntList(a.value(), &v, 1) != 1)
            v = fallback;
    return v;
}

SColor ColorAttr(const pugi::xml_node& node, const char* name, SColor fallback)
{
    SColor c = fallback;
    if (pugi::xml_attribute a = node.attribute(name))
        (void)controls::ParseColorAttr(a.value(), c); // a bad colour keeps the fallback
    return c;
}

// The item's own text: the "text" attribute or its first text content.
std::string ItemText(const pugi::xml_node& item)
{
    // The attribute wins whenever it is present, even if empty, and its value is not trimmed.
    if (pugi::xml_attribute a = item.attribute("text"))
        return a.value();
    std::string_view text;
    // Only the first text node counts, so an item with nested items takes the text before them as
    // its label.
    for (pugi::xml_node child : item.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text = child.value();
            break;
        }
    // isspace is undefined for negative values, which a plain char can hold for bytes of non-ASCII
    // text; hence the cast.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

// The item with that id in `items` or their sub-menus, depth first.
template <typename Items>
auto FindIn(Items& items, int id) -> decltype(&items[0])
{
    for (auto& item : items) {
        if (!item.separator && item.id == id)
            return &item;
        if (auto* found = FindIn(item.children, id))
            return found;
    }
    return nullptr;
}

// A tick in `box`: a short stroke down to the bottom third, a long one up to
// the top right, two pixels wide.
void DrawCheckMark(IRenderTarget& rt, const CRect& box, SColor color)
{
    const int w = box.Width(), h = box.Height();
    if (w < 6 || h < 6)
        return;
    const CPoint start(box.left + w / 5, box.top + h / 2);
    const CPoint bottom(box.left + w * 2 / 5, box.top + h * 7 / 10);
    const CPoint end(box.left + w * 4 / 5, box.top + h * 3 / 10);
    auto stroke = [&](CPoint from, CPoint to) {
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        for (int i = 0; i <= steps; ++i) {
            const int x = from.x + (to.x - from.x) * i / std::max(steps, 1);
            const int y = from.y + (to.y - from.y) * i / std::max(steps, 1);
            rt.FillRect(CRect(x, y, x + 2, y + 2), color);
        }
    };
    stroke(start, bottom);
    stroke(bottom, end);
}

} // namespace

// The panel that draws one level of a menu and takes its mouse input.
class SMenuPanel final : public SWindow {
public:
    SMenuPanel(SMenuWnd& wnd) : wnd_(wnd) {}

protected:
    void OnPaint(IRenderTarget& rt) override;
    void OnMouseMove(UINT flags, CPoint pt) override;
    void OnLButtonUp(UINT flags, CPoint pt) override;

private:
    SMenuWnd& wnd_;
};

// One open level of a menu.
class SMenuWnd final : public SPopupWnd {
public:
    SMenuWnd(SMenu& menu, std::size_t level, const std::vector<SMenu::Item>& items)
        : menu_(menu), level_(level), items_(items)
    {}

    const std::vector<SMenu::Item>& Items() const { return items_; }
    const SMenu::Style& Style() const { return menu_.style_; }
    int Hot() const { return hot_; }
    std::size_t Level() const { return level_; }

    // Works from the items and style alone, so it can run before the window exists. With the
    // default style, three items and a separator are 3 * 26 + 5 = 83 high; a widest text of 60
    // gives 24 + 5 + 60 + 8 = 97, or 107 with the built-in sub-menu arrow.
    CSize Measure() const
    {
        const SMenu::Style& s = Style();
        const SFontDesc& font = SApplication::Instance()->UiDef().DefaultFont();
        int textWidth = 0;
        int height = s.margin.top + s.margin.bottom;
        bool anySub = false;
        for (const SMenu::Item& item : items_) {
            height += item.separator ? s.separatorHeight : s.itemHeight;
            if (!item.separator)
                textWidth = std::max(textWidth, MeasureTextExtent(item.text, font, -1).cx);
            anySub = anySub || !item.children.empty();
        }
        // An arrow skin reserves its width even when no item has a sub-menu; the built-in mark
        // takes 10 only if one does.
        const int arrow = s.arrowSkin ? s.arrowSkin->GetSkinSize().cx : (anySub ? 10 : 0);
        int width = s.margin.left + s.margin.right + s.iconBarWidth + s.textOffset + textWidth + 8 + arrow;
        width = std::max(width, s.minWidth);
        // Applied after the minimum, so the maximum wins when the two conflict.
        if (s.maxWidth > 0)
            width = std::min(width, s.maxWidth);
        return {width, height};
    }

    // Sums the heights of the rows above, in client coordinates. With a top margin of 5, an item
    // and then a separator, row 2 starts at 5 + 26 + 5 = 36 and ends at 62. The index must be
    // valid; it is not checked.
    CRect ItemRect(int index) const
    {
        const SMenu::Style& s = Style();
        const CRect client = const_cast<SMenuWnd*>(this)->GetClientRect();
        int top = s.margin.top;
        for (int i = 0; i < index; ++i)
            top += items_[i].separator ? s.separatorHeight : s.itemHeight;
        const int h = items_[index].separator ? s.separatorHeight : s.itemHeight;
        return CRect(s.margin.left, top, client.right - s.margin.right, top + h);
    }

    int ItemAt(CPoint pt) const
    {
        for (int i = 0; i < static_cast<int>(items_.size()); ++i)
            if (!items_[i].separator && ItemRect(i).PtInRect(pt))
                return i;
        // Separators, margins and points outside the rows all end here.
        return -1;
    }

    // With openSub the deeper levels follow the highlight: the item's sub-menu opens, or whatever
    // is open below this level closes. OpenSubMenu itself passes false, which keeps the two from
    // calling each other endlessly.
    void SetHot(int index, bool openSub)
    {
        if (index != hot_) {
            hot_ = index;
            GetRoot().Invalidate();
        }
        if (!openSub)
            return;
        if (index >= 0 && !items_[index].children.empty())
            menu_.OpenSubMenu(level_, index, false);
        else
            menu_.CloseLevelsFrom(level_ + 1);
    }

    // An item with children opens them and is never chosen itself. An item without an id has id 0,
    // so choosing it gives the same result as a dismissal.
    void Activate(int index)
    {
        if (index < 0)
            return;
        if (!items_[index].children.empty())
            menu_.OpenSubMenu(level_, index, true);
        else
            menu_.Choose(static_cast<UINT>(items_[index].id));
    }

protected:
    void OnDismiss() override { menu_.Choose(0); }

    bool OnPopupKey(UINT vk) override
    {
        // Only the deepest open level takes keys.
        if (menu_.Depth() > level_ + 1)
            return false;
        const int count = static_cast<int>(items_.size());
        auto step = [&](int dir) {
            for (int n = 1; n <= count; ++n) {
                const int i = ((hot_ < 0 ? (dir > 0 ? -1 : 0) : hot_) + dir * n + count * 2) % count;
                if (!items_[i].separator) {
                    SetHot(i, false);
                    return;
                }
            }
        };
        switch (vk) {
        case VK_UP: step(-1); break;
        case VK_DOWN: step(1); break;
        case VK_RIGHT:
            if (hot_ >= 0 && !items_[hot_].children.empty())
                menu_.OpenSubMenu(level_, hot_, true);
            break;
        case VK_LEFT:
            if (level_ > 0)
                menu_.CloseLevelsFrom(level_);
            break;
        case VK_ESCAPE:
            if (level_ > 0)
                menu_.CloseLevelsFrom(level_);
            else
                menu_.Choose(0);
            break;
        case VK_RETURN: Activate(hot_); break;
        default: break;
        }
        // The menu keeps every key while it tracks.
        return true;
    }

private:
    SMenu& menu_;
    std::size_t level_;
    const std::vector<SMenu::Item>& items_;
    int hot_ = -1;
};

void SMenuPanel::OnPaint(IRenderTarget& rt)
{
    const SMenu::Style& s = wnd_.Style();
    const CRect client = GetClientRect();
    if (s.ncSkin)
        s.ncSkin->DrawByIndex(rt, client, 0);
    else
        rt.FillRect(client, RGBA(0xFF, 0xFF, 0xFF));
    const SFontDesc& font = GetFont();
    const auto& items = wnd_.Items();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const SMenu::Item& item = items[i];
        const CRect rc = wnd_.ItemRect(i);
        if (item.separator) {
            const int y = rc.top + rc.Height() / 2;
            rt.FillRect(CRect(rc.left + s.iconBarWidth, y, rc.right, y + 1), RGBA(0xC0, 0xC0, 0xC0));
            continue;
        }
        const bool hot = i == wnd_.Hot();
        if (s.itemSkin)
            s.itemSkin->DrawByIndex(rt, rc, hot ? 1 : 0);
        else if (hot)
            rt.FillRect(rc, RGBA(0x33, 0x99, 0xFF));
        SColor color = item.colorText.IsValid() ? item.colorText : RGBA(0, 0, 0);
        if (hot && item.colorTextHover.IsValid())
            color = item.colorTextHover;
        else if (hot && !s.itemSkin)
            color = RGBA(0xFF, 0xFF, 0xFF);
        if (item.checked) {
            const int side = std::max(0, s.iconBarWidth - 2 * s.iconPos.x);
            const CPoint at(rc.left + s.iconPos.x, rc.top + (rc.Height() - side) / 2);
            DrawCheckMark(rt, CRect(at, CSize(side, side)), color);
        }
        CRect textRc = rc;
        textRc.left += s.iconBarWidth + s.textOffset;
        if (!item.children.empty()) {
            const CSize arrow = s.arrowSkin ? s.arrowSkin->GetSkinSize() : CSize(10, 10);
            const CRect arrowRc(CPoint(rc.right - arrow.cx, rc.top + (rc.Height() - arrow.cy) / 2), arrow);
            textRc.right = arrowRc.left;
            if (s.arrowSkin)
                s.arrowSkin->DrawByIndex(rt, arrowRc, hot ? 1 : 0);
            else
                rt.DrawText(">", arrowRc, font, color, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        rt.DrawText(item.text, textRc, font, color, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

void SMenuPanel::OnMouseMove(UINT flags, CPoint pt)
{
    const int hit = wnd_.ItemAt(pt);
    // Over a separator or margin the highlight stays, and so does an open sub-menu, which lets the
    // pointer cross the gaps on its way there.
    if (hit >= 0 && hit != wnd_.Hot())
        wnd_.SetHot(hit, true);
    SWindow::OnMouseMove(flags, pt);
}

void SMenuPanel::OnLButtonUp(UINT flags, CPoint pt)
{
    SWindow::OnLButtonUp(flags, pt);
    // Comes last because it can open levels or end the modal loop; a release outside the items
    // passes -1 and does nothing.
    wnd_.Activate(wnd_.ItemAt(pt));
}

// The constructor and destructor are defined here because the unique_ptr vectors need the complete
// SMenuWnd type to destroy their elements.
SMenu::SMenu() = default;

SMenu::~SMenu() { CloseLevelsFrom(0); }

bool SMenu::LoadMenu(std::string_view address)
{
    SApplication* app = SApplication::Instance();
    pugi::xml_document doc;
    if (!app || !app->Resources().LoadXml(doc, address, "SMENU"))
        return false;
    return LoadMenuFromXml(doc.child("menuRoot"));
}

void SMenu::ReadItems(const pugi::xml_node& parent, std::vector<Item>& out)
{
    for (pugi::xml_node node : parent.children()) {
        if (node.type() != pugi::node_element)
            continue;
        Item item;
        if (std::strcmp(node.name(), "sep") == 0 || std::strcmp(node.name(), "separator") == 0) {
            item.separator = true;
        } else if (std::strcmp(node.name(), "item") == 0 || std::strcmp(node.name(), "menuItem") == 0) {
            item.id = IntAttr(node, "id", 0);
            item.text = controls::TranslateText(style_.trCtx, controls::ResolveText(ItemText(node)));
            item.checked = IntAttr(node, "check", 0) != 0;
            item.colorText = ColorAttr(node, "colorText", {});
            item.colorTextHover = ColorAttr(node, "colorTextHover", {});
            item.colorTextPush = ColorAttr(node, "colorTextPush", {});
            ReadItems(node, item.children);
        } else {
            continue;
        }
        out.push_back(std::move(item));
    }
}

bool SMenu::LoadMenuFromXml(const pugi::xml_node& root)
{
    if (!root || std::strcmp(root.name(), "menuRoot") != 0) {
        SOUI_LOG_ERROR("a menu must have a \"menuRoot\" element");
        return false;
    }
    Style s;
    s.ncSkin = controls::FindSkin(root.attribute("ncSkin").as_string());
    s.itemSkin = controls::FindSkin(root.attribute("itemSkin").as_string());
    s.arrowSkin = controls::FindSkin(root.attribute("arrowSkin").as_string());
    s.itemHeight = std::max(1, IntAttr(root, "itemHeight", s.itemHeight));
    int pair[2] = {s.iconPos.x, s.iconPos.y};
    if (ParseIntList(root.attribute("iconPos").as_string(), pair, 2) == 2)
        s.iconPos = CPoint(pair[0], pair[1]);
    s.textOffset = IntAttr(root, "textOffset", s.textOffset);
    s.iconBarWidth = IntAttr(root, "iconBarWidth", s.iconBarWidth);
    s.maxWidth = IntAttr(root, "maxWidth", 0);
    s.minWidth = IntAttr(root, "minWidth", 0);
    (void)ParseRect(root.attribute("margin").as_string(), s.margin, RectForms::OneFour); // kept when absent or bad
    s.trCtx = root.attribute("trCtx").as_string();
    style_ = s;
    items_.clear();
    ReadItems(root, items_);
    return true;
}

const SMenu::Item* SMenu::FindItem(int id) const { return FindIn(items_, id); }

SMenu::Item* SMenu::FindMutable(int id) { return FindIn(items_, id); }

bool SMenu::SetChecked(int id, bool checked)
{
    Item* item = FindMutable(id);
    if (item)
        item->checked = checked;
    return item != nullptr;
}

bool SMenu::SetSubItems(int id, std::vector<Item> items)
{
    Item* item = tracking_ ? nullptr : FindMutable(id);
    if (item)
        item->children = std::move(items);
    return item != nullptr;
}

SMenuWnd* SMenu::OpenLevel(const std::vector<Item>& items, CPoint pt, int flipX, int flipY)
{
    auto wnd = std::make_unique<SMenuWnd>(*this, levels_.size(), items);
    CSize size = wnd->Measure();
    if (!wnd->CreatePopup(owner_, size, chainId_))
        return nullptr;
    auto panel = std::make_unique<SMenuPanel>(*wnd);
    panel->GetLayoutParam().SetInsets(CRect());
    wnd->GetRoot().InsertChild(std::move(panel));
    wnd->MoveWindow(pt.x, pt.y, size.cx, size.cy);
    wnd->PlaceAt(pt, flipX, flipY);
    wnd->UpdateLayout();
    wnd->ShowPopup();
    levels_.push_back(std::move(wnd));
    return levels_.back().get();
}

// Closes from the deepest level up, keeping the levels below the given index: with three open,
// passing 1 leaves just the top one.
void SMenu::CloseLevelsFrom(std::size_t level)
{
    while (levels_.size() > level) {
        std::unique_ptr<SMenuWnd> wnd = std::move(levels_.back());
        // Leaves the list before it is destroyed, so code reached from DestroyWindow already sees
        // the reduced depth.
        levels_.pop_back();
        if (wnd->IsWindow())
            wnd->DestroyWindow();
        closed_.push_back(std::move(wnd));
    }
}

void SMenu::OpenSubMenu(std::size_t level, int index, bool selectFirst)
{
    if (level >= levels_.size())
        return;
    SMenuWnd* parent = levels_[level].get();
    const Item& item = parent->Items()[index];
    // The sub-menu of this item is open already: keep it.
    if (levels_.size() > level + 1 && &levels_[level + 1]->Items() == &item.children) {
        CloseLevelsFrom(level + 2);
    } else {
        CloseLevelsFrom(level + 1);
        parent->SetHot(index, false);
        const CRect itemRc = parent->ItemRect(index);
        const CRect parentRc = parent->GetWindowRect();
        // Raised by the top margin so that the first row lines up with the parent item: with the
        // parent at 200, margin 5 and a row at 57, the popup starts at 252 and its first row at
        // 257. The flip values are the parent's left edge and the row's bottom plus margin, the
        // mirrored alignment.
        CPoint pt(parentRc.right, parentRc.top + itemRc.top - style_.margin.top);
        if (!OpenLevel(item.children, pt, parentRc.left, parentRc.top + itemRc.bottom + style_.margin.bottom))
            return;
    }
    if (selectFirst) {
        // In both branches above the sub-menu is now the deepest level, so back() is the right
        // window.
        SMenuWnd* sub = levels_.back().get();
        for (int i = 0; i < static_cast<int>(item.children.size()); ++i)
            if (!item.children[i].separator) {
                sub->SetHot(i, false);
                break;
            }
    }
}

void SMenu::Choose(UINT id)
{
    // The first outcome counts; a dismissal that arrives after an item was chosen cannot overwrite
    // it.
    if (!tracking_ || ended_)
        return;
    ended_ = true;
    result_ = id;
    if (SApplication* app = SApplication::Instance())
        app->ExitModalLoop(static_cast<int>(id));
}

HWND SMenu::GetMenuWindow(std::size_t level) const { return level < levels_.size() ? levels_[level]->GetHwnd() : 0; }

UINT SMenu::TrackPopupMenu(UINT flags, int x, int y, HWND owner)
{
    (void)flags;
    SApplication* app = SApplication::Instance();
    // A menu that is already tracking refuses a nested call, as both would share the same levels
    // and result.
    if (!app || tracking_ || items_.empty())
        return 0;
    owner_ = owner;
    chainId_ = NewPopupChainId();
    tracking_ = true;
    ended_ = false;
    result_ = 0;
    // If the top level cannot be created the loop is skipped and result_ stays 0.
    if (OpenLevel(items_, CPoint(x, y), x, y))
        app->RunModalLoop();
    CloseLevelsFrom(0);
    tracking_ = false;
    // Copied because the owner's command handler may track this menu again, which tracking_ being
    // false now permits, and that resets result_.
    const UINT id = result_;
    // The owner may have been destroyed while the loop ran. Only the low 16 bits of the id travel
    // in the message, so ids should fit in them.
    if (id != 0 && IsWindow(owner))
        SendMessage(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    // The loop has returned, so no handler of these windows from this run is still on the stack.
    closed_.clear();
    return id;
}

} // namespace SOUI
