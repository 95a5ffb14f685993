/*
 * Draws a scroll bar from two images, one for each orientation. DrawByState unpacks the state word
 * into part, state and orientation, GetPartRect turns those into a source cell, and DrawPart
 * paints it. The images come from the setters, either directly or through SetAttribute.
 */
#include "controls/SSkinNewScrollbar.h"

#include "controls/ScrollbarCells.h"

namespace SOUI {

// "srcVert" and "srcHorz": an image address; one that does not load is
// refused and the image kept.
template <void (SSkinNewScrollbar::*Set)(SImagePtr)>
bool SSkinNewScrollbar::SetImageAttr(SSkinNewScrollbar& skin, std::string_view value, bool)
{
    SImagePtr img = LoadImageResource(value);
    if (!img)
        return false;
    (skin.*Set)(std::move(img));
    return true;
}

// An image 36 wide with 4 states gives 9. The division needs a state count other than zero.
int SSkinNewScrollbar::GetIdealSize() const { return vert_ ? vert_->LogicalSize().cx / GetStates() : 0; }

CRect SSkinNewScrollbar::GetPartRect(int part, int state, bool vertical) const
{
    const SImagePtr& img = vertical ? vert_ : horz_;
    if (!img || !scrollbar_cells::HasCell(part))
        return {};
    // Must come before the cell arithmetic, which does no range check of its own: the state
    // becomes a valid column or row number here.
    int s = scrollbar_cells::CellState(state, GetStates(), HasInactive());
    // For a 40 x 30 horizontal image with 3 states, the rail in state 1 is the cell from (20, 10)
    // to (40, 20).
    return vertical ? scrollbar_cells::VerticalCell(img->Size(), GetStates(), s, part)
                    : scrollbar_cells::HorizontalCell(img->Size(), GetStates(), s, part);
}

void SSkinNewScrollbar::DrawByState(IRenderTarget& rt, const CRect& rc, DWORD sbState, std::uint8_t alpha)
{
    if (!vert_ || !horz_)
        return;
    bool vertical = SbIsVertical(sbState);
    const SImage& img = vertical ? *vert_ : *horz_;
    DrawPart(rt, img, rc, GetPartRect(SbPartOf(sbState), SbStateOf(sbState), vertical), vertical, alpha);
}

bool SSkinNewScrollbar::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<SSkinNewScrollbar> kAttributes[] = {
        {"srcVert", SetImageAttr<&SSkinNewScrollbar::SetVertImage>},
        {"srcHorz", SetImageAttr<&SSkinNewScrollbar::SetHorzImage>},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SSkinScrollbar::SetAttribute(name, value, loading);
}

} // namespace SOUI
