/*
 * Implements a push button that fades between its normal and hover images and fires a command
 * event on Enter or Space. A hover change starts the fade and registers the button for timeline
 * frames; each frame raises fadeAlpha_ and repaints until the fade ends. A fadeAlpha_ of 255 means
 * no fade is running, and inTimeline_ records the registration so that it is made and undone once.
 */
#include "platform/ui/SButton.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/TextParse.h"

#include <algorithm>

namespace SOUI {

SButton::SButton()
{
    SetFocusable(true);
    SetTextMode(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Unregisters the button, so the timeline keeps no pointer to a deleted object.
SButton::~SButton() { StopFade(); }

bool SButton::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<SButton> kAttributes[] = {
        {"animate", [](SButton& b, std::string_view v, bool) { return b.SetAnimate(text::ParseBool(v)), true; }},
        {"animateStep", controls::SetInt<&SButton::SetAnimateStep>},
        {"accel", [](SButton& b, std::string_view v, bool) { return b.SetAccel(v), true; }},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SWindow::SetAttribute(name, value, loading);
}

void SButton::SetAnimate(bool animate)
{
    animate_ = animate;
    if (!animate_)
        StopFade();
}

// Refuses zero and negative steps, with which a fade would never reach its end.
bool SButton::SetAnimateStep(int step)
{
    if (step <= 0)
        return false;
    animateStep_ = step;
    return true;
}

void SButton::OnStateChanged(DWORD oldState, DWORD newState)
{
    SWindow::OnStateChanged(oldState, newState);
    // XOR keeps the bits that differ, so this holds for entering and leaving alike.
    bool hoverChanged = ((oldState ^ newState) & WndState_Hover) != 0;
    bool plain = !(newState & (WndState_PushDown | WndState_Check | WndState_Disable));
    if (animate_ && hoverChanged && plain && GetSkin()) {
        // A hover change during a fade restarts it from 50 without registering again.
        fadeAlpha_ = 50;
        if (!inTimeline_)
            if (SApplication* app = SApplication::Instance()) {
                app->RegisterTimelineHandler(this);
                inTimeline_ = true;
            }
    } else if (!plain) {
        // Pushed, checked and disabled buttons show their own image at once. Other changes, with
        // hover untouched, let a running fade go on.
        StopFade();
    }
}

bool SButton::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    SApplication* app = SApplication::Instance();
    const UINT modifiers = app ? app->CurrentKeyModifiers() : 0;
    // A button with neither id nor name fires nothing here; its keys, like those pressed with a
    // modifier, go to the base class.
    if ((vk == VK_RETURN || vk == VK_SPACE) && modifiers == 0 && (GetID() != 0 || !GetName().empty())) {
        EventCmd cmd(this);
        FireEvent(cmd);
        return true;
    }
    return SWindow::OnKeyDown(vk, repeat, flags);
}

void SButton::OnNextFrame()
{
    // Summed as int so it cannot wrap: from 50 in steps of 25 it reaches 250, and the ninth
    // frame's 275 ends the fade.
    int next = fadeAlpha_ + animateStep_;
    if (next > 254) {
        StopFade();
    } else {
        fadeAlpha_ = std::uint8_t(next);
    }
    // Also needed after StopFade, to paint the final state.
    Invalidate();
}

void SButton::StopFade()
{
    fadeAlpha_ = 255;
    if (inTimeline_) {
        if (SApplication* app = SApplication::Instance())
            app->UnregisterTimelineHandler(this);
        inTimeline_ = false;
    }
}

void SButton::OnDestroy()
{
    StopFade();
    SWindow::OnDestroy();
}

void SButton::DrawSkinWithFade(IRenderTarget& rt, const CRect& rc)
{
    SSkinObjBase* skin = GetSkin();
    if (!skin)
        return;
    std::uint8_t skinAlpha = skin->GetAlpha();
    if (fadeAlpha_ == 255) {
        skin->DrawByIndex(rt, rc, skin->StateIndex(GetState()), skinAlpha);
        return;
    }
    // Cross-fade between the normal and the hover image.
    std::uint8_t f = std::uint8_t((fadeAlpha_ * skinAlpha) / 256);
    skin->DrawByIndex(rt, rc, 0, skinAlpha);
    bool hovered = (GetState() & WndState_Hover) != 0;
    skin->DrawByIndex(rt, rc, 1, hovered ? f : std::uint8_t(skinAlpha - f));
}

void SButton::OnPaint(IRenderTarget& rt)
{
    if (GetBkgndColor().IsValid())
        rt.FillRect(GetWindowRect(), GetBkgndColor());
    DrawSkinWithFade(rt, GetWindowRect());
    if (!GetWindowText().empty())
        DrawText(rt, GetWindowText(), GetTextRect(), GetTextMode());
}

} // namespace SOUI
