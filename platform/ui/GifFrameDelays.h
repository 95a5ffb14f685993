#pragma once

#include <span>
#include <vector>

namespace SOUI {

// Walks the blocks of a GIF stream and gives the delay (hundredths of a
// second) of each image in it, from the Graphic Control Extension that
// precedes the image; an image without one has delay 0. A stream cut short
// gives the delays of the images before the cut. Returns false, with
// `delays` empty, when the bytes do not start with a GIF header.
bool ReadGifFrameDelays(std::span<const unsigned char> bytes, std::vector<int>& delays);

} // namespace SOUI
