/*
 * Draws a bordered image by cutting source and target into a three by three grid and passing each
 * non-empty cell to DrawImage or TileImage, which the concrete render target supplies.
 */
#include "platform/ui/IRenderTarget.h"

#include <algorithm>

namespace SOUI {

void IRenderTarget::DrawNinePatch(const SImage& image, const CRect& dst, const CRect& src, const CRect& margins,
                                  bool tile, std::uint8_t alpha)
{
    if (dst.IsRectEmpty() || src.IsRectEmpty())
        return;
    // Borders wider than the target shrink proportionally so they never overlap.
    const int ml = margins.left, mr = margins.right, mt = margins.top, mb = margins.bottom;
    int dl = ml, dr = mr, dt = mt, db = mb;
    // Margins 30 and 10 on a target 20 wide become 20 * 30 / 40 = 15 and 20 - 15 = 5; taking the
    // remainder keeps the sum exact despite integer division.
    if (dl + dr > dst.Width() && dl + dr > 0) {
        dl = dst.Width() * ml / (ml + mr);
        dr = dst.Width() - dl;
    }
    if (dt + db > dst.Height() && dt + db > 0) {
        dt = dst.Height() * mt / (mt + mb);
        db = dst.Height() - dt;
    }
    // The borders in the image, which may hold more pixels per unit.
    const int sx[4] = {src.left, src.left + image.ToPixels(ml), src.right - image.ToPixels(mr), src.right};
    const int sy[4] = {src.top, src.top + image.ToPixels(mt), src.bottom - image.ToPixels(mb), src.bottom};
    // Column i runs from entry i to i + 1, so neighbours share an edge without a gap. Borders that
    // fill the target leave an empty middle, which the loop skips.
    const int dx[4] = {dst.left, dst.left + dl, dst.right - dr, dst.right};
    const int dy[4] = {dst.top, dst.top + dt, dst.bottom - db, dst.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            CRect s(sx[col], sy[row], sx[col + 1], sy[row + 1]);
            CRect d(dx[col], dy[row], dx[col + 1], dy[row + 1]);
            if (s.IsRectEmpty() || d.IsRectEmpty())
                continue;
            bool corner = col != 1 && row != 1;
            if (tile && !corner)
                TileImage(image, d, s, alpha);
            else
                DrawImage(image, d, s, alpha);
        }
    }
}

} // namespace SOUI
