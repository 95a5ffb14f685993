#include "UiTestApp.h"

#include "platform/ui/SHostWnd.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace SOUI;

namespace SOUI {
void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
} // namespace SOUI

namespace {

struct Expected {
    const char* layout;
    const char* name;
    CRect rect;
};

// Each row: a control of a fixture layout and the rectangle its notation means.
const Expected kCases[] = {
    // Four-value pos: negative values and "-0" count from the far edge.
    {"LAYOUT:LAYOUT_POS", "abs4", {10, 20, 170, 100}},
    // Two values with "size", written with a blank.
    {"LAYOUT:LAYOUT_POS", "sized", {5, 6, 45, 20}},
    // "[" from the previous sibling's far edge, "{" from its near edge.
    {"LAYOUT:LAYOUT_POS", "prevfar", {48, 8, 58, 18}},
    {"LAYOUT:LAYOUT_POS", "blank", {0, 18, 10, 28}},
    // "@" gives a width and height.
    {"LAYOUT:LAYOUT_POS", "at", {150, 60, 170, 70}},
    // -2: the parent's extent.
    {"LAYOUT:LAYOUT_POS", "match", {0, 90, 200, 95}},
    // Children are placed inside the parent's padding.
    {"LAYOUT:LAYOUT_POS", "inner", {105, 5, 155, 45}},
    {"LAYOUT:LAYOUT_POS", "innerneg", {145, 35, 149, 39}},
    // hbox with weight, gravity and extend: the caption row of a main window.
    {"LAYOUT:LAYOUT_BOX", "filler", {0, 19, 312, 35}},
    {"LAYOUT:LAYOUT_BOX", "close", {312, 17, 342, 37}},
    // A vbox that sizes itself to its content; -2 across the axis takes its width.
    {"LAYOUT:LAYOUT_BOX", "vb", {10, 60, 180, 121}},
    {"LAYOUT:LAYOUT_BOX", "big", {10, 60, 180, 107}},
    {"LAYOUT:LAYOUT_BOX", "label", {10, 101, 180, 121}},
    {"LAYOUT:LAYOUT_BOX", "next", {165, 60, 185, 80}},
    // Weights share the free space 1:3; layout_gravity puts one child at the bottom.
    {"LAYOUT:LAYOUT_BOX", "w1", {0, 150, 74, 180}},
    {"LAYOUT:LAYOUT_BOX", "fixed", {74, 170, 121, 180}},
    {"LAYOUT:LAYOUT_BOX", "w3", {124, 150, 347, 180}},
    // Object defaults (imgbtn -> class cls_sized) and styles.
    {"LAYOUT:LAYOUT_STYLE", "d1", {0, 0, 30, 20}},
    {"LAYOUT:LAYOUT_STYLE", "d2", {0, 0, 5, 5}},
    {"LAYOUT:LAYOUT_STYLE", "d4", {0, 0, 7, 8}},
};

class LayoutCase : public ::testing::TestWithParam<Expected> {};

TEST_P(LayoutCase, ControlLandsOnTheRectangleItsNotationMeans)
{
    jt6test::UiTestApp();
    const Expected& e = GetParam();
    SHostWnd host(e.layout);
    ASSERT_NE(host.Create(), 0u);
    host.UpdateLayout();
    SWindow* w = host.FindChildByName(e.name);
    ASSERT_NE(w, nullptr) << e.name;
    EXPECT_EQ(w->GetWindowRect(), e.rect) << e.layout << " " << e.name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LayoutCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Expected>& info) { return std::string(info.param.name); });

TEST(Layout, PosParsingRejectsWhatItCannotRead)
{
    // The last ones: numbers beyond int, and beyond the coordinates a layout
    // can add up without overflowing.
    const char* bad[] = {"",
                         "1",
                         "1,2,3",
                         "1,2,3,4,5",
                         "a,2",
                         "@1,2",
                         "1,,2",
                         "7192785250,3,-5,7",
                         "0,0x1FFFFFFFF",
                         "2147483647,0",
                         "[16777217,0",
                         "0,-16777217"};
    for (const char* v : bad) {
        SLayoutParam lp;
        EXPECT_FALSE(ParsePos(v, lp)) << v;
        EXPECT_EQ(lp.posCount, 0) << v;
    }
    SLayoutParam lp;
    ASSERT_TRUE(ParsePos("-0, [ -15 ,{0,@3", lp));
    EXPECT_EQ(lp.pos[0].ref, SPosItem::FromFar);
    EXPECT_EQ(lp.pos[0].value, 0);
    EXPECT_EQ(lp.pos[1].ref, SPosItem::PrevFar);
    EXPECT_EQ(lp.pos[1].value, -15);
    EXPECT_EQ(lp.pos[3].ref, SPosItem::Size);
    ASSERT_TRUE(ParsePos("16777216,-16777216", lp));
    EXPECT_EQ(lp.pos[0].value, 16777216);
    EXPECT_EQ(lp.pos[1].value, 16777216);
}

TEST(Layout, HostSizedToContentFollowsItsText)
{
    jt6test::UiTestApp();
    SHostWnd host;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<SOUI width="-1" height="-1"><root size="-1,-1" padding="20,10,20,25" layout="vbox">
        <text name="t" multiLines="1" maxWidth="300"/></root></SOUI>)"));
    ASSERT_NE(host.CreateFromXml(doc.child("SOUI")), 0u);
    host.UpdateLayout();
    CSize small = host.GetClientRect().Size();
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "word ";
    host.FindChildByName("t")->SetWindowText(words);
    host.UpdateLayout();
    CSize big = host.GetClientRect().Size();
    // The text wraps at 300 pixels, so the window grows downwards, not past 340.
    EXPECT_LE(big.cx, 340);
    EXPECT_GT(big.cx, 300);
    EXPECT_GT(big.cy, small.cy);
    EXPECT_EQ(host.FindChildByName("t")->GetWindowRect().left, 20);
}

} // namespace
