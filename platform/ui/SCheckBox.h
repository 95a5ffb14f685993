#pragma once

#include "platform/ui/SWindow.h"

namespace SOUI {

// A check box ("check"): the check image at the left, the text beside it.
// "skin" is the check image with 4 states (normal, hover, pressed, disabled;
// checked shows pressed) or 8 (the same for unchecked, then checked; see
// SkinIndexFromState); "focusSkin" is drawn under
// the check image while focused; "checked" sets the check state. A click
// toggles the check, which raises EventSwndStateChanged.
class SCheckBox : public SWindow {
    SOUI_CLASS_NAME(SCheckBox, SWindow, "check");

public:
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::CheckBox; }
    SCheckBox();
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;
    CSize GetDesiredSize(int wid, int hei) override;
    SSkinObjBase* GetFocusSkin() const { return focusSkin_; }
    void SetFocusSkin(SSkinObjBase* skin) { focusSkin_ = skin; }

protected:
    void OnPaint(IRenderTarget& rt) override;
    void OnLButtonUp(UINT flags, CPoint pt) override;
    bool OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void DrawFocus(IRenderTarget& rt) override;
    CRect GetTextRect() const override;
    // The rectangle of the check image.
    CRect GetCheckRect() const;

private:
    SSkinObjBase* focusSkin_ = nullptr;
};

} // namespace SOUI
