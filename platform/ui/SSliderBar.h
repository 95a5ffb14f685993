#pragma once

#include "platform/ui/SEvents.h"
#include "platform/ui/SProgress.h"

namespace SOUI {

// A slider ("sliderbar"): a progress bar with a thumb the user drags.
//
// Attributes beside the progress bar's ("min", "max", "value", "vertical",
// "bkgndSkin" for the rail, "posSkin" for the filled part): "thumbSkin"
// (four states: normal, hover, pressed, disabled) and "thumbInRail" 1 (the
// filled part and the rail background reach the ends of the control instead
// of stopping half a thumb short).
//
// Geometry along the axis, with L the control's length, T the thumb's length,
// H = T / 2 and P = (L - T) * (value - min) / (max - min):
//   rail  H .. L-H          filled part  (thumbInRail ? 0 : H) .. P+H
//   thumb P .. P+T          rail background  thumbInRail ? 0..L : H..L-H
// A vertical slider measures the filled part and the thumb up from the
// bottom. Across the axis every part is centred in the larger of the thumb's
// and the rail background's thickness; all but the thumb have the rail
// background's thickness.
//
// Input: a press on the thumb starts a drag; a press on the rail moves the
// value there and starts a drag from it; dragging, the wheel (one step of
// (max - min) / 10, at least 1, per notch) and the arrow, Page, Home and End
// keys move the value. Every change made by the user raises EventSliderPos;
// SetValue raises nothing.
class SSliderBar : public SProgress {
    SOUI_CLASS_NAME(SSliderBar, SProgress, "sliderbar");

public:
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::Slider; }
    // The text or tip, else "Slider".
    std::string GetAccessibleName() const override;
    // Sets the value as a drag would, EventSliderPos included.
    bool SetAccessibleValue(int value) override;
    // Parts of the slider, for GetPartRect and HitTest.
    enum Part : int { SC_RAIL = 0, SC_SELECT = 1, SC_THUMB = 2, SC_RAILBACK = 3 };

    SSliderBar();
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;
    CSize GetDesiredSize(int wid, int hei) override;

    // The rectangle of a part in host client coordinates.
    CRect GetPartRect(int part) const;
    // The thumb if it holds `pt`, else the filled part, else the rail; -1 outside.
    int HitTest(CPoint pt) const;
    // The value under `pt` along the rail: min + (max - min + 1) * d / R with
    // d the distance from the rail's start and R the rail's length, clamped.
    int ValueFromPoint(CPoint pt) const;

    SSkinObjBase* GetThumbSkin() const { return thumbSkin_; }
    // Both repaint.
    void SetThumbSkin(SSkinObjBase* skin);
    bool IsThumbInRail() const { return thumbInRail_; }
    void SetThumbInRail(bool inRail);
    bool IsDragging() const { return dragging_; }
    int GetHoverPart() const { return hoverPart_; }

protected:
    void OnPaint(IRenderTarget& rt) override;
    void OnLButtonDown(UINT flags, CPoint pt) override;
    void OnLButtonUp(UINT flags, CPoint pt) override;
    void OnMouseMove(UINT flags, CPoint pt) override;
    void OnMouseLeave() override;
    bool OnMouseWheel(UINT flags, short delta, CPoint pt) override;
    bool OnKeyDown(UINT vk, UINT repeat, UINT flags) override;

    // Sets the value through the clamping setter and raises EventSliderPos
    // with the resulting value.
    void SetValueByUser(int value);
    // The thumb's size: its skin's, or a square of the control's thickness.
    CSize ThumbSize() const;

    SSkinObjBase* thumbSkin_ = nullptr;
    bool thumbInRail_ = false;
    bool dragging_ = false;
    CPoint dragOrigin_;
    int dragStartValue_ = 0;
    int hoverPart_ = -1;
};

} // namespace SOUI
