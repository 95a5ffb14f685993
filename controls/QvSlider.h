#pragma once

#include "platform/ui/SSliderBar.h"

namespace SOUI {

class SSimpleToolTip;

// The program's slider ("qvslider"): the toolkit slider's data, attributes
// and part geometry with painting and input of its own.
//
// - Every layer (rail background, filled part, thumb) is drawn in one common
//   state: disabled 3, dragging 2, hover over the thumb 1, else 0. No text.
// - A vertical slider runs from the bottom (min) to the top (max).
// - A press on the thumb starts a drag without changing the value; a press
//   on the rail sets the value under the point, raises EventSliderPos and
//   drags from there. Dragging raises EventSliderPos on each change.
// - The wheel moves by 2 per message (a delta of 0 counts as up); Page
//   Up/Down by a fifth of the range, Home to max, End to min, Left/Down and
//   Up/Right by 1. Each wheel message and handled key raises EventSliderPos,
//   also when the value did not change.
// - With "showPercent" 1 a shared value tip ("75", no percent sign) follows
//   the thumb while the mouse is on it or drags it.
// A range of length 0 or a rail of length 0 leaves the value where it is on
// presses and drags.
class QvSlider : public SSliderBar {
    SOUI_CLASS_NAME(QvSlider, SSliderBar, "qvslider");

public:
    ~QvSlider() override;

    // The tip in use, or nullptr before the first show (for tests).
    SSimpleToolTip* GetValueTip() const { return tip_; }

protected:
    void OnPaint(IRenderTarget& rt) override;
    void OnLButtonDown(UINT flags, CPoint pt) override;
    void OnLButtonUp(UINT flags, CPoint pt) override;
    void OnMouseMove(UINT flags, CPoint pt) override;
    void OnMouseLeave() override;
    bool OnMouseWheel(UINT flags, short delta, CPoint pt) override;
    bool OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnDestroy() override;

private:
    // The rail's length along the axis.
    int RailLength() const;
    // Sets `value` through the clamping setter and raises EventSliderPos
    // with the result.
    void SetAndNotify(int value);
    void ShowValueTip();
    void HideValueTip();
    void ReleaseValueTip();

    SSimpleToolTip* tip_ = nullptr;
};

} // namespace SOUI
