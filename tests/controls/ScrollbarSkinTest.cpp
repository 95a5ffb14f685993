// The thin scroll-bar skins: which cell of their images each part and state
// reads, what they draw and how they load their images.

#include "ControlsTestApp.h"
#include "RecordingRenderTarget.h"
#include "controls/SSkinNewScrollbar.h"
#include "controls/SSkinVScrollbar.h"

#include <gtest/gtest.h>

namespace {

using namespace SOUI;

// The program's image shapes: 24 x 44 vertical (three 8-pixel state columns,
// 22-pixel rows), 44 x 24 horizontal.
SImagePtr Image(int w, int h) { return std::make_shared<SImage>(SImage::Filled(w, h, 0xFF404040u)); }

// Three states across 24 pixels give cells 8 wide. Two rows, thumb above rail, share the 44 pixels
// and are 22 high each.
std::unique_ptr<SSkinVScrollbar> VSkin()
{
    auto s = std::make_unique<SSkinVScrollbar>();
    s->SetImage(Image(24, 44));
    s->SetStates(3);
    return s;
}

// The horizontal image is laid out the other way round: the states are three rows of 24 / 3 = 8
// pixels, and thumb and rail are two columns of 44 / 2 = 22.
std::unique_ptr<SSkinNewScrollbar> NewSkin()
{
    auto s = std::make_unique<SSkinNewScrollbar>();
    s->SetVertImage(Image(24, 44));
    s->SetHorzImage(Image(44, 24));
    s->SetStates(3);
    return s;
}

// One part and state with the source rectangle expected from each skin. An empty rectangle means
// the skin has nothing to draw there, as for each horizontal part of the vertical-only skin.
struct CellCase {
    const char* what;
    int part;
    int state;
    bool vertical;
    CRect vscrollbar;
    CRect newScrollbar;
};

class ScrollbarCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(ScrollbarCells, PartSourceRectangle)
{
    const CellCase& c = GetParam();
    EXPECT_EQ(VSkin()->GetPartRect(c.part, c.state, c.vertical), c.vscrollbar) << c.what;
    EXPECT_EQ(NewSkin()->GetPartRect(c.part, c.state, c.vertical), c.newScrollbar) << c.what;
}

// A vertical cell starts at state column x 8 and part row x 22: the pressed rail is column 2, row
// 1, so {16, 22, 24, 44}. Horizontally the axes swap: the hovered rail is part column 1 and state
// row 1, so {22, 8, 44, 16}. An inactive state without hasInactive and a state past the last cell
// both fall back to the normal cell. Arrows, corner and gripper have no cell.
INSTANTIATE_TEST_SUITE_P(
    Parts, ScrollbarCells,
    ::testing::Values(
        CellCase{"normal thumb", SB_THUMBTRACK, SBST_NORMAL, true, {0, 0, 8, 22}, {0, 0, 8, 22}},
        CellCase{"hovered thumb", SB_THUMBTRACK, SBST_HOVER, true, {8, 0, 16, 22}, {8, 0, 16, 22}},
        CellCase{"pressed rail before", SB_PAGEUP, SBST_PUSHDOWN, true, {16, 22, 24, 44}, {16, 22, 24, 44}},
        CellCase{"pressed rail after", SB_PAGEDOWN, SBST_PUSHDOWN, true, {16, 22, 24, 44}, {16, 22, 24, 44}},
        CellCase{"inactive without hasInactive", SB_THUMBTRACK, SBST_INACTIVE, true, {0, 0, 8, 22}, {0, 0, 8, 22}},
        CellCase{"state beyond the last column", SB_PAGEUP, SBST_DISABLE, true, {0, 22, 8, 44}, {0, 22, 8, 44}},
        CellCase{"up arrow", SB_LINEUP, SBST_NORMAL, true, {}, {}},
        CellCase{"down arrow", SB_LINEDOWN, SBST_HOVER, true, {}, {}},
        CellCase{"corner", SB_CORNOR, SBST_NORMAL, true, {}, {}},
        CellCase{"gripper", SB_THUMBGRIPPER, SBST_NORMAL, true, {}, {}},
        CellCase{"horizontal thumb", SB_THUMBTRACK, SBST_NORMAL, false, {}, {0, 0, 22, 8}},
        CellCase{"horizontal hovered rail", SB_PAGEDOWN, SBST_HOVER, false, {}, {22, 8, 44, 16}},
        CellCase{"horizontal inactive", SB_PAGEUP, SBST_INACTIVE, false, {}, {22, 0, 44, 8}},
        CellCase{"horizontal left arrow", SB_LINEUP, SBST_NORMAL, false, {}, {}}));

TEST(ScrollbarSkins, NoArrowsAndThicknessFromTheStates)
{
    EXPECT_FALSE(VSkin()->HasArrow());
    EXPECT_FALSE(NewSkin()->HasArrow());
    // The thickness is one state cell, 24 / 3 = 8.
    EXPECT_EQ(VSkin()->GetIdealSize(), 8);
    EXPECT_EQ(NewSkin()->GetIdealSize(), 8);
    // Without an image there is no cell to measure, so the thickness is 0 although the state count
    // already defaults to 4.
    EXPECT_EQ(SSkinVScrollbar().GetIdealSize(), 0);
    EXPECT_EQ(SSkinNewScrollbar().GetIdealSize(), 0);
    EXPECT_EQ(SSkinVScrollbar().GetStates(), 4);
    EXPECT_EQ(SSkinNewScrollbar().GetStates(), 4);
}

TEST(ScrollbarSkins, HasInactiveSelectsTheInactiveColumn)
{
    auto s = std::make_unique<SSkinVScrollbar>();
    // Five states across 40 pixels keep the cell 8 wide. The inactive column is the fifth, so it
    // starts at 4 x 8 = 32.
    s->SetImage(Image(40, 44));
    s->SetStates(5);
    ASSERT_TRUE(s->SetAttribute("hasInactive", "1"));
    EXPECT_EQ(s->GetPartRect(SB_THUMBTRACK, SBST_INACTIVE, true), CRect(32, 0, 40, 22));
}

// A vertical thumb 8 x 100 drawn with margin 4: the ends keep their 4 source
// rows unscaled, the middle stretches.
TEST(ScrollbarSkins, DrawingKeepsTheMarginUnscaledAlongTheAxis)
{
    // Both orientations run through the same checks. Lengths are measured along the bar, which is
    // the height for a vertical one and the width for a horizontal one.
    for (bool vertical : {true, false}) {
        auto s = NewSkin();
        ASSERT_TRUE(s->SetAttribute("margin", "4"));
        jt6test::RecordingRenderTarget rt;
        const CRect dst = vertical ? CRect(10, 0, 18, 100) : CRect(0, 10, 100, 18);
        s->DrawByState(rt, dst, MakeSbState(SB_THUMBTRACK, SBST_HOVER, vertical), 255);
        const SImage& img = vertical ? *s->GetVertImage() : *s->GetHorzImage();
        auto draws = rt.DrawsOf(img);
        ASSERT_FALSE(draws.empty()) << vertical;
        // Joining the slices shows that together they reach over the whole source cell and the
        // whole target. Both start empty, so the first slice sets them.
        CRect srcUnion, dstUnion;
        bool startEnd = false, farEnd = false;
        for (const auto& d : draws) {
            srcUnion = srcUnion.Union(d.src);
            dstUnion = dstUnion.Union(d.dst);
            const int srcLen = vertical ? d.src.Height() : d.src.Width();
            const int dstLen = vertical ? d.dst.Height() : d.dst.Width();
            const int dstStart = vertical ? d.dst.top : d.dst.left;
            const int dstEnd = vertical ? d.dst.bottom : d.dst.right;
            // An end is unscaled when 4 source pixels land on 4 target pixels at the edge. Of the
            // 22 source pixels, 14 remain for the 92 between the ends.
            if (dstStart == 0 && srcLen == 4 && dstLen == 4)
                startEnd = true;
            if (dstEnd == 100 && srcLen == 4 && dstLen == 4)
                farEnd = true;
        }
        // The hovered state is cell 1: x 8 to 16 in the vertical image, y 8 to 16 in the
        // horizontal one.
        EXPECT_EQ(srcUnion, vertical ? CRect(8, 0, 16, 22) : CRect(0, 8, 22, 16)) << vertical;
        EXPECT_EQ(dstUnion, dst) << vertical;
        EXPECT_TRUE(startEnd && farEnd) << vertical;
    }
}

TEST(ScrollbarSkins, WhatDrawsNothing)
{
    jt6test::RecordingRenderTarget rt;
    const CRect dst(0, 0, 8, 50);
    VSkin()->DrawByState(rt, dst, MakeSbState(SB_LINEUP, SBST_NORMAL, true), 255);
    // The skin has only a vertical image, so a horizontal thumb has no source.
    VSkin()->DrawByState(rt, dst, MakeSbState(SB_THUMBTRACK, SBST_NORMAL, false), 255);
    SSkinVScrollbar().DrawByState(rt, dst, MakeSbState(SB_THUMBTRACK, SBST_NORMAL, true), 255);
    NewSkin()->DrawByState(rt, dst, MakeSbState(SB_CORNOR, SBST_NORMAL, true), 255);
    // With one of its two images absent, the new skin draws nothing in either orientation, not
    // even the vertical one whose image is set.
    auto onlyVert = std::make_unique<SSkinNewScrollbar>();
    onlyVert->SetVertImage(Image(24, 44));
    onlyVert->SetStates(3);
    for (bool vertical : {true, false})
        onlyVert->DrawByState(rt, dst, MakeSbState(SB_THUMBTRACK, SBST_NORMAL, vertical), 255);
    // The cases share one target, so a single stray draw from one of them fails here.
    EXPECT_TRUE(rt.calls.empty());
}

TEST(ScrollbarSkins, ImagesLoadFromResourcesAndABadOneKeepsThePrevious)
{
    // The application has to exist before the attributes below look up images in its resources.
    jt6test::ControlsApp();
    SSkinNewScrollbar s;
    ASSERT_TRUE(s.SetAttribute("srcVert", "IMG:image_vscrollbar_png"));
    ASSERT_TRUE(s.SetAttribute("srcHorz", "IMG:image_hscrollbar_png"));
    // Keeping the pointer lets the last check prove that the very same image stays after the
    // failed load, not just one of equal size.
    const SImagePtr vert = s.GetVertImage();
    ASSERT_NE(vert, nullptr);
    EXPECT_EQ(vert->Size(), CSize(24, 44));
    EXPECT_EQ(s.GetHorzImage()->Size(), CSize(44, 24));
    EXPECT_FALSE(s.SetAttribute("srcVert", "IMG:no_such_image"));
    EXPECT_EQ(s.GetVertImage(), vert);
}

TEST(ScrollbarSkins, ColorizeLeavesTheImagesAlone)
{
    auto s = NewSkin();
    const SImagePtr vert = s->GetVertImage();
    // The pointer shows whether the image was replaced, the pixel whether it was recoloured in
    // place. Both have to stay as they were.
    const std::uint32_t before = vert->PixelAt(1, 1);
    s->OnColorize(RGBA(255, 0, 0));
    EXPECT_EQ(s->GetVertImage(), vert);
    EXPECT_EQ(s->GetVertImage()->PixelAt(1, 1), before);
}

TEST(ScrollbarSkins, TheSkinTableBuildsBothKinds)
{
    SApplication& app = jt6test::ControlsApp();
    // The cast proves which class the table built, as GetSkin alone would also return a skin of
    // another kind.
    auto* v = dynamic_cast<SSkinVScrollbar*>(app.UiDef().GetSkin("image_vscrollbar_png"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetStates(), 3);
    EXPECT_EQ(v->GetMargin(), 4);
    auto* n = dynamic_cast<SSkinNewScrollbar*>(app.UiDef().GetSkin("skin_new_scrollbar_white"));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetIdealSize(), 8);
    EXPECT_NE(n->GetHorzImage(), nullptr);
}

} // namespace
