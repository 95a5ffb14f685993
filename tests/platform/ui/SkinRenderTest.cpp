/*
 * Renders a fixture layout offscreen and compares single pixels with the colours its skins should
 * give. Each test gets its own host window from the fixture, while the application behind it is
 * shared by the process. Input is injected into the host and the window is rendered again
 * afterwards, since an image taken earlier does not follow later state changes.
 */
#include "UiTestApp.h"

#include "platform/ui/SButton.h"
#include "platform/ui/SHostWnd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace SOUI;

namespace {

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Lets gtest print a failed colour comparison in readable form; it is found through Rgb's own
// namespace.
std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

// Rendered pixels are premultiplied, so the colour is divided by alpha before comparing. Alpha
// itself is dropped: half-transparent red equals kRed here, and checks on coverage read PixelAt
// directly.
Rgb At(const SImage& img, int x, int y)
{
    SPixel p = Unpremultiply(img.PixelAt(x, y));
    return {p.r, p.g, p.b};
}

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kOrange{255, 128, 0},
    kYellow{255, 255, 0}, kCyan{0, 255, 255}, kMagenta{255, 0, 255}, kDark{10, 10, 10}, kGrey{128, 128, 128},
    kLight{250, 250, 250};

class SkinRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application has to exist before Create, because the layout comes from the resource
        // pack it registers.
        jt6test::UiTestApp();
        ASSERT_NE(host.Create(), 0u);
    }
    SHostWnd host{"LAYOUT:LAYOUT_RENDER"};
};

TEST_F(SkinRender, NineGridKeepsBordersAndStretchesOrTilesTheMiddle)
{
    SImage img = host.RenderToImage();
    ASSERT_EQ(img.Size(), CSize(100, 60));
    // A 30-pixel frame less two 3-pixel borders leaves 24 pixels for the middle. Stretched, the
    // bands start at x 3, 11 and 19. Tiled from x 43, the columns repeat every 3 pixels, so x 66
    // is offset 23 and shows the third column (23 % 3 = 2).
    struct Probe {
        int x, y;
        Rgb expect;
        const char* where;
    } probes[] = {
        // Stretched frame at (0,0) 30x30: corners stay 3x3.
        {0, 0, kRed, "top-left corner"},
        {2, 2, kRed, "top-left corner, inner pixel"},
        {27, 2, kBlue, "top-right corner"},
        {2, 27, kYellow, "bottom-left corner"},
        {29, 29, kMagenta, "bottom-right corner"},
        {3, 0, kGreen, "top edge starts after the corner"},
        {26, 2, kGreen, "top edge ends before the corner"},
        {15, 28, kCyan, "bottom edge"},
        {1, 15, kWhite, "left edge"},
        {28, 15, kOrange, "right edge"},
        // The middle's three source columns become three bands of 8 pixels.
        {3, 15, kDark, "stretched middle, first band"},
        {10, 15, kDark, "stretched middle, first band end"},
        {11, 15, kGrey, "stretched middle, second band"},
        {19, 15, kLight, "stretched middle, third band"},
        {26, 3, kLight, "stretched middle, last pixel"},
        // Tiled frame at (40,0): the middle repeats its columns unscaled.
        {41, 1, kRed, "tiled corner"},
        {43, 15, kDark, "tiled middle, first tile"},
        {44, 15, kGrey, "tiled middle"},
        {45, 15, kLight, "tiled middle"},
        {46, 15, kDark, "tiled middle, second tile"},
        {66, 15, kLight, "tiled middle, cut at the border"},
        {67, 15, kOrange, "tiled right edge"},
        // Borders given one by one draw like "margin".
        {72, 2, kRed, "left/top/right/bottom borders"},
        {99, 29, kMagenta, "left/top/right/bottom borders"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(At(img, p.x, p.y), p.expect) << p.where << " at " << p.x << "," << p.y;
}

TEST_F(SkinRender, ImageListDrawsTheStateOfTheControl)
{
    SImage img = host.RenderToImage();
    EXPECT_EQ(At(img, 5, 45), kRed) << "normal: state 0";
    EXPECT_EQ(At(img, 25, 45), kRed) << "disabled beyond the last state draws state 0";
    EXPECT_EQ(At(img, 65, 45), kBlue) << "checked, vertical list: state 2 from the third row";
    // Compares the raw pixel, as At would lose the alpha that tells transparent from black.
    EXPECT_EQ(img.PixelAt(35, 45), 0u) << "nothing drawn between controls";

    host.InjectMouseMove({5, 45});
    EXPECT_EQ(At(host.RenderToImage(), 5, 45), kGreen) << "hover: state 1";
    host.InjectLButtonDown({5, 45});
    EXPECT_EQ(At(host.RenderToImage(), 5, 45), kBlue) << "pressed: state 2";
    host.InjectLButtonUp({5, 45});
    // The pointer is still over the control after the release, so it returns to hover and not to
    // normal.
    EXPECT_EQ(At(host.RenderToImage(), 5, 45), kGreen);
}

TEST_F(SkinRender, SkinAlphaIsApplied)
{
    SImage img = host.RenderToImage();
    SPixel p = Unpremultiply(img.PixelAt(45, 45));
    EXPECT_NEAR(p.a, 128, 2);
    // Dividing an 8-bit premultiplied value by alpha loses precision: 127 * 255 / 128 gives 253,
    // hence the tolerance.
    EXPECT_NEAR(p.r, 255, 3);
}

TEST_F(SkinRender, HoverFadeRunsOnAnimationFramesAndStops)
{
    auto* fade = host.FindChildByName<SButton>("fade");
    ASSERT_NE(fade, nullptr);
    // 255 means no fade is running. Hovering starts one at 50 and each frame adds 100, giving 150
    // and 250 before the end.
    EXPECT_EQ(fade->GetFadeAlpha(), 255);
    EXPECT_FALSE(SApplication::Instance()->IsTimelineRunning());
    host.InjectMouseMove({85, 45});
    EXPECT_EQ(fade->GetFadeAlpha(), 50);
    EXPECT_TRUE(SApplication::Instance()->IsTimelineRunning());
    // Mid-fade: normal image below, hover image at the fade's alpha on top.
    Rgb mid = At(host.RenderToImage(), 85, 45);
    // Alpha 50 over opaque red leaves about 205 red and 50 green; the bounds are loose enough for
    // rounding.
    EXPECT_GT(mid.r, 100);
    EXPECT_GT(mid.g, 20);
    // Frames are stepped by hand, so the test does not depend on real time.
    fade->OnNextFrame();
    EXPECT_EQ(fade->GetFadeAlpha(), 150);
    fade->OnNextFrame();
    EXPECT_EQ(fade->GetFadeAlpha(), 250);
    fade->OnNextFrame();
    EXPECT_EQ(fade->GetFadeAlpha(), 255) << "passing 254 ends the fade";
    EXPECT_FALSE(SApplication::Instance()->IsTimelineRunning()) << "no frames once every fade has ended";
    EXPECT_EQ(At(host.RenderToImage(), 85, 45), kGreen);
}

// Qt asks every image plugin whether it reads bytes of an unnamed format,
// loading each of them (and their libraries) on the way; PNG skins name theirs.
TEST_F(SkinRender, PngSkinsDecodeWithoutLoadingAnyImagePlugin)
{
    // Rendering first makes the skins decode. The map of the whole process is then searched, so a
    // plugin that an earlier test loaded and left mapped fails this test too.
    ASSERT_FALSE(host.RenderToImage().IsNull());
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        EXPECT_EQ(line.find("/imageformats/"), std::string::npos) << line;
}

} // namespace
