/*
 * Paints the background, then the share of the bar that the value has reached.
 */
#include "controls/QvProgress.h"

#include <cstdint>

namespace SOUI {

void QvProgress::OnPaint(IRenderTarget& rt)
{
    const CRect rc = GetClientRect();
    if (SSkinObjBase* bg = GetBkgndSkin())
        bg->DrawByIndex(rt, rc, 0);
    SSkinObjBase* pos = GetPosSkin();
    if (!pos || value_ <= min_ || max_ <= min_)
        return;
    const std::int64_t extent = vertical_ ? rc.Height() : rc.Width();
    // For 0 to 200, value 50 and 100 pixels, fill is 25; 64 bits keep the product from
    // overflowing.
    const int fill = static_cast<int>((std::int64_t(value_) - min_) * extent / (std::int64_t(max_) - min_));
    CRect part = rc;
    if (vertical_)
        part.top = rc.bottom - fill;
    else
        part.right = rc.left + fill;
    pos->DrawByIndex(rt, part, 0);
}

} // namespace SOUI
