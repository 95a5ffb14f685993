/*
 * Appends a DrawCall to `calls` for each paint call, so a test can draw a control and then look at
 * the order, rectangles and alpha values. No pixels are produced. Text measuring goes on to the
 * toolkit's own function, so layout still gets its usual extents. DrawsOf picks the records of one
 * image by its address, and StatesOf turns their source rectangles into cell numbers.
 */
#pragma once

// A render target that keeps a list of what was drawn, so painting rules can
// be checked call by call.

#include "platform/ui/IRenderTarget.h"

#include <string>
#include <vector>

namespace jt6test {

struct DrawCall {
    enum Kind { Image, Tile, Fill, Rectangle, Text } kind;
    // Only an address, not ownership: the image must outlive the comparison. Null for fills,
    // rectangles and text.
    const SOUI::SImage* image = nullptr;
    SOUI::CRect dst;
    SOUI::CRect src;
    // The draw's own alpha for images, the colour's alpha for the other kinds.
    int alpha = 255;
    std::string text;
};

class RecordingRenderTarget : public SOUI::IRenderTarget {
public:
    void DrawImage(const SOUI::SImage& image, const SOUI::CRect& dst, const SOUI::CRect& src,
                   std::uint8_t alpha) override
    {
        calls.push_back({DrawCall::Image, &image, dst, src, alpha, {}});
    }
    void TileImage(const SOUI::SImage& image, const SOUI::CRect& dst, const SOUI::CRect& src,
                   std::uint8_t alpha) override
    {
        calls.push_back({DrawCall::Tile, &image, dst, src, alpha, {}});
    }
    void FillRect(const SOUI::CRect& rc, SOUI::SColor color) override
    {
        calls.push_back({DrawCall::Fill, nullptr, rc, {}, color.a, {}});
    }
    void DrawRectangle(const SOUI::CRect& rc, SOUI::SColor color) override
    {
        calls.push_back({DrawCall::Rectangle, nullptr, rc, {}, color.a, {}});
    }
    void DrawText(std::string_view text, const SOUI::CRect& rc, const SOUI::SFontDesc&, SOUI::SColor color,
                  unsigned) override
    {
        // The text is copied because a string_view need not outlive the call.
        calls.push_back({DrawCall::Text, nullptr, rc, {}, color.a, std::string(text)});
    }
    SOUI::CSize MeasureText(std::string_view text, const SOUI::SFontDesc& font, int maxWidth) override
    {
        return SOUI::MeasureTextExtent(text, font, maxWidth);
    }
    // Clips are ignored, so recorded rectangles are the ones asked for, not the visible part.
    void PushClip(const SOUI::CRect&) override {}
    void PopClip() override {}

    // The image draws of `image`, in order.
    std::vector<DrawCall> DrawsOf(const SOUI::SImage& image) const
    {
        std::vector<DrawCall> out;
        for (const DrawCall& c : calls)
            if ((c.kind == DrawCall::Image || c.kind == DrawCall::Tile) && c.image == &image)
                out.push_back(c);
        return out;
    }
    // The state cells (source left / cellWidth) drawn from `image`, in order.
    std::vector<int> StatesOf(const SOUI::SImage& image, int cellWidth) const
    {
        std::vector<int> out;
        // The division rounds down, so a slice that starts inside a cell still counts for it: with
        // 8-pixel cells, left 16 and left 20 both give 2.
        for (const DrawCall& c : DrawsOf(image))
            out.push_back(c.src.left / cellWidth);
        return out;
    }

    std::vector<DrawCall> calls;
};

} // namespace jt6test
