#pragma once

#include "controls/TwoFaceButton.h"

#include "platform/ui/SRadioBox.h"

namespace SOUI {

// A two-face radio button ("qvradiobtn", see TwoFaceButton). Grouping and
// keys are the radio box's. With "autoCheck" set, releasing the mouse button
// (wherever it is released) and receiving the focus check an unchecked
// button.
class QvRadioButton : public TwoFaceButton<SRadioBox> {
    SOUI_CLASS_NAME(QvRadioButton, SRadioBox, "qvradiobtn");

protected:
    void OnLButtonUp(UINT flags, CPoint pt) override;
    void OnSetFocus() override;
};

} // namespace SOUI
