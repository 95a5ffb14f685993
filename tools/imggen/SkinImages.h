#pragma once

// The table of skin images: every "IMG" resource the skin table names, with
// its size in pixels, its pixel format and the function that draws it.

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
    int width;
    int height;
    PixelKind kind;
    QImage (*make)();
};

// All skin images, in a fixed order.
std::span<const SkinImage> SkinImages();

// The image of `spec` converted to the pixel format its kind asks for.
QImage RenderSkinImage(const SkinImage& spec);

} // namespace imggen
