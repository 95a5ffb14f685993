#include "platform/ui/SImage.h"

namespace SOUI {

SImage::SImage(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels))
{
    if (width_ <= 0 || height_ <= 0 || pixels_.size() != std::size_t(width_) * std::size_t(height_)) {
        width_ = height_ = 0;
        pixels_.clear();
    }
}

SImage SImage::Filled(int width, int height, std::uint32_t premultipliedArgb)
{
    if (width <= 0 || height <= 0)
        return {};
    return SImage(width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), premultipliedArgb));
}

std::uint32_t SImage::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

SPixel Unpremultiply(std::uint32_t p)
{
    std::uint8_t a = std::uint8_t(p >> 24);
    auto un = [a](std::uint32_t c) -> std::uint8_t {
        if (a == 0)
            return 0;
        unsigned v = (c * 255u + a / 2u) / a;
        return std::uint8_t(v > 255 ? 255 : v);
    };
    return {un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), a};
}

} // namespace SOUI
