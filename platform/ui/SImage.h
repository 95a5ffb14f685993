#pragma once

#include "platform/ui/SGeometry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace SOUI {

// A decoded bitmap: premultiplied ARGB pixels, 32 bits each as 0xAARRGGBB in
// native byte order, rows without padding. Immutable once made; skins share
// images through SImagePtr.
class SImage {
public:
    SImage() = default;
    SImage(int width, int height, std::vector<std::uint32_t> pixels);
    // A width x height image filled with one premultiplied pixel value.
    static SImage Filled(int width, int height, std::uint32_t premultipliedArgb);

    int Width() const { return width_; }
    int Height() const { return height_; }
    CSize Size() const { return {width_, height_}; }
    bool IsNull() const { return width_ <= 0 || height_ <= 0; }
    std::span<const std::uint32_t> Pixels() const { return pixels_; }
    // The premultiplied pixel at (x, y); 0 outside the image.
    std::uint32_t PixelAt(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

using SImagePtr = std::shared_ptr<const SImage>;

// Decodes an encoded image (PNG, and whatever else the backend reads) from
// bytes in memory. Returns nullptr when the bytes are not an image.
SImagePtr DecodeImage(std::span<const unsigned char> bytes);

// Straight-alpha components of a premultiplied pixel, for tests and
// colorizing skins.
struct SPixel {
    std::uint8_t r, g, b, a;
};
SPixel Unpremultiply(std::uint32_t premultipliedArgb);

} // namespace SOUI
