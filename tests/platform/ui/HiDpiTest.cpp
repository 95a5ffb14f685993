// Images for high-density screens: which version the resource lookup takes
// at which screen scale, and how skins lay out and draw an image of scale 200.
#include "UiFixturesPack.h"
#include "UiTestApp.h"

#include "platform/ui/SResProvider.h"
#include "platform/ui/SSkinImgFrame.h"
#include "tests/controls/RecordingRenderTarget.h"

#include <gtest/gtest.h>

using namespace SOUI;

namespace {

// The lookup result is dereferenced at once, so the name has to exist in the fixture pack.
const ResourceEntry& Fixture(const char* name) { return *FindResource(jt6pack_UiFixtures(), "IMG", name); }

// "FRAME" (9 x 9) with a double-density version (the 30 x 10 image, told
// apart by its size), and "PLAIN" (10 x 30) with none.
ResourcePack Pack()
{
    // Static, because the pack returned below refers to this array after the function has ended.
    static const ResourceEntry entries[] = {
        {"IMG", "FRAME", Fixture("PNG_FRAME").data, Fixture("PNG_FRAME").size},
        {"IMG", "FRAME@2X", Fixture("PNG_STATES3").data, Fixture("PNG_STATES3").size},
        {"IMG", "PLAIN", Fixture("PNG_STATES3V").data, Fixture("PNG_STATES3V").size},
    };
    return {entries, std::size(entries)};
}

TEST(HiDpi, TheDoubleDensityImageIsTakenFromAScreenScaleOf150)
{
    // The first three rows bracket the threshold, and the lower-case row shows that names ignore
    // case. PLAIN falls back to its single image at scale 100. An image already declared as 200 is
    // not replaced by the @2X version and keeps its 9 x 9 pixels.
    const struct {
        int screen;
        const char* name;
        int declared;
        CSize pixels;
        int scale;
    } cases[] = {
        {100, "FRAME", 100, {9, 9}, 100},   {149, "FRAME", 100, {9, 9}, 100}, {150, "FRAME", 100, {30, 10}, 200},
        {200, "frame", 100, {30, 10}, 200}, {200, "FRAME", 200, {9, 9}, 200}, {200, "PLAIN", 100, {10, 30}, 100},
        {100, "FRAME", 200, {9, 9}, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " " + c.name + " " + std::to_string(c.declared));
        SResProvider resources;
        resources.AddPack(Pack());
        resources.SetScale(c.screen);
        const SImagePtr img = resources.LoadImage(std::string("IMG:") + c.name, c.declared);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->Size(), c.pixels);
        EXPECT_EQ(img->Scale(), c.scale);
        // Whole-number division: 30 x 10 pixels at scale 200 are 15 x 5 units, and 9 x 9 are 4 x
        // 4.
        EXPECT_EQ(img->LogicalSize(), CSize(c.pixels.cx * 100 / c.scale, c.pixels.cy * 100 / c.scale));
    }
}

TEST(HiDpi, ANineGridOfScale200KeepsItsBordersInWindowUnits)
{
    const SImagePtr img = DecodeImageOnFirstUse(Fixture("PNG_STATES3").bytes(), nullptr, 200);
    ASSERT_TRUE(img);
    jt6test::RecordingRenderTarget rt;
    // The borders 2, 1, 2, 1 are given in window units. Scale 200 doubles them only on the source
    // side, to 4 and 2 pixels.
    rt.DrawNinePatch(*img, CRect(0, 0, 40, 20), CRect(0, 0, 30, 10), CRect(2, 1, 2, 1), false, 255);
    ASSERT_EQ(rt.calls.size(), 9u);
    // Corners: 2 x 1 units on the screen from 4 x 2 pixels of the image.
    EXPECT_EQ(rt.calls[0].dst, CRect(0, 0, 2, 1));
    EXPECT_EQ(rt.calls[0].src, CRect(0, 0, 4, 2));
    // The last of the nine calls is the bottom right corner: 40 - 2 and 20 - 1 on the screen, 30 -
    // 4 and 10 - 2 in the image.
    EXPECT_EQ(rt.calls[8].dst, CRect(38, 19, 40, 20));
    EXPECT_EQ(rt.calls[8].src, CRect(26, 8, 30, 10));
    // The middle stretches what lies between.
    EXPECT_EQ(rt.calls[4].dst, CRect(2, 1, 38, 19));
    EXPECT_EQ(rt.calls[4].src, CRect(4, 2, 26, 8));
}

// Three states side by side in 30 x 10 pixels are 10 x 10 each, which is 5 x 5 units at scale 200.
// The scale has to reach an image that is already loaded and also be remembered for one that is
// loaded later.
TEST(HiDpi, ASkinOfScale200IsHalfItsImageInEitherAttributeOrder)
{
    jt6test::UiTestApp();
    for (const bool scaleFirst : {false, true}) {
        SCOPED_TRACE(scaleFirst ? "scale, then src" : "src, then scale");
        SSkinImgFrame skin;
        if (scaleFirst) {
            ASSERT_TRUE(skin.SetAttribute("scale", "200"));
        }
        ASSERT_TRUE(skin.SetAttribute("states", "3"));
        ASSERT_TRUE(skin.SetAttribute("src", "IMG:png_states3"));
        if (!scaleFirst) {
            ASSERT_TRUE(skin.SetAttribute("scale", "200"));
        }
        EXPECT_EQ(skin.GetImage()->Scale(), 200);
        EXPECT_EQ(skin.GetSkinSize(), CSize(5, 5));
    }
    SSkinImgFrame skin;
    // A scale of zero and text that is no number are both refused.
    EXPECT_FALSE(skin.SetAttribute("scale", "0"));
    EXPECT_FALSE(skin.SetAttribute("scale", "x"));
}

} // namespace
