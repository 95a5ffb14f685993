#pragma once

#include "platform/ui/SGeometry.h"
#include "platform/ui/SSkinScrollbar.h"

// Cell arithmetic the thin scroll-bar skins share.
namespace SOUI::scrollbar_cells {

// Whether a part has an image in the thin skins (arrows, corner and gripper
// have none).
constexpr bool HasCell(int part)
{
    return part != SB_LINEUP && part != SB_LINEDOWN && part != SB_CORNOR && part != SB_THUMBGRIPPER;
}

constexpr bool IsRail(int part) { return part == SB_PAGEUP || part == SB_PAGEDOWN; }

// The state column (or row) to read: inactive without its own cells, and any
// state beyond the last one, fall back to normal so no read leaves the image.
constexpr int CellState(int state, int states, bool hasInactive)
{
    if (state == SBST_INACTIVE && !hasInactive)
        state = SBST_NORMAL;
    return (state < 0 || state >= states) ? SBST_NORMAL : state;
}

// The cell of a vertical image: state columns, thumb row above, rail row below.
constexpr CRect VerticalCell(CSize image, int states, int state, int part)
{
    int w = image.cx / states;
    int h = image.cy / 2;
    int top = IsRail(part) ? h : 0;
    return {state * w, top, (state + 1) * w, top + h};
}

// The cell of a horizontal image: state rows, thumb column left, rail right.
constexpr CRect HorizontalCell(CSize image, int states, int state, int part)
{
    int h = image.cy / states;
    int w = image.cx / 2;
    int left = IsRail(part) ? w : 0;
    return {left, state * h, left + w, (state + 1) * h};
}

} // namespace SOUI::scrollbar_cells
