/*
 * Draws a scroll bar from two images, one per orientation. DrawByState picks the image and asks
 * GetPartRect for the matching source cell, with the cell arithmetic left to the shared helpers.
 */
#include "controls/SSkinNewScrollbar.h"

#include "controls/ScrollbarCells.h"

namespace SOUI {

// A vertical image 24 pixels wide with 3 states gives 8.
int SSkinNewScrollbar::GetIdealSize() const { return vert_ ? vert_->Width() / GetStates() : 0; }

CRect SSkinNewScrollbar::GetPartRect(int part, int state, bool vertical) const
{
    const SImagePtr& img = vertical ? vert_ : horz_;
    // An empty rectangle stands for a part without a picture.
    if (!img || !scrollbar_cells::HasCell(part))
        return {};
    // The state is brought into range first, because the cell functions multiply by it unchecked.
    int s = scrollbar_cells::CellState(state, GetStates(), HasInactive());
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
    bool vert = EqualsNoCase(name, "srcVert");
    if (vert || EqualsNoCase(name, "srcHorz")) {
        // Loaded into a local first, so a failure leaves the image in use untouched.
        SImagePtr img = LoadImageResource(value);
        if (!img)
            return false;
        (vert ? vert_ : horz_) = std::move(img);
        return true;
    }
    return SSkinScrollbar::SetAttribute(name, value, loading);
}

} // namespace SOUI
