// The program's progress bar: background in state 0, the filled part from
// the left or the bottom, never any text.

#include "controls/QvProgress.h"
#include "ControlsTestApp.h"
#include "RecordingRenderTarget.h"

#include <gtest/gtest.h>

namespace {

using namespace SOUI;

// Builds a progress bar from markup with two skins of its own and checks the rectangles and cells
// it draws into a recording target. The skins are added to the shared application when the first
// bar is made and found by name after that. Separate images for background and filled part let a
// test tell their draws apart, and the attributes under test are added to the end of the markup.
struct Bar {
    explicit Bar(const std::string& attrs)
    {
        SApplication& app = jt6test::ControlsApp();
        // Both skins are added together, so finding the first means the second is there too. Later
        // bars reuse them.
        if (!app.UiDef().GetSkin("p_bg")) {
            for (const char* name : {"p_bg", "p_pos"}) {
                auto skin = jt6test::MakeStripSkin(2, 10, 10);
                EXPECT_TRUE(skin->SetAttribute("name", name));
                app.UiDef().AddSkin(std::move(skin));
            }
        }
        // The plain cast holds because both names were given to image-list skins made above.
        bg = static_cast<SSkinImgList*>(app.UiDef().GetSkin("p_bg"));
        pos = static_cast<SSkinImgList*>(app.UiDef().GetSkin("p_pos"));
        host =
            jt6test::MakeHost("<qvprogress name=\"p\" bkgndSkin=\"p_bg\" posSkin=\"p_pos\" " + attrs + "/>", 300, 300);
        bar = host->FindChildByName<QvProgress>("p");
        EXPECT_NE(bar, nullptr);
    }
    jt6test::RecordingRenderTarget Paint()
    {
        jt6test::RecordingRenderTarget rt;
        bar->Draw(rt);
        return rt;
    }
    // Both skins belong to the application's UI definition, so these pointers do not own them and
    // stay good after the bar is gone.
    SSkinImgList* bg = nullptr;
    SSkinImgList* pos = nullptr;
    std::unique_ptr<SHostWnd> host;
    QvProgress* bar = nullptr;
};

// The rectangle is in the bar's client coordinates, with the right and bottom edges not filled.
struct FillCase {
    const char* attrs;
    CRect filled; // empty: the position skin is not drawn
};

TEST(QvProgress, FillsFromTheLeftOrTheBottom)
{
    // The filled length is (value - min) * extent / (max - min), so 25 of 100 on 200 pixels gives
    // 50. A vertical bar measures it up from the bottom: 10 in -40 to 60 is half, which puts the
    // top at 50. A value below min gives nothing, and so does a range of no length, which must not
    // be divided by.
    const FillCase cases[] = {
        {R"(pos="0,0" size="200,10" value="0")", {}},
        {R"(pos="0,0" size="200,10" min="20" max="80" value="10")", {}},
        {R"(pos="0,0" size="200,10" value="25")", {0, 0, 50, 10}},
        {R"(pos="0,0" size="200,10" value="100")", {0, 0, 200, 10}},
        {R"(pos="0,0" size="10,100" vertical="1" value="50")", {0, 50, 10, 100}},
        {R"(pos="0,0" size="10,100" vertical="1" min="-40" max="60" value="10")", {0, 50, 10, 100}},
        // The product of value and extent needs 64 bits here.
        {R"(pos="0,0" size="200,10" max="2000000000" value="1500000000")", {0, 0, 150, 10}},
        // A range spanning all of int.
        {R"(pos="0,0" size="200,10" min="-2147483648" max="2147483647" value="0")", {0, 0, 100, 10}},
        {R"(pos="0,0" size="200,10" min="7" max="7" value="7")", {}},
    };
    for (const FillCase& c : cases) {
        Bar b(c.attrs);
        auto rt = b.Paint();
        auto bgDraws = rt.DrawsOf(*b.bg->GetImage());
        ASSERT_EQ(bgDraws.size(), 1u) << c.attrs;
        EXPECT_EQ(bgDraws[0].dst, b.bar->GetClientRect()) << c.attrs;
        EXPECT_EQ(bgDraws[0].src.left, 0) << c.attrs;
        auto posDraws = rt.DrawsOf(*b.pos->GetImage());
        // A zero length must make no draw call at all, and the checks after this would then have
        // no call to look at.
        if (c.filled.IsRectEmpty()) {
            EXPECT_TRUE(posDraws.empty()) << c.attrs;
            continue;
        }
        ASSERT_EQ(posDraws.size(), 1u) << c.attrs;
        EXPECT_EQ(posDraws[0].dst, c.filled) << c.attrs;
        EXPECT_EQ(posDraws[0].src.left, 0) << c.attrs;
    }
}

// The percent display is switched on here, and the bar must still draw no text.
TEST(QvProgress, NeverDrawsText)
{
    Bar b(R"(pos="0,0" size="200,10" value="40" showPercent="1")");
    for (const auto& c : b.Paint().calls)
        EXPECT_NE(c.kind, jt6test::DrawCall::Text);
}

} // namespace
