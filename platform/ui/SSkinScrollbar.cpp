#include "platform/ui/SSkinScrollbar.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/IRenderTarget.h"
#include "platform/ui/TextParse.h"

namespace SOUI {

// One row each for normal, hover, pushed and disabled; an image with an inactive row needs
// "states" set to 5.
SSkinScrollbar::SSkinScrollbar() { SetStates(4); }

namespace {
// Column of a part in the nine-column grid; -1 for parts without an image.
int ColumnOf(int part, bool vertical)
{
    int base = vertical ? 0 : 4;
    switch (part) {
    case SB_LINEUP: return base + 0;
    case SB_LINEDOWN: return base + 1;
    case SB_PAGEUP:
    case SB_PAGEDOWN: return base + 2;
    case SB_THUMBTRACK: return base + 3;
    case SB_CORNOR: return 8;
    default: return -1;
    }
}
} // namespace

CRect SSkinScrollbar::GetPartRect(int part, int state, bool vertical) const
{
    const SImagePtr& img = GetImage();
    int col = ColumnOf(part, vertical);
    if (!img || col < 0)
        return {};
    // Without its own row, state 4 would point below the last row of a four-state image.
    if (state == SBST_INACTIVE && !hasInactive_)
        state = SBST_NORMAL;
    // A 144 x 64 image with 4 states has 16 x 16 cells. The horizontal thumb is column 7, so its
    // hover cell runs from (112, 16) to (128, 32).
    int w = img->Width() / 9;
    int h = img->Height() / GetStates();
    return {col * w, state * h, (col + 1) * w, (state + 1) * h};
}

int SSkinScrollbar::GetIdealSize() const
{
    const SImagePtr& img = GetImage();
    return img ? img->LogicalSize().cx / 9 : 0;
}

void SSkinScrollbar::DrawPart(IRenderTarget& rt, const SImage& image, const CRect& rc, const CRect& src, bool vertical,
                              std::uint8_t alpha) const
{
    if (src.IsRectEmpty() || rc.IsRectEmpty())
        return;
    // Only the ends along the axis are kept; across it the margins are 0, so the cell stretches or
    // tiles to the bar's thickness.
    CRect margins = vertical ? CRect(0, margin_, 0, margin_) : CRect(margin_, 0, margin_, 0);
    rt.DrawNinePatch(image, rc, src, margins, IsTile(), alpha);
}

void SSkinScrollbar::DrawByState(IRenderTarget& rt, const CRect& rc, DWORD sbState, std::uint8_t alpha)
{
    const SImagePtr& img = GetImage();
    if (!img)
        return;
    int part = SbPartOf(sbState);
    bool vertical = SbIsVertical(sbState);
    int state = SbStateOf(sbState);
    DrawPart(rt, *img, rc, GetPartRect(part, state, vertical), vertical, alpha);
    if (part == SB_THUMBTRACK && hasGripper_) {
        CRect g = GetPartRect(SB_THUMBGRIPPER, state, vertical);
        if (!g.IsRectEmpty()) {
            const CPoint c = rc.CenterPoint();
            const int w = img->ToLogical(g.Width()), h = img->ToLogical(g.Height());
            const CRect dst(c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h);
            rt.DrawImage(*img, dst, g, alpha);
        }
    }
}

void SSkinScrollbar::DrawByIndex(IRenderTarget& rt, const CRect& rc, int index, std::uint8_t alpha)
{
    // A plain index carries no part or direction, so it is shown as the state of a vertical thumb.
    DrawByState(rt, rc, MakeSbState(SB_THUMBTRACK, index, true), alpha);
}

bool SSkinScrollbar::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<SSkinScrollbar> kAttributes[] = {
        {"margin", controls::SetInt<&SSkinScrollbar::SetMargin, 0>},
        {"hasGripper", controls::SetBool<&SSkinScrollbar::SetHasGripper>},
        {"hasInactive", controls::SetBool<&SSkinScrollbar::SetHasInactive>},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SSkinImgList::SetAttribute(name, value, loading);
}

} // namespace SOUI
