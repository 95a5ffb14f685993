/*
 * Stores images as rows of 32-bit premultiplied pixels and can put off decoding a PNG until its
 * pixels are read. DecodeImageOnFirstUse takes the size from the PNG header and attaches a pending
 * decode; other data is decoded at once. Pixels and PixelAt go through DecodedPixels, which takes
 * the pending result once and keeps it, so the first read changes the image even through a const
 * reference.
 */
#include "platform/ui/SImage.h"

#include "platform/ui/ImageDecoder.h"
#include "platform/ui/SImageDecodeQueue.h"
#include "platform/ui/UiLog.h"

#include <algorithm>
#include <array>
#include <string>

namespace SOUI {

namespace {

// Larger sides are left to the eager decoder, which refuses them.
constexpr std::uint32_t kMaxDeferredSide = 32767;

// The caller must ensure that four bytes exist from `at`. Bytes 00 00 01 2C give 300.
std::uint32_t BigEndian32(std::span<const unsigned char> bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8
           | std::uint32_t(bytes[at + 3]);
}

// The size a PNG's header states: its signature, then an IHDR chunk of 13
// bytes whose first eight are the width and height, big-endian. False for
// anything else.
bool ReadPngHeaderSize(std::span<const unsigned char> bytes, int& width, int& height)
{
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr std::array<unsigned char, 4> kIhdr{'I', 'H', 'D', 'R'};
    // The length test comes first because the signature, chunk length, chunk type and both sizes
    // fill exactly 24 bytes (8 + 4 + 4 + 8).
    if (bytes.size() < 24 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())
        || BigEndian32(bytes, 8) != 13 || !std::equal(kIhdr.begin(), kIhdr.end(), bytes.begin() + 12))
        return false;
    const std::uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    if (w == 0 || h == 0 || w > kMaxDeferredSide || h > kMaxDeferredSide)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

} // namespace

SImage::SImage(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels))
{
    // A pixel count that does not fit the size gives an empty 0x0 image: 2x2 with three pixels,
    // for example.
    if (width_ <= 0 || height_ <= 0 || pixels_.size() != std::size_t(width_) * std::size_t(height_)) {
        width_ = height_ = 0;
        pixels_.clear();
    }
}

SImage::SImage(int width, int height, std::shared_ptr<SDeferredDecode> pending)
    : width_(width), height_(height), pending_(std::move(pending))
{}

SImage SImage::Filled(int width, int height, std::uint32_t premultipliedArgb)
{
    if (width <= 0 || height <= 0)
        return {};
    return SImage(width, height,
                  std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), premultipliedArgb));
}

const std::vector<std::uint32_t>& SImage::DecodedPixels() const
{
    if (!pending_)
        return pixels_;
    SImage decoded = pending_->Take();
    // Dropped before the result is checked, so a failed decode is not tried again.
    pending_.reset();
    if (decoded.width_ == width_ && decoded.height_ == height_) {
        pixels_ = std::move(decoded.pixels_);
    } else {
        SOUI_LOG_ERROR("a " + std::to_string(width_) + "x" + std::to_string(height_)
                       + " PNG image does not decode; it is drawn transparent");
        // The size from the header was already given out, so it stays and the pixels become zeros
        // to match it.
        pixels_.assign(std::size_t(width_) * std::size_t(height_), 0);
    }
    return pixels_;
}

std::span<const std::uint32_t> SImage::Pixels() const { return DecodedPixels(); }

std::uint32_t SImage::PixelAt(int x, int y) const
{
    // Points outside return 0 without triggering a pending decode.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return DecodedPixels()[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

SImagePtr DecodeImage(std::span<const unsigned char> bytes)
{
    SImage image = detail::DecodeStillImage(bytes);
    if (image.IsNull())
        return nullptr;
    return std::make_shared<const SImage>(std::move(image));
}

SImagePtr DecodeImageOnFirstUse(std::span<const unsigned char> bytes, SImageDecodeQueue* queue, int scale)
{
    int width = 0, height = 0;
    std::shared_ptr<SImage> image;
    if (ReadPngHeaderSize(bytes, width, height)) {
        auto pending = std::make_shared<SDeferredDecode>(bytes);
        // Must come before the move below, which empties `pending`; queue and image then share one
        // decode object.
        if (queue)
            queue->Add(pending);
        image.reset(new SImage(width, height, std::move(pending)));
    } else {
        SImage decoded = detail::DecodeStillImage(bytes);
        // Failure shows here only for data without a usable PNG header; a damaged PNG behind a
        // good header still returns an image.
        if (decoded.IsNull())
            return nullptr;
        image = std::make_shared<SImage>(std::move(decoded));
    }
    image->scale_ = scale > 0 ? scale : 100;
    return image;
}

SPixel Unpremultiply(std::uint32_t p)
{
    std::uint8_t a = std::uint8_t(p >> 24);
    auto un = [a](std::uint32_t c) -> std::uint8_t {
        if (a == 0)
            return 0;
        // Adding a / 2 rounds to nearest: c = 50 with a = 100 gives 12800 / 100 = 128.
        unsigned v = (c * 255u + a / 2u) / a;
        // A channel above its alpha would overflow the byte: c = 200 with a = 100 gives 510, cut
        // to 255.
        return std::uint8_t(v > 255 ? 255 : v);
    };
    return {un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), a};
}

} // namespace SOUI
