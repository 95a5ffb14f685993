#pragma once

#include "controls/TwoFaceButton.h"

#include "platform/ui/SCheckBox.h"

namespace SOUI {

// A two-face check button ("qvcheckbtn", see TwoFaceButton).
//
// Input: a click toggles the check only with "autoCheck" set, and only when
// the button is released over the control it was pressed on. Space toggles
// with "autoCheck" and raises EventCmd either way; other keys go on to the
// window (Tab moves the focus on).
class QvCheckButton : public TwoFaceButton<SCheckBox> {
    SOUI_CLASS_NAME(QvCheckButton, SCheckBox, "qvcheckbtn");

protected:
    void OnLButtonUp(UINT flags, CPoint pt) override;
    bool OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
};

} // namespace SOUI
