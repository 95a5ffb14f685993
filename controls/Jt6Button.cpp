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
    const CRect rc = GetClientRect();
    const std::uint8_t fade = GetFadeAlpha();
    if (playing_) {
        skin->DrawByIndex(rt, rc, 1);
    } else if (fade == 255) {
        skin->DrawByIndex(rt, rc, SkinIndexFromState(GetState()));
    } else {
        // The hover image fades in over the normal one (or out again).
        const std::uint8_t alpha = skin->GetAlpha();
        const auto f = static_cast<std::uint8_t>(fade * alpha / 256);
        skin->DrawByIndex(rt, rc, 0, alpha);
        skin->DrawByIndex(rt, rc, 1, (GetState() & WndState_Hover) ? f : std::uint8_t(alpha - f));
    }
    SImageButton::OnPaint(rt);
}

} // namespace SOUI
