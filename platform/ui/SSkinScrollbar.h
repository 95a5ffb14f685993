#pragma once

#include "platform/ui/SSkinImgList.h"

namespace SOUI {

// Scroll-bar parts, as a scroll bar asks its skin to draw them.
enum ScrollBarPart : int {
    SB_LINEUP = 0,   // arrow button at the top or left
    SB_LINEDOWN = 1, // arrow button at the bottom or right
    SB_PAGEUP = 2,   // rail before the thumb
    SB_PAGEDOWN = 3, // rail after the thumb
    SB_THUMBTRACK = 5,
    SB_CORNOR = 10,
    SB_THUMBGRIPPER = 11,
};
// Scroll-bar part states.
enum ScrollBarState : int { SBST_NORMAL = 0, SBST_HOVER = 1, SBST_PUSHDOWN = 2, SBST_DISABLE = 3, SBST_INACTIVE = 4 };

// The state word a scroll bar passes to SSkinObjBase::DrawByState: part in
// the low 16 bits, state in bits 16-23, vertical flag in bits 24-31.
constexpr DWORD MakeSbState(int part, int state, bool vertical)
{
    return (DWORD(part) & 0xFFFFu) | ((DWORD(state) & 0xFFu) << 16) | (vertical ? 0x01000000u : 0u);
}
constexpr int SbPartOf(DWORD sbState) { return int(sbState & 0xFFFFu); }
constexpr int SbStateOf(DWORD sbState) { return int((sbState >> 16) & 0xFFu); }
constexpr bool SbIsVertical(DWORD sbState) { return ((sbState >> 24) & 0xFFu) != 0; }

// The toolkit's scroll-bar skin. Its image is a grid of nine columns and one
// row per state ("states", default 4): columns 0-3 are the vertical bar's up
// arrow, down arrow, rail and thumb, 4-7 the horizontal bar's left arrow,
// right arrow, rail and thumb, 8 the corner. "margin" is the unscaled end
// length of rail and thumb along the bar's axis; "hasGripper" draws a
// gripper centred on the thumb; "hasInactive" 0 draws the inactive state as
// the normal one.
class SSkinScrollbar : public SSkinImgList {
    SOUI_CLASS_NAME(SSkinScrollbar, SSkinImgList, "scrollbar");

public:
    SSkinScrollbar();

    // Draws the part of a packed state word (MakeSbState) into `rc` as a
    // nine-patch with `margin` kept at both ends along the axis.
    void DrawByState(IRenderTarget& rt, const CRect& rc, DWORD sbState, std::uint8_t alpha) override;
    using SSkinObjBase::DrawByState;
    void DrawByIndex(IRenderTarget& rt, const CRect& rc, int index, std::uint8_t alpha) override;
    using SSkinObjBase::DrawByIndex;
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;

    // Whether the bar has arrow buttons to lay out.
    virtual bool HasArrow() const { return true; }
    // The bar's thickness.
    virtual int GetIdealSize() const;
    // The source rectangle of a part in a state; empty draws nothing.
    virtual CRect GetPartRect(int part, int state, bool vertical) const;

    int GetMargin() const { return margin_; }
    void SetMargin(int margin) { margin_ = margin; }
    bool HasGripper() const { return hasGripper_; }
    void SetHasGripper(bool gripper) { hasGripper_ = gripper; }
    bool HasInactive() const { return hasInactive_; }
    void SetHasInactive(bool inactive) { hasInactive_ = inactive; }

protected:
    // Draws `src` of `image` into `rc` as the bar's nine-patch: `margin` at
    // both ends along the axis, the middle stretched or tiled.
    void DrawPart(IRenderTarget& rt, const SImage& image, const CRect& rc, const CRect& src, bool vertical,
                  std::uint8_t alpha) const;

private:
    int margin_ = 0;
    bool hasGripper_ = false;
    bool hasInactive_ = false;
};

} // namespace SOUI
