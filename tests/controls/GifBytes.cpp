#include "GifBytes.h"

#include <algorithm>
#include <cstddef>

namespace jt6test {

namespace {

void PutWord(std::vector<unsigned char>& out, int value)
{
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// LZW data of `count` pixels of one palette index with a 2-bit minimum code
// size: every pixel is sent as a clear code followed by the literal, so the
// code width stays at 3 bits and no string table is ever built.
std::vector<unsigned char> SolidLzw(unsigned index, int count)
{
    constexpr unsigned kClear = 4, kEnd = 5, kWidth = 3;
    std::vector<unsigned char> out;
    unsigned acc = 0, bits = 0;
    auto put = [&](unsigned code) {
        acc |= code << bits;
        bits += kWidth;
        while (bits >= 8) {
            out.push_back(static_cast<unsigned char>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    for (int i = 0; i < count; ++i) {
        put(kClear);
        put(index);
    }
    put(kEnd);
    if (bits > 0)
        out.push_back(static_cast<unsigned char>(acc & 0xFF));
    return out;
}

} // namespace

std::vector<unsigned char> MakeGif(int width, int height, std::span<const GifFrameDesc> frames, bool otherBlocks)
{
    std::vector<unsigned char> out = {'G', 'I', 'F', '8', '9', 'a'};
    PutWord(out, width);
    PutWord(out, height);
    out.push_back(0x81); // global colour table of 4 entries
    out.push_back(0);    // background colour
    out.push_back(0);    // aspect ratio
    for (std::uint32_t c : kGifPalette) {
        out.push_back(static_cast<unsigned char>(c >> 16));
        out.push_back(static_cast<unsigned char>(c >> 8));
        out.push_back(static_cast<unsigned char>(c));
    }
    if (otherBlocks)
        out.insert(out.end(), {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01,
                               0x00, 0x00, 0x00});
    for (const GifFrameDesc& f : frames) {
        if (otherBlocks)
            out.insert(out.end(), {0x21, 0xFE, 0x04, 'n', 'o', 't', 'e', 0x02, 'o', 'k', 0x00});
        if (f.hasControl) {
            out.insert(out.end(), {0x21, 0xF9, 0x04, 0x00});
            PutWord(out, f.delay);
            out.insert(out.end(), {0x00, 0x00});
        }
        out.push_back(0x2C);
        PutWord(out, 0);
        PutWord(out, 0);
        PutWord(out, width);
        PutWord(out, height);
        out.push_back(0x00); // no local colour table, not interlaced
        out.push_back(0x02); // minimum code size
        const std::vector<unsigned char> data = SolidLzw(f.colour, width * height);
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t len = std::min<std::size_t>(255, data.size() - at);
            out.push_back(static_cast<unsigned char>(len));
            out.insert(out.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + len));
        }
        out.push_back(0x00);
    }
    out.push_back(0x3B);
    return out;
}

} // namespace jt6test
