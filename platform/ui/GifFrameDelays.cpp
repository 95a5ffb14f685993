#include "platform/ui/GifFrameDelays.h"

#include <cstddef>
#include <cstring>

namespace SOUI {

namespace {

// A bounds-checked reader over the stream.
class GifCursor {
public:
    explicit GifCursor(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    bool Skip(std::size_t n)
    {
        if (bytes_.size() - pos_ < n)
            return false;
        pos_ += n;
        return true;
    }
    bool Byte(unsigned& out)
    {
        if (pos_ >= bytes_.size())
            return false;
        out = bytes_[pos_++];
        return true;
    }
    bool Word(unsigned& out)
    {
        unsigned lo = 0, hi = 0;
        if (!Byte(lo) || !Byte(hi))
            return false;
        out = lo | (hi << 8);
        return true;
    }
    // Skips a chain of data sub-blocks up to and including the empty one.
    bool SkipSubBlocks()
    {
        unsigned len = 0;
        do {
            if (!Byte(len) || !Skip(len))
                return false;
        } while (len != 0);
        return true;
    }

private:
    std::span<const unsigned char> bytes_;
    std::size_t pos_ = 0;
};

// Size in bytes of a colour table announced by a packed-fields byte.
std::size_t ColorTableSize(unsigned packed) { return (packed & 0x80) ? 3u * (2u << (packed & 0x07)) : 0u; }

} // namespace

bool ReadGifFrameDelays(std::span<const unsigned char> bytes, std::vector<int>& delays)
{
    delays.clear();
    if (bytes.size() < 6
        || (std::memcmp(bytes.data(), "GIF87a", 6) != 0 && std::memcmp(bytes.data(), "GIF89a", 6) != 0))
        return false;
    GifCursor in(bytes);
    unsigned packed = 0;
    // Header, then the logical screen descriptor: width, height, packed
    // fields, background colour, aspect ratio.
    if (!in.Skip(6 + 4) || !in.Byte(packed) || !in.Skip(2) || !in.Skip(ColorTableSize(packed)))
        return true;
    int pendingDelay = 0;
    for (;;) {
        unsigned introducer = 0;
        if (!in.Byte(introducer))
            return true;
        if (introducer == 0x3B) // trailer
            return true;
        if (introducer == 0x21) {
            unsigned label = 0;
            if (!in.Byte(label))
                return true;
            if (label == 0xF9) {
                // Graphic Control Extension: size 4, packed fields, delay,
                // transparent index, then its terminator.
                unsigned size = 0, delay = 0;
                if (!in.Byte(size) || size < 4 || !in.Byte(packed) || !in.Word(delay) || !in.Skip(size - 3)
                    || !in.SkipSubBlocks())
                    return true;
                pendingDelay = static_cast<int>(delay);
            } else if (!in.SkipSubBlocks()) {
                return true;
            }
        } else if (introducer == 0x2C) {
            // Image descriptor: position, size, packed fields; then the local
            // colour table, the LZW code size and the image data.
            if (!in.Skip(8) || !in.Byte(packed) || !in.Skip(ColorTableSize(packed)) || !in.Skip(1)
                || !in.SkipSubBlocks())
                return true;
            delays.push_back(pendingDelay);
            pendingDelay = 0;
        } else {
            return true;
        }
    }
}

} // namespace SOUI
