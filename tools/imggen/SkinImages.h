#pragma once

// The table of skin images: every "IMG" resource the skin table names, with
// its size in pixels, its pixel format and the function that draws it at a
// scale (2: twice as many pixels each way, for high-density screens).

#include <QImage>

#include <span>

namespace imggen {

enum class PixelKind {
    Alpha,   // 32-bit colour with alpha
    Opaque,  // 24-bit colour, no alpha channel
    Palette, // 8-bit indexed colour
};

struct SkinImage {
    const char* name; // resource name, also the file name without ".png"
    int width;        // at scale 1
    int height;
    PixelKind kind;
    QImage (*make)(qreal scale);
};

// All skin images, in a fixed order.
std::span<const SkinImage> SkinImages();

// The image of `spec` at `scale`, converted to the pixel format its kind asks for.
QImage RenderSkinImage(const SkinImage& spec, qreal scale = 1);

} // namespace imggen
