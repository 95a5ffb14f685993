/*
 * Toggles the check on mouse release and on Space, subject to autoCheck.
 */
#include "controls/QvCheckButton.h"

namespace SOUI {

void QvCheckButton::OnLButtonUp(UINT flags, CPoint pt)
{
    // Toggling comes before the base handler, so whatever that triggers sees the new check.
    if (Faces().AutoCheck() != 0 && (GetState() & WndState_PushDown) && GetWindowRect().PtInRect(pt))
        SetCheck(!IsChecked());
    SWindow::OnLButtonUp(flags, pt);
}

bool QvCheckButton::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    if (vk != VK_SPACE)
        return TwoFaceButton<SCheckBox>::OnKeyDown(vk, repeat, flags);
    if (Faces().AutoCheck() != 0)
        SetCheck(!IsChecked());
    EventCmd evt(this);
    FireEvent(evt);
    return true;
}

} // namespace SOUI
