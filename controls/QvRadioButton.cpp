/*
 * Checks an unchecked button on mouse release or focus, before the base class handles the message,
 * when automatic checking is on.
 */
#include "controls/QvRadioButton.h"

namespace SOUI {

void QvRadioButton::OnLButtonUp(UINT flags, CPoint pt)
{
    if (Faces().AutoCheck() != 0 && !IsChecked())
        Check();
    SWindow::OnLButtonUp(flags, pt);
}

void QvRadioButton::OnSetFocus()
{
    if (Faces().AutoCheck() != 0 && !IsChecked())
        Check();
    SRadioBox::OnSetFocus();
    Invalidate();
}

} // namespace SOUI
