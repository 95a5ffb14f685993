#pragma once

#include "platform/core/Messages.h"
#include "platform/ui/SColor.h"
#include "platform/ui/SGeometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace SOUI {

class SSkinObjBase;
class SMenuWnd;

// A popup menu from an "smenu:" resource:
//
//   <menuRoot ncSkin="..." itemHeight="26dp" iconPos="4dp,4dp" textOffset="5dp"
//             iconBarWidth="24dp" arrowSkin="..." maxWidth="180dp" minWidth="100dp"
//             margin="5,5,5,5" itemSkin="..." trCtx="dlg_main">
//     <item id="7" colorTextHover="#ffffff" colorTextPush="#ffffff">Show</item>
//     <item id="5243">Load<item id="100">Key A</item>...</item>   (a sub-menu)
//     <sep/>
//     <item id="12" check="1">Loop</item>                          (checked)
//   </menuRoot>
//
// ncSkin is the popup's background, itemSkin the item background (state 0
// normal, 1 under the mouse or the keyboard), arrowSkin the mark of a
// sub-menu (state 0 / 1 likewise). Item texts are translated in the root's
// "trCtx" when the menu loads. Sizes may carry "dp" (one pixel at 100 %).
// A checked item shows a tick in the icon bar. Before it is tracked, a menu
// can be changed by id: items checked or unchecked, and a sub-menu's items
// replaced by ones built at run time (their texts are shown as given).
class SMenu {
public:
    struct Item {
        int id = 0;
        std::string text;
        bool separator = false;
        bool checked = false;
        SColor colorText;
        SColor colorTextHover;
        SColor colorTextPush;
        std::vector<Item> children;
    };
    struct Style {
        SSkinObjBase* ncSkin = nullptr;
        SSkinObjBase* itemSkin = nullptr;
        SSkinObjBase* arrowSkin = nullptr;
        int itemHeight = 26;
        CPoint iconPos{4, 4};
        int textOffset = 5;
        int iconBarWidth = 24;
        int maxWidth = 0; // 0: no limit
        int minWidth = 0;
        CRect margin;
        int separatorHeight = 5;
        std::string trCtx;
    };

    SMenu();
    ~SMenu();
    SMenu(const SMenu&) = delete;
    SMenu& operator=(const SMenu&) = delete;

    // Loads the menu at `address` ("smenu:menu_tray"); false (logged) when
    // it is missing or has no "menuRoot".
    [[nodiscard]] bool LoadMenu(std::string_view address);
    [[nodiscard]] bool LoadMenuFromXml(const pugi::xml_node& menuRoot);
    const std::vector<Item>& Items() const { return items_; }
    const Style& GetStyle() const { return style_; }

    // The first item with that id, searched depth first; nullptr when there
    // is none. The pointer holds until the items change.
    const Item* FindItem(int id) const;
    // Checks or unchecks the item; false when there is no item with that id.
    bool SetChecked(int id, bool checked);
    // Makes `items` the sub-menu of the item (none: a plain item again);
    // false when there is no item with that id. Not while tracking.
    bool SetSubItems(int id, std::vector<Item> items);

    // Shows the menu with its top-left corner at the screen point (moved or
    // flipped to stay inside the work area) and runs a modal loop until the
    // user chooses an item or turns away (Escape at the top level, a press
    // outside the menu, the owner losing the activation). Up and Down move
    // the highlight, Right opens a sub-menu, Left and Escape close one, Enter
    // chooses; hovering or clicking an item with a sub-menu opens it. The
    // chosen id reaches `owner` as WM_COMMAND (id in the low word of wParam)
    // before the call returns. Returns the id, or 0 when dismissed.
    // `flags` is accepted for the usual TPM_ values and not used.
    UINT TrackPopupMenu(UINT flags, int x, int y, HWND owner);
    // While tracking: the window of the menu at that depth (0 the top), or 0.
    HWND GetMenuWindow(std::size_t level = 0) const;

private:
    friend class SMenuWnd;
    [[nodiscard]] SMenuWnd* OpenLevel(const std::vector<Item>& items, CPoint pt, int flipX, int flipY);
    void CloseLevelsFrom(std::size_t level);
    void OpenSubMenu(std::size_t level, int index, bool selectFirst);
    void Choose(UINT id);
    std::size_t Depth() const { return levels_.size(); }
    void ReadItems(const pugi::xml_node& parent, std::vector<Item>& out);
    Item* FindMutable(int id);

    std::vector<Item> items_;
    Style style_;
    // Open levels while tracking, and closed ones kept until the loop ends
    // (they may close from inside their own handlers).
    std::vector<std::unique_ptr<SMenuWnd>> levels_;
    std::vector<std::unique_ptr<SMenuWnd>> closed_;
    HWND owner_ = 0;
    int chainId_ = 0;
    bool tracking_ = false;
    bool ended_ = false;
    UINT result_ = 0;
};

} // namespace SOUI
