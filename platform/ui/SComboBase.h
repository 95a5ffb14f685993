#pragma once

#include "platform/ui/SEvents.h"
#include "platform/ui/SWindow.h"

#include <memory>
#include <string>

namespace SOUI {

class SComboDropDown;

// The part of a combo box that does not depend on what the drop-down shows
// ("combobase"): the box with the current item's text, the drop button at
// its right edge and the drop-down popup under it (above it when there is
// no room below).
//
// Attributes: "dropDown" (1: a drop list whose text is only picked from the
// list, the only kind this toolkit has; kept for the markup), "dropHeight"
// (most height of the drop-down, default 200), "curSel" (the item selected
// at start, -1 for none), "btnSkin" (the drop button, four states; the
// button is as wide as its skin). A click on the box or the button, F4 or
// Alt+Down opens the drop-down; a click on an item picks it, Escape or a
// press outside closes it. Up and Down change the selection while closed.
// A pick by the user raises EventCBSelChange.
class SComboBase : public SWindow {
    SOUI_CLASS_NAME(SComboBase, SWindow, "combobase");

public:
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::ComboBox; }
    SComboBase();
    ~SComboBase() override;
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;
    CSize GetDesiredSize(int wid, int hei) override;

    virtual int GetCurSel() const = 0;
    // Selects an item (-1: none) without raising an event.
    [[nodiscard]] virtual bool SetCurSel(int index) = 0;
    virtual int GetCount() const = 0;
    virtual std::string GetLBText(int index) const = 0;

    // Opens the drop-down (nothing when it is open or the box is disabled).
    void DropDown();
    // Closes the drop-down; `picked` is the item the user picked or -1.
    void CloseUp(int picked = -1);
    bool IsDropdown() const;
    // The handle of the open drop-down popup, 0 when closed.
    HWND GetDropDownHwnd() const;
    bool IsDropList() const { return dropList_; }
    void SetDropList(bool dropList) { dropList_ = dropList; }
    int GetDropHeight() const { return dropHeight_; }
    // The most height of the drop-down; below 0 counts as 0.
    void SetDropHeight(int height) { dropHeight_ = height < 0 ? 0 : height; }
    SSkinObjBase* GetBtnSkin() const { return btnSkin_; }
    void SetBtnSkin(SSkinObjBase* skin) { btnSkin_ = skin; }
    // The drop button's state word (hover, pressed, disabled bits).
    DWORD GetBtnState() const { return btnState_; }
    // The rectangle of the drop button.
    CRect GetDropBtnRect() const;

protected:
    // The content of the drop-down: called when the popup opens, with its
    // root window to fill (the window is `width` wide), and when it closes,
    // to take the content back. Returns the height the content wants.
    virtual int OnDropDownOpening(SWindow& popupRoot, int width) = 0;
    virtual void OnDropDownClosed(SWindow& popupRoot) = 0;
    // The user picked `index` in the drop-down; the default selects it and
    // raises EventCBSelChange when it changed.
    virtual void OnPicked(int index);
    // For the drop-down's content: the user picked `index`; the drop-down
    // closes and the pick is applied once the current input is handled.
    void PickFromDropDown(int index);

    void OnPaint(IRenderTarget& rt) override;
    void OnLButtonDown(UINT flags, CPoint pt) override;
    void OnMouseMove(UINT flags, CPoint pt) override;
    void OnMouseLeave() override;
    bool OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnStateChanged(DWORD oldState, DWORD newState) override;
    void OnDestroy() override;
    CRect GetTextRect() const override;

    int initialSel_ = -1;

private:
    friend class SComboDropDown;
    void SetBtnState(DWORD add, DWORD remove);

    bool dropList_ = true;
    int dropHeight_ = 200;
    SSkinObjBase* btnSkin_ = nullptr;
    DWORD btnState_ = WndState_Normal;
    std::unique_ptr<SComboDropDown> dropDown_;
};

} // namespace SOUI
