// Images made from PNG resources know their size at once and decode their
// pixels only when first drawn or read.
#include "UiTestApp.h"

#include "platform/ui/SImageDecodeQueue.h"
#include "platform/ui/qt/QtRenderTarget.h"
#include "tests/platform/audio/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace SOUI;

namespace {

using Bytes = std::vector<unsigned char>;

// A PNG signature and a 13-byte IHDR chunk for a width x height RGBA image,
// followed by an IDAT chunk whose bytes are no zlib stream.
Bytes PngWithCorruptBody(unsigned width, unsigned height)
{
    auto be32 = [](Bytes& out, unsigned v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<unsigned char>(v >> shift));
    };
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    be32(png, 13);
    png.insert(png.end(), {'I', 'H', 'D', 'R'});
    be32(png, width);
    be32(png, height);
    png.insert(png.end(), {8, 6, 0, 0, 0});
    be32(png, 0x12345678);
    be32(png, 6);
    png.insert(png.end(), {'I', 'D', 'A', 'T', 1, 2, 3, 4, 5, 6});
    be32(png, 0x12345678);
    return png;
}

// Draws `image` whole over an opaque red width x height canvas and returns
// the canvas pixels.
std::vector<std::uint32_t> DrawOverRed(const SImage& image, int width, int height)
{
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(0xFFFF0000);
    {
        QPainter painter(&canvas);
        qt::QtRenderTarget rt(painter);
        const CRect all(0, 0, width, height);
        rt.DrawImage(image, all, all, 255);
    }
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(canvas.constScanLine(y));
        pixels.insert(pixels.end(), row, row + width);
    }
    return pixels;
}

TEST(DeferredImage, CorruptPngBodyKeepsItsHeaderSizeAndDrawsTransparentAfterOneError)
{
    jt6test::UiTestApp();
    const Bytes png = PngWithCorruptBody(4, 3);
    jt6test::LogCapture log;
    SImagePtr image = DecodeImageOnFirstUse(png);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Size(), (CSize{4, 3}));
    EXPECT_TRUE(log.errors.empty()) << "nothing is decoded before the image is drawn";

    const std::vector<std::uint32_t> drawn = DrawOverRed(*image, 4, 3);
    EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(), [](std::uint32_t p) { return p == 0xFFFF0000; }));
    EXPECT_EQ(log.errors.size(), 1u);

    DrawOverRed(*image, 4, 3);
    EXPECT_EQ(image->Pixels().size(), 12u);
    EXPECT_EQ(image->PixelAt(3, 2), 0u);
    EXPECT_EQ(log.errors.size(), 1u) << "the failure is reported once";
}

TEST(DeferredImage, PngResourceDrawsTheSamePixelsAsAnEagerDecode)
{
    const std::span<const unsigned char> bytes = jt6test::UiTestApp().Resources().GetBytes("IMG:png_frame");
    SImagePtr eager = DecodeImage(bytes);
    SImagePtr deferred = DecodeImageOnFirstUse(bytes);
    ASSERT_NE(eager, nullptr);
    ASSERT_NE(deferred, nullptr);
    EXPECT_EQ(deferred->Size(), eager->Size());
    const CSize size = eager->Size();
    EXPECT_EQ(DrawOverRed(*deferred, size.cx, size.cy), DrawOverRed(*eager, size.cx, size.cy));
}

// Decoded on a queue's worker: the same pixels whether an image was drawn
// after the worker decoded it, while the worker decoded it or while it was
// still queued (the copies drawn in order meet all three), or after the
// queue was gone; a corrupt body still logs one error.
TEST(DeferredImage, ImagesFromADecodeQueueDrawTheSamePixelsHoweverTheRaceGoes)
{
    const std::span<const unsigned char> bytes = jt6test::UiTestApp().Resources().GetBytes("IMG:png_frame");
    SImagePtr eager = DecodeImage(bytes);
    ASSERT_NE(eager, nullptr);
    const CSize size = eager->Size();
    const std::vector<std::uint32_t> expected = DrawOverRed(*eager, size.cx, size.cy);
    const Bytes corrupt = PngWithCorruptBody(4, 3);

    enum class Race { DrawnWhileQueued, QueueGoneFirst };
    for (const Race race : {Race::DrawnWhileQueued, Race::QueueGoneFirst}) {
        SCOPED_TRACE(int(race));
        auto queue = std::make_unique<SImageDecodeQueue>();
        // Many copies, so that some are still queued when they are drawn.
        std::vector<SImagePtr> images;
        for (int i = 0; i < 40; ++i)
            images.push_back(DecodeImageOnFirstUse(bytes, queue.get()));
        jt6test::LogCapture log;
        SImagePtr broken = DecodeImageOnFirstUse(corrupt, queue.get());
        ASSERT_NE(broken, nullptr);
        if (race == Race::QueueGoneFirst)
            queue.reset(); // the worker finishes the decode in progress and ends
        for (const SImagePtr& image : images) {
            ASSERT_NE(image, nullptr);
            ASSERT_EQ(image->Size(), size);
            EXPECT_EQ(DrawOverRed(*image, size.cx, size.cy), expected);
        }
        EXPECT_EQ(broken->PixelAt(3, 2), 0u);
        EXPECT_EQ(log.errors.size(), 1u);
    }
}

// Bytes whose header is not a plain PNG header go to the eager decoder,
// which refuses these; none of them becomes an image of a made-up size.
TEST(DeferredImage, BytesWithoutAValidPngHeaderAreDecodedAtOnce)
{
    jt6test::UiTestApp();
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases{{"empty", {}},
                            {"cut inside the header", PngWithCorruptBody(4, 3)},
                            {"IHDR of the wrong length", PngWithCorruptBody(4, 3)},
                            {"first chunk not IHDR", PngWithCorruptBody(4, 3)},
                            {"zero width", PngWithCorruptBody(0, 3)},
                            {"side beyond any image", PngWithCorruptBody(4, 0x80000000u)}};
    cases[1].bytes.resize(20);
    cases[2].bytes[11] = 14;
    cases[3].bytes[15] = 'X';
    jt6test::LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(DecodeImageOnFirstUse(c.bytes), nullptr) << c.what;
}

} // namespace
