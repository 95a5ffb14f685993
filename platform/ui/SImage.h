#pragma once

#include "platform/ui/SGeometry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace SOUI {

class SDeferredDecode;
class SImageDecodeQueue;

// A bitmap: premultiplied ARGB pixels, 32 bits each as 0xAARRGGBB in native
// byte order, rows without padding. Immutable once made; skins share images
// through SImagePtr.
//
// An image made by DecodeImageOnFirstUse knows its size from the start and
// gets its pixels on the first call of Pixels() or PixelAt(), which every
// drawing and conversion goes through: decoded by then on a decode queue's
// worker when one was given, else decoded at that call. That first call
// changes the image's hidden state: like every toolkit call it is made on the
// UI thread only.
//
// An image drawn for a high-density screen says so with its scale: at 200 it
// holds two pixels per unit of the window's coordinates in each direction.
// Width(), Height() and the pixels count image pixels; LogicalSize() is what
// the image covers in a window, the size skins lay out with.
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
    // Image pixels per 100 window units along each axis: 100, or 200 for an
    // image drawn at twice the density.
    int Scale() const { return scale_; }
    CSize LogicalSize() const { return {ToLogical(width_), ToLogical(height_)}; }
    // A length in image pixels as window units, and back.
    int ToLogical(int pixels) const { return pixels * 100 / scale_; }
    int ToPixels(int units) const { return units * scale_ / 100; }
    // Width() * Height() pixels, row by row; decodes them on first use.
    std::span<const std::uint32_t> Pixels() const;
    // The premultiplied pixel at (x, y); 0 outside the image.
    std::uint32_t PixelAt(int x, int y) const;

private:
    friend std::shared_ptr<const SImage> DecodeImageOnFirstUse(std::span<const unsigned char> bytes,
                                                               SImageDecodeQueue* queue, int scale);
    SImage(int width, int height, std::shared_ptr<SDeferredDecode> pending);
    const std::vector<std::uint32_t>& DecodedPixels() const;

    int width_ = 0;
    int height_ = 0;
    int scale_ = 100;
    // The decoding still to be collected, else null.
    mutable std::shared_ptr<SDeferredDecode> pending_;
    mutable std::vector<std::uint32_t> pixels_;
};

using SImagePtr = std::shared_ptr<const SImage>;

// Decodes an encoded image (PNG, and whatever else the backend reads) from
// bytes in memory. Returns nullptr when the bytes are not an image.
SImagePtr DecodeImage(std::span<const unsigned char> bytes);

// The same for bytes that outlive the image (resources built into the
// program): a PNG gets its size from its header now and its pixels on
// `queue`'s worker (borrowed; without one, when they are first used);
// anything else is decoded now. A PNG whose pixels then fail to decode logs
// one error and stays a transparent image of its header's size. `scale` is
// the density the image was drawn for (SImage::Scale; 100 when not above 0).
SImagePtr DecodeImageOnFirstUse(std::span<const unsigned char> bytes, SImageDecodeQueue* queue = nullptr,
                                int scale = 100);

// Straight-alpha components of a premultiplied pixel, for tests and
// colorizing skins.
struct SPixel {
    std::uint8_t r, g, b, a;
};
SPixel Unpremultiply(std::uint32_t premultipliedArgb);

} // namespace SOUI
