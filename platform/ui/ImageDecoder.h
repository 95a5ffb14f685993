#pragma once

#include "platform/ui/SImage.h"

#include <span>

namespace SOUI::detail {

// The backend's still-image decoder: the first frame of encoded bytes as
// premultiplied pixels, or a null image when the bytes are not an image.
SImage DecodeStillImage(std::span<const unsigned char> bytes);

} // namespace SOUI::detail
