/*
 * Cuts the cells of a vertical bar out of the single image held by the base skin.
 */
#include "controls/SSkinVScrollbar.h"

#include "controls/ScrollbarCells.h"

namespace SOUI {

int SSkinVScrollbar::GetIdealSize() const
{
    const SImagePtr& img = GetImage();
    return img ? img->LogicalSize().cx / GetStates() : 0;
}

CRect SSkinVScrollbar::GetPartRect(int part, int state, bool vertical) const
{
    const SImagePtr& img = GetImage();
    if (!img || !vertical || !scrollbar_cells::HasCell(part))
        return {};
    int s = scrollbar_cells::CellState(state, GetStates(), HasInactive());
    // A 30 x 20 image with 3 states has its state 1 thumb from (10, 0) to (20, 10).
    return scrollbar_cells::VerticalCell(img->Size(), GetStates(), s, part);
}

} // namespace SOUI
