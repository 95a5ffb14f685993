#include "controls/Jt6Button.h"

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
    if (playing_)
        skin->DrawByIndex(rt, GetClientRect(), 1);
    else
        DrawSkinWithFade(rt, GetClientRect());
    SImageButton::OnPaint(rt);
}

} // namespace SOUI
