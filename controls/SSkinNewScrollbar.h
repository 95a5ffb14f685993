#pragma once

#include "platform/ui/SSkinScrollbar.h"

namespace SOUI {

// A thin, arrow-less scroll bar of both orientations ("newScrollbar"):
// "srcVert" names the vertical bar's image (state columns, thumb above,
// rail below), "srcHorz" the horizontal bar's (state rows, thumb left, rail
// right). Nothing is drawn unless both images are set. A value that does not
// load leaves the previous image in place. Colorizing does nothing.
class SSkinNewScrollbar : public SSkinScrollbar {
    SOUI_CLASS_NAME(SSkinNewScrollbar, SSkinScrollbar, "newScrollbar");

public:
    void DrawByState(IRenderTarget& rt, const CRect& rc, DWORD sbState, std::uint8_t alpha) override;
    using SSkinScrollbar::DrawByState;
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;
    void OnColorize(SColor) override {}

    bool HasArrow() const override { return false; }
    // Vertical image width / states for both orientations; 0 without it.
    int GetIdealSize() const override;
    CRect GetPartRect(int part, int state, bool vertical) const override;

    void SetVertImage(SImagePtr image) { vert_ = std::move(image); }
    void SetHorzImage(SImagePtr image) { horz_ = std::move(image); }
    const SImagePtr& GetVertImage() const { return vert_; }
    const SImagePtr& GetHorzImage() const { return horz_; }

private:
    template <void (SSkinNewScrollbar::*Set)(SImagePtr)>
    [[nodiscard]] static bool SetImageAttr(SSkinNewScrollbar& skin, std::string_view value, bool loading);

    SImagePtr vert_;
    SImagePtr horz_;
};

} // namespace SOUI
