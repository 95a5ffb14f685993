/*
 * Draws one skin layer beneath the image button's own painting, chosen by the playing mark and the
 * keyboard focus.
 */
#include "controls/Jt6Button.h"

#include "platform/ui/SHostWnd.h"

namespace SOUI {

void CJt6Button::SetPlaying(bool playing)
{
    playing_ = playing;
    Invalidate();
}

void CJt6Button::OnPaint(IRenderTarget& rt)
{
    SSkinObjBase* skin = GetSkin();
    if (!skin)
        return;
    const SHostWnd* host = GetHostWnd();
    const bool focusMark = IsFocused() && host && host->ShowsFocusCues();
    // Both marks draw image 1 directly, bypassing the fade.
    if (playing_ || focusMark)
        skin->DrawByIndex(rt, GetClientRect(), 1);
    else
        DrawSkinWithFade(rt, GetClientRect());
    SImageButton::OnPaint(rt);
}

} // namespace SOUI
