#pragma once

#include "platform/ui/SColor.h"
#include "platform/ui/SFont.h"
#include "platform/ui/SGeometry.h"
#include "platform/ui/SImage.h"

#include <cstdint>
#include <string_view>

namespace SOUI {

// Text format flags for DrawText and MeasureText (the usual DT_ values).
enum TextFormat : unsigned {
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_TOP = 0x0000,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_NOPREFIX = 0x0800,
    DT_END_ELLIPSIS = 0x8000,
};

// Where windows paint. Every coordinate is in the host window's client space.
// Implementations: the Qt backend (QPainter on a premultiplied ARGB image)
// and, in tests, recorders.
class IRenderTarget {
public:
    virtual ~IRenderTarget() = default;

    // Source rectangles are in image pixels, everything else in window units;
    // an image of scale 200 (SImage::Scale) covers half its pixel size.

    // Draws the `src` part of `image` scaled into `dst` at opacity alpha (255 opaque).
    virtual void DrawImage(const SImage& image, const CRect& dst, const CRect& src, std::uint8_t alpha) = 0;
    // Repeats the `src` part of `image` at its own size (its pixel size at the
    // image's scale) over `dst`, starting at its top-left corner and cut at
    // its right and bottom edges.
    virtual void TileImage(const SImage& image, const CRect& dst, const CRect& src, std::uint8_t alpha) = 0;
    // Fills `rc` with `color` blended over what is there.
    virtual void FillRect(const CRect& rc, SColor color) = 0;
    // Draws a one-pixel outline just inside `rc`.
    virtual void DrawRectangle(const CRect& rc, SColor color) = 0;
    // Draws `text` (UTF-8) inside `rc` with the format flags; without
    // DT_SINGLELINE the text breaks at newlines, and with DT_WORDBREAK also
    // at word boundaries to fit the width.
    virtual void DrawText(std::string_view text, const CRect& rc, const SFontDesc& font, SColor color,
                          unsigned format) = 0;
    // Size of `text` in `font`; a maxWidth > 0 wraps words at that width.
    virtual CSize MeasureText(std::string_view text, const SFontDesc& font, int maxWidth) = 0;
    // Narrows the drawing area to its intersection with `rc` until the
    // matching PopClip.
    virtual void PushClip(const CRect& rc) = 0;
    virtual void PopClip() = 0;

    // Draws the `src` part of `image` into `dst` as a nine-grid: the borders
    // `margins` (left, top, right, bottom widths in window units, the same
    // number of pixels at scale 100) keep their size, the edges stretch along
    // one axis and the middle along both, or repeat unscaled when `tile` is
    // set.
    void DrawNinePatch(const SImage& image, const CRect& dst, const CRect& src, const CRect& margins, bool tile,
                       std::uint8_t alpha);
};

// Text size measured with the backend's fonts, without a render target (for
// layout). A maxWidth > 0 wraps words at that width.
CSize MeasureTextExtent(std::string_view text, const SFontDesc& font, int maxWidth);

} // namespace SOUI
