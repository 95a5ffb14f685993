#pragma once

#include "platform/ui/SWindow.h"

#include <string>

namespace SOUI {

// A radio button ("radio"): the radio image beside the text. Radio buttons
// with the same parent and the same "group" name (default empty) form a
// group in which at most one is checked: checking one unchecks the others.
//
// Attributes: "skin" (the radio image, 4 states normal, hover, pressed,
// disabled, or 8: the same unchecked, then checked; SkinIndexFromState), "focusSkin" (drawn
// under the image while focused), "checked", "group", "iconAlign"
// (left / center / right: where the image sits across the control, the text
// to its right) and "iconValign" (top / middle / bottom). A click or Space
// checks the button; a checked button stays checked when clicked again. Each
// change of the check state raises EventSwndStateChanged.
class SRadioBox : public SWindow {
    SOUI_CLASS_NAME(SRadioBox, SWindow, "radio");

public:
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::RadioButton; }
    SRadioBox();
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;
    CSize GetDesiredSize(int wid, int hei) override;

    // Checks this button and unchecks the other members of its group.
    void Check();
    const std::string& GetGroup() const { return group_; }
    void SetGroup(std::string_view group) { group_ = group; }
    // The checked member of this button's group, or nullptr.
    SRadioBox* GetCheckedInGroup() const;
    SSkinObjBase* GetFocusSkin() const { return focusSkin_; }
    void SetFocusSkin(SSkinObjBase* skin) { focusSkin_ = skin; }
    // Where the image sits across and along the control (a gravity).
    void SetIconAlign(int gravity) { iconAlign_ = gravity; }
    void SetIconVAlign(int gravity) { iconValign_ = gravity; }

protected:
    void OnPaint(IRenderTarget& rt) override;
    void OnLButtonUp(UINT flags, CPoint pt) override;
    bool OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnStateChanged(DWORD oldState, DWORD newState) override;
    void DrawFocus(IRenderTarget& rt) override;
    CRect GetTextRect() const override;
    // The rectangle of the radio image.
    virtual CRect GetIconRect() const;

    SSkinObjBase* focusSkin_ = nullptr;
    int iconAlign_ = 0;  // 0 left, 1 center, 2 right
    int iconValign_ = 1; // 0 top, 1 middle, 2 bottom

private:
    std::string group_;
};

} // namespace SOUI
