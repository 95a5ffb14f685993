#pragma once

#include "platform/ui/SEvents.h"
#include "platform/ui/SScrollBarLogic.h"
#include "platform/ui/SWindow.h"

#include <string>
#include <vector>

namespace SOUI {

// A list of text items ("listbox"), one line each, with a vertical scroll
// bar when they do not fit.
//
// Attributes: "itemHeight" (default 20), "curSel", "hotTrack" 1 (the item
// under the mouse is drawn as hovered), "itemSkin"
// (item background: state 0 normal, 1 hover, 2 selected), "iconSkin" (item
// icons, the item's icon number is the state index), "colorItemBkgnd",
// "colorItemSelBkgnd", "colorSelText", "sbSkin" (scroll-bar skin) and
// "scrollSpeed" (pixels per wheel notch, default one item). Markup may hold
// <items><item text="..." icon="0" data="0"/>...</items>.
//
// A click selects the item under the mouse; Up, Down, Home, End, PageUp and
// PageDown move the selection. Changes by the user raise EventLBSelChanged;
// a click on an item also raises EventCmd.
class SListBox : public SWindow {
    SOUI_CLASS_NAME(SListBox, SWindow, "listbox");

public:
    struct Item {
        std::string text;
        int icon = 0;
        LPARAM data = 0;
    };

    SListBox();
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;
    CSize GetDesiredSize(int wid, int hei) override;

    // Inserts an item at `index` (-1 appends) and returns its index.
    int AddString(std::string_view text, int icon = 0, LPARAM data = 0, int index = -1);
    [[nodiscard]] bool DeleteString(int index);
    void DeleteAll();
    int GetCount() const { return static_cast<int>(items_.size()); }
    const Item* GetItem(int index) const;
    std::string GetText(int index) const;
    LPARAM GetItemData(int index) const;
    [[nodiscard]] bool SetItemData(int index, LPARAM data);
    // Selects an item (-1: none) without raising an event; returns false
    // for an index out of range.
    [[nodiscard]] bool SetCurSel(int index);
    int GetCurSel() const { return curSel_; }
    int GetItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    bool IsHotTrack() const { return hotTrack_; }
    void SetHotTrack(bool hotTrack) { hotTrack_ = hotTrack; }
    // Pixels per wheel notch, 0 for one item; below 0 counts as 0.
    void SetScrollSpeed(int speed) { scrollSpeed_ = speed < 0 ? 0 : speed; }
    void SetItemSkin(SSkinObjBase* skin) { itemSkin_ = skin; }
    void SetIconSkin(SSkinObjBase* skin) { iconSkin_ = skin; }
    void SetScrollBarSkin(SSkinObjBase* skin) { scroll_.SetSkin(skin); }
    void SetItemBkgndColor(SColor color) { colorItemBkgnd_ = color; }
    void SetItemSelBkgndColor(SColor color) { colorItemSelBkgnd_ = color; }
    void SetSelTextColor(SColor color) { colorSelText_ = color; }
    // The item at a point, or -1.
    int HitTest(CPoint pt) const;
    // The rectangle of an item in host client coordinates (may lie outside
    // the visible part).
    CRect GetItemRect(int index) const;
    // Scrolls so that the item is visible.
    void EnsureVisible(int index);
    int GetScrollPos() const { return scroll_.GetPos(); }
    // The item the mouse is over, -1 for none.
    int GetHoverItem() const { return hover_; }

protected:
    void OnPaint(IRenderTarget& rt) override;
    void OnLButtonDown(UINT flags, CPoint pt) override;
    void OnLButtonUp(UINT flags, CPoint pt) override;
    void OnMouseMove(UINT flags, CPoint pt) override;
    void OnMouseLeave() override;
    bool OnMouseWheel(UINT flags, short delta, CPoint pt) override;
    bool OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnSize(CSize size) override;
    bool CreateChildFromXml(const pugi::xml_node& element) override;
    // Paints one item into `rc`.
    virtual void DrawItem(IRenderTarget& rt, const CRect& rc, int index);

    // Selects by user action: raises EventLBSelChanged when it changed.
    void SelectByUser(int index);

private:
    void UpdateScrollBar();
    CRect ItemsRect() const;

    std::vector<Item> items_;
    int curSel_ = -1;
    int hover_ = -1;
    int itemHeight_ = 20;
    int scrollSpeed_ = 0;
    bool hotTrack_ = false;
    bool barPressed_ = false;
    SSkinObjBase* itemSkin_ = nullptr;
    SSkinObjBase* iconSkin_ = nullptr;
    SColor colorItemBkgnd_;
    SColor colorItemSelBkgnd_ = RGBA(0x33, 0x99, 0xFF);
    SColor colorSelText_ = RGBA(0xFF, 0xFF, 0xFF);
    SScrollBarLogic scroll_;
};

} // namespace SOUI
