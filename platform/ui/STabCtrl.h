#pragma once

#include "platform/ui/SEvents.h"
#include "platform/ui/SWindow.h"

#include <string>

namespace SOUI {

// One page of a tab control ("page"): a window with a "title" (translated
// like window texts) shown on its tab.
class STabPage : public SWindow {
    SOUI_CLASS_NAME(STabPage, SWindow, "page");

public:
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;
    const std::string& GetTitle() const { return title_; }
    void SetTitle(std::string_view title);

private:
    std::string title_;
};

// Pages with a row (or column) of tabs ("tabctrl"); one page shows at a time
// and a click on a tab selects its page.
//
// Attributes: "tabAlign" (top, bottom, left or right: where the tabs are),
// "tabWidth" and "tabHeight" (the size of every tab; a tabHeight of 0 with
// the tabs at the top or bottom hides them), "tabInterSize" (the gap
// between tabs) and "tabInterSkin" (drawn centred in each gap), "tabPos"
// (offset of the first tab along the row, optionally a second value across
// it), "tabSkin" (states: 0 normal, 1 hover, 2 selected, 3 disabled),
// "curSel", "dotted" (1: a dotted frame marks the selected tab while the
// control has the focus), "colorText" (and the hover, push and disabled text
// colours) for the titles, drawn centred. The children are "page" elements;
// pages fill the space beside the tabs.
class STabCtrl : public SWindow {
    SOUI_CLASS_NAME(STabCtrl, SWindow, "tabctrl");

public:
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::PageTabList; }
    int GetAccessibleItemCount() const override { return GetItemCount(); }
    std::string GetAccessibleItemName(int index) const override;
    bool IsAccessibleItemSelected(int index) const override { return index == curSel_; }
    CRect GetAccessibleItemRect(int index) const override { return GetTitleRect(index); }
    bool DoAccessibleItemAction(int index) override { return SetCurSel(index); }
    enum Align : int { AlignTop = 0, AlignLeft = 1, AlignBottom = 2, AlignRight = 3 };

    STabCtrl();
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;

    // The setters of the attributes above place the pages again or repaint
    // as the change needs, at once.
    void SetTabAlign(Align align);
    void SetTabWidth(int width) { SetTabMetric(tabWidth_, width); }
    void SetTabHeight(int height) { SetTabMetric(tabHeight_, height); }
    void SetTabInterSize(int size) { SetTabMetric(tabInterSize_, size); }
    // Offset of the first tab along the row and across it.
    void SetTabPos(int along, int across);
    void SetDotted(bool dotted) { dotted_ = dotted; }
    void SetTabSkin(SSkinObjBase* skin);
    void SetTabInterSkin(SSkinObjBase* skin);

    int GetItemCount() const;
    STabPage* GetItem(int index) const;
    // Adds a page built from markup (a "page" element) at `index` (-1: at the
    // end) and returns its index, or -1 when the markup is no page.
    [[nodiscard]] int InsertItem(std::string_view xml, int index = -1);
    [[nodiscard]] bool RemoveItem(int index);
    // Shows page `index`; raises EventTabSelChanged when it changed.
    // Returns false for an index out of range.
    [[nodiscard]] bool SetCurSel(int index);
    [[nodiscard]] bool SetCurSel(std::string_view pageName);
    int GetCurSel() const { return curSel_; }
    // Shows the next (or previous) page, wrapping around (Ctrl+Tab and
    // Ctrl+Shift+Tab); false with fewer than two pages.
    [[nodiscard]] bool SwitchPage(bool forward);
    // The rectangle of a tab in host client coordinates.
    CRect GetTitleRect(int index) const;
    // The tab at `pt`, or -1.
    int HitTest(CPoint pt) const;
    // The space the pages fill.
    CRect GetPageRect() const;
    int GetHoverTab() const { return hover_; }

protected:
    void OnPaint(IRenderTarget& rt) override;
    void OnLButtonDown(UINT flags, CPoint pt) override;
    void OnMouseMove(UINT flags, CPoint pt) override;
    void OnMouseLeave() override;
    bool OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnSize(CSize size) override;
    void OnInitFinished(const pugi::xml_node& node) override;
    // Paints one tab.
    virtual void DrawItem(IRenderTarget& rt, const CRect& rc, int index, DWORD state);

private:
    bool IsHorizontal() const { return align_ == AlignTop || align_ == AlignBottom; }
    void SetTabMetric(int& field, int value);
    // Gives every page the page rectangle and shows only the current one.
    void UpdatePages();

    int align_ = AlignTop;
    int tabWidth_ = 0;
    int tabHeight_ = 0;
    int tabInterSize_ = 0;
    int tabPos_ = 0;
    int tabPosAcross_ = 0;
    int curSel_ = 0;
    int hover_ = -1;
    bool dotted_ = false;
    SSkinObjBase* tabSkin_ = nullptr;
    SSkinObjBase* tabInterSkin_ = nullptr;
};

} // namespace SOUI
