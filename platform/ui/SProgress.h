#pragma once

#include "platform/ui/SWindow.h"

namespace SOUI {

// A progress bar ("progress"): "bkgndSkin" over the whole client rectangle,
// "posSkin" over the filled part, (value - min) / (max - min) of the length
// ("vertical" 1 fills from the bottom). "showPercent" 1 draws the percentage.
class SProgress : public SWindow {
    SOUI_CLASS_NAME(SProgress, SWindow, "progress");

public:
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::ProgressBar; }
    // The text or tip, else "Progress".
    std::string GetAccessibleName() const override;
    bool GetAccessibleValue(AccessibleValue& value) const override;
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;
    CSize GetDesiredSize(int wid, int hei) override;

    // Stores value clamped into [min, max] and repaints; raises no event.
    bool SetValue(int value);
    int GetValue() const { return value_; }
    void SetRange(int min, int max);
    void GetRange(int* min, int* max) const;
    int GetMin() const { return min_; }
    int GetMax() const { return max_; }
    bool IsVertical() const { return vertical_; }
    void SetVertical(bool vertical) { vertical_ = vertical; }
    bool IsShowPercent() const { return showPercent_; }
    void SetShowPercent(bool show) { showPercent_ = show; }
    SSkinObjBase* GetBkgndSkin() const { return bkgndSkin_; }
    void SetBkgndSkin(SSkinObjBase* skin) { bkgndSkin_ = skin; }
    SSkinObjBase* GetPosSkin() const { return posSkin_; }
    void SetPosSkin(SSkinObjBase* skin) { posSkin_ = skin; }

protected:
    void OnPaint(IRenderTarget& rt) override;

    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
    bool vertical_ = false;
    bool showPercent_ = false;
    SSkinObjBase* bkgndSkin_ = nullptr;
    SSkinObjBase* posSkin_ = nullptr;
};

} // namespace SOUI
