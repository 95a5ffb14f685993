#pragma once

// Writes small GIF89a images for the animation tests: every frame is one
// solid colour from a four-colour palette, with an optional delay.

#include <cstdint>
#include <span>
#include <vector>

namespace jt6test {

// The palette of the images, as opaque 0xAARRGGBB pixels: red, green, blue,
// white.
inline constexpr std::uint32_t kGifPalette[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

struct GifFrameDesc {
    unsigned colour;        // index into kGifPalette
    int delay;              // hundredths of a second
    bool hasControl = true; // false: no Graphic Control Extension, so no delay stored
};

// A width x height GIF with the given frames. With `otherBlocks` the stream
// also carries a looping application extension and a comment before each
// frame, as GIFs from image editors do.
std::vector<unsigned char> MakeGif(int width, int height, std::span<const GifFrameDesc> frames,
                                   bool otherBlocks = false);

} // namespace jt6test
