#pragma once

#include "platform/ui/SImage.h"

#include <span>
#include <string>
#include <vector>

namespace SOUI {

// One frame of an animated image: its pixels and how long it shows, in
// hundredths of a second as the image stores it (0 when it stores none).
struct SImageFrame {
    SImagePtr image;
    int delay = 0;
};

// Decodes every frame of an image held in memory (an animated GIF gives
// all its frames, composed as they are shown; a still image gives one),
// as premultiplied 32-bit pixels. GIF delays are taken as stored in the
// stream, 0 included. Returns no frames when the bytes are not an image.
std::vector<SImageFrame> DecodeImageFrames(std::span<const unsigned char> bytes);

// The same for an image file; no frames when it cannot be read or decoded.
std::vector<SImageFrame> DecodeImageFramesFromFile(const std::string& path);

} // namespace SOUI
