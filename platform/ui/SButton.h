#pragma once

#include "platform/ui/ITimelineHandler.h"
#include "platform/ui/SWindow.h"

namespace SOUI {

// A push button ("button"): its skin by state, its text centred. With
// "animate" 1 a change between normal and hover fades: the fade value starts
// at 50 and grows by "animateStep" (default 25) each animation frame until it
// passes 254, when it becomes 255 (no fade). "accel" is stored for the
// program's accelerator display.
class SButton : public SWindow, public ITimelineHandler {
    SOUI_CLASS_NAME(SButton, SWindow, "button");

public:
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::PushButton; }
    SButton();
    ~SButton() override;
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;

    // 0..255; 255 means no fade is running.
    std::uint8_t GetFadeAlpha() const { return fadeAlpha_; }
    bool IsAnimate() const { return animate_; }
    // Turning the fade off stops a running one.
    void SetAnimate(bool animate);
    int GetAnimateStep() const { return animateStep_; }
    // False, and the step kept, for a step below 1.
    [[nodiscard]] bool SetAnimateStep(int step);
    const std::string& GetAccel() const { return accel_; }
    void SetAccel(std::string_view accel) { accel_ = accel; }

    void OnNextFrame() override;

protected:
    void OnPaint(IRenderTarget& rt) override;
    void OnStateChanged(DWORD oldState, DWORD newState) override;
    // Return (and the keypad's Enter) or Space without modifiers clicks the
    // button: EventCmd, as a click raises it.
    bool OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnDestroy() override;
    // Draws the skin for the current state with the fade rules.
    void DrawSkinWithFade(IRenderTarget& rt, const CRect& rc);
    void StopFade();

private:
    bool animate_ = false;
    int animateStep_ = 25;
    std::uint8_t fadeAlpha_ = 255;
    bool inTimeline_ = false;
    std::string accel_;
};

} // namespace SOUI
