// The program's slider: geometry, value mapping of presses and drags, wheel
// and keys, painting in one common state, and the value tip.

#include "controls/QvSlider.h"
#include "ControlsTestApp.h"
#include "RecordingRenderTarget.h"
#include "controls/SSimpleToolTip.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace SOUI;

// Four-state skins: a thumb 15 pixels long and 10 thick, rail background
// and filled part 6 pixels thick (cells 20 long), for either orientation.
struct Skins {
    // These three skins belong to the application's UI definition and are shared by the sliders of
    // one orientation.
    SSkinImgList* thumb;
    SSkinImgList* rail;
    SSkinImgList* fill;
    // Cell widths turn the source x of a draw into a state number. The filled part uses the rail's
    // width, as both have cells of the same size.
    int thumbCell;
    int railCell;
};

// The names end in _v or _h, so both orientations can be registered side by side. A skin already
// in the table is returned as it is, which lets any number of sliders ask for it.
Skins SliderSkins(bool vertical)
{
    SApplication& app = jt6test::ControlsApp();
    auto add = [&](std::string name, int length, int thickness) {
        name += vertical ? "_v" : "_h";
        if (auto* known = dynamic_cast<SSkinImgList*>(app.UiDef().GetSkin(name)))
            return known;
        // Length runs along the slider, so it becomes the cell's height when vertical and its
        // width when horizontal.
        auto skin =
            vertical ? jt6test::MakeStripSkin(4, thickness, length) : jt6test::MakeStripSkin(4, length, thickness);
        EXPECT_TRUE(skin->SetAttribute("name", name));
        // The plain pointer is taken before ownership moves to the UI definition.
        SSkinImgList* raw = skin.get();
        app.UiDef().AddSkin(std::move(skin));
        return raw;
    };
    Skins s{add("t_thumb", 15, 10), add("t_rail", 20, 6), add("t_fill", 20, 6), 0, 0};
    // The strip's cells lie side by side in both orientations, so the step between states is the
    // cell's width: the thickness when vertical, the length otherwise.
    s.thumbCell = vertical ? 10 : 15;
    s.railCell = vertical ? 6 : 20;
    return s;
}

// A slider in its own host, with the position events it raises kept in order. At the default 165 x
// 14 the 15-pixel thumb can travel 150 pixels, so in a range of 0 to 100 value 50 puts its left
// edge at 75.
struct Slider {
    explicit Slider(std::string attrs = {}, int w = 165, int h = 14, int hostW = 300, int hostH = 200)
    {
        // The orientation is read from the attribute text, because the skins have to be chosen
        // before the slider exists.
        const bool vertical = attrs.find("vertical=\"1\"") != std::string::npos;
        skins = SliderSkins(vertical);
        const std::string v = vertical ? "_v" : "_h";
        host = jt6test::MakeHost("<qvslider name=\"vol\" id=\"3325\" pos=\"0,0\" size=\"" + std::to_string(w) + ","
                                     + std::to_string(h) + "\" thumbSkin=\"t_thumb" + v + "\" bkgndSkin=\"t_rail" + v
                                     + "\" posSkin=\"t_fill" + v + "\" " + attrs + "/>",
                                 hostW, hostH);
        slider = host->FindChildByName<QvSlider>("vol");
        EXPECT_NE(slider, nullptr);
        // The handler keeps a pointer to this object, so a Slider has to stay where it was built
        // and must not be moved.
        slider->SubscribeEvent(EventSliderPos::EventID, [this](EventArgs& e) {
            events.push_back(static_cast<EventSliderPos&>(e).nPos);
            return true;
        });
    }
    CRect Part(int part) const { return slider->GetPartRect(part); }
    void Key(UINT vk) { slider->SSendMessage(WM_KEYDOWN, vk); }
    // The wheel distance travels in the high word of the first parameter. The cast to unsigned
    // keeps the bit pattern of a negative distance.
    void Wheel(int delta) { slider->SSendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, unsigned(delta)), MAKELPARAM(5, 5)); }

    Skins skins{};
    std::unique_ptr<SHostWnd> host;
    QvSlider* slider = nullptr;
    std::vector<int> events;
};

TEST(QvSlider, HorizontalGeometryAndRailPress)
{
    Slider s;
    const CRect rail = s.Part(SSliderBar::SC_RAIL);
    EXPECT_EQ(rail.left, 7);
    EXPECT_EQ(rail.right, 158);
    EXPECT_EQ(rail.Height(), 6);
    EXPECT_EQ(s.Part(SSliderBar::SC_THUMB), CRect(0, 2, 15, 12));

    // The press lands right of the thumb, at 75 pixels along a rail of 151. It moves the value at
    // once and starts a drag, so one event is raised before any mouse move.
    s.host->InjectLButtonDown({rail.left + 75, 7});
    EXPECT_EQ(s.slider->GetValue(), 50); // 101 * 75 / 151
    EXPECT_EQ(s.events, std::vector<int>{50});
    EXPECT_TRUE(s.slider->IsDragging());
    s.host->InjectLButtonUp({rail.left + 75, 7});
    EXPECT_FALSE(s.slider->IsDragging());
    EXPECT_EQ(s.events, std::vector<int>{50}) << "releasing where the press was moves nothing";
    EXPECT_EQ(s.Part(SSliderBar::SC_THUMB), CRect(75, 2, 90, 12));
}

// At value 50 the thumb covers 75 to 90, so 82 is on it. Dragging counts from the value at the
// press, and 15 pixels add 10.
TEST(QvSlider, PressOnTheThumbRaisesNothingUntilItMoves)
{
    Slider s("value=\"50\"");
    s.host->InjectLButtonDown({82, 7});
    EXPECT_TRUE(s.slider->IsDragging());
    EXPECT_EQ(s.slider->GetValue(), 50);
    EXPECT_TRUE(s.events.empty());
    s.host->InjectMouseMove({82 + 15, 7}, MK_LBUTTON);
    EXPECT_EQ(s.slider->GetValue(), 60); // 101 * 15 / 151 + 50
    EXPECT_EQ(s.events, std::vector<int>{60});
}

// From 82 to 250 is 168 pixels, worth about 112 steps, so the value stops at 100. The move back to
// 280 is still beyond the end, so the three moves raise one event. The lower end behaves the same
// way.
TEST(QvSlider, DragsClampAndStopRaisingAtTheEnds)
{
    Slider s("value=\"50\"");
    s.host->InjectLButtonDown({82, 7});
    for (int x : {250, 290, 280})
        s.host->InjectMouseMove({x, 7}, MK_LBUTTON);
    EXPECT_EQ(s.events, std::vector<int>{100});
    s.events.clear();
    s.host->InjectMouseMove({-100, 7}, MK_LBUTTON);
    s.host->InjectMouseMove({-200, 7}, MK_LBUTTON);
    EXPECT_EQ(s.events, std::vector<int>{0});
    EXPECT_EQ(s.slider->GetValue(), 0);
}

// This range holds 2^32 values, one more than fits in 32 unsigned bits, so both the mapping and
// its inverse need wider arithmetic.
TEST(QvSlider, RangeSpanningAllOfIntMapsWithoutOverflow)
{
    Slider s("min=\"-2147483648\" max=\"2147483647\" value=\"2147483647\"");
    EXPECT_EQ(s.Part(SSliderBar::SC_THUMB).right, s.slider->GetClientRect().right);
    (void)s.host->RenderToImage();
    const CPoint thumb = s.Part(SSliderBar::SC_THUMB).CenterPoint();
    s.host->InjectLButtonDown(thumb);
    s.host->InjectMouseMove({-400, thumb.y}, MK_LBUTTON);
    EXPECT_EQ(s.slider->GetValue(), INT_MIN);
    s.host->InjectMouseMove({thumb.x + 400, thumb.y}, MK_LBUTTON);
    EXPECT_EQ(s.slider->GetValue(), INT_MAX);
    s.host->InjectLButtonUp(thumb);
    // The loop expects nothing by itself. It runs steps that would overflow an int if they were
    // added before clamping, such as a page up at INT_MAX or a step down at INT_MIN.
    for (UINT vk : {VK_PRIOR, VK_UP, VK_RIGHT, VK_NEXT, VK_LEFT, VK_DOWN}) {
        s.slider->SetValue(vk == VK_PRIOR || vk == VK_UP || vk == VK_RIGHT ? INT_MAX : INT_MIN);
        s.Key(vk);
        s.Wheel(vk == VK_PRIOR ? 240 : -240);
    }
    // The last pass left the value at the bottom of the range, so the thumb covers x = 1 and this
    // press must not throw the value up.
    s.host->InjectLButtonDown({1, thumb.y});
    EXPECT_LT(s.slider->GetValue(), INT_MIN / 2);
}

// The test does not ask what value is kept, only that the thumb stays within the slider's width
// and that painting with such a value works.
TEST(QvSlider, AValueBeyondTheRangeKeepsTheThumbOnTheRail)
{
    for (const char* attrs : {R"(value="2147483647" max="100")", R"(value="-2147483648" min="0")"}) {
        Slider s(attrs);
        const CRect thumb = s.Part(SSliderBar::SC_THUMB);
        EXPECT_GE(thumb.left, 0) << attrs;
        EXPECT_LE(thumb.right, s.slider->GetClientRect().right) << attrs;
        (void)s.host->RenderToImage();
    }
}

TEST(QvSlider, VerticalRunsFromBottomToTop)
{
    Slider s("vertical=\"1\"", 14, 165);
    const CRect rail = s.Part(SSliderBar::SC_RAIL);
    EXPECT_EQ(rail.top, 7);
    EXPECT_EQ(rail.bottom, 158);
    // The checks near both ends leave room for rounding, as one pixel of the rail is worth about
    // two thirds of a step. The button is released after each press so that the next one starts
    // afresh.
    s.host->InjectLButtonDown({7, rail.bottom - 2});
    s.host->InjectLButtonUp({7, rail.bottom - 2});
    EXPECT_LE(s.slider->GetValue(), 2);
    s.host->InjectLButtonDown({7, rail.top + 1});
    s.host->InjectLButtonUp({7, rail.top + 1});
    EXPECT_GE(s.slider->GetValue(), 98);

    s.slider->SetValue(50);
    // The filled part grows up from the bottom: H .. P + H measured upwards.
    const CRect fill = s.Part(SSliderBar::SC_SELECT);
    EXPECT_EQ(fill.bottom, 165 - 7);
    EXPECT_EQ(fill.top, 165 - (75 + 7));
    // Value 50 puts the thumb 75 to 90 pixels above the lower edge. Taken from the height of 165,
    // that is y = 75 to 90 from the top as well.
    EXPECT_EQ(s.Part(SSliderBar::SC_THUMB), CRect(2, 165 - 90, 12, 165 - 75));

    // Dragging upwards raises the value.
    s.events.clear();
    const CRect thumb = s.Part(SSliderBar::SC_THUMB);
    s.host->InjectLButtonDown(thumb.CenterPoint());
    // Going up makes y smaller, so the sign is turned round: 15 pixels upwards add 10 to the value
    // of 50.
    s.host->InjectMouseMove({thumb.CenterPoint().x, thumb.CenterPoint().y - 15}, MK_LBUTTON);
    EXPECT_EQ(s.events, std::vector<int>{60});
}

struct KeyCase {
    UINT vk;
    int start;
    int expected;
};

// The page keys move by 20 and the arrows by 1, End goes to the minimum and Home to the maximum. A
// key that changes nothing, such as Home at 100, still raises an event, unlike a drag held at the
// end.
TEST(QvSlider, KeysMoveTheValueAndAlwaysRaise)
{
    const KeyCase cases[] = {
        {VK_PRIOR, 50, 70},  {VK_NEXT, 50, 30},   {VK_END, 50, 0},   {VK_HOME, 50, 100},
        {VK_HOME, 100, 100}, {VK_LEFT, 50, 49},   {VK_DOWN, 50, 49}, {VK_UP, 50, 51},
        {VK_RIGHT, 50, 51},  {VK_PRIOR, 90, 100}, {VK_LEFT, 0, 0},
    };
    Slider s;
    for (const KeyCase& c : cases) {
        s.slider->SetValue(c.start);
        // Clearing after the start value is set leaves only what the key itself raises.
        s.events.clear();
        s.Key(c.vk);
        EXPECT_EQ(s.slider->GetValue(), c.expected) << "key " << c.vk << " from " << c.start;
        EXPECT_EQ(s.events, std::vector<int>{c.expected}) << "key " << c.vk << " from " << c.start;
    }
}

// Only the sign of the distance counts: 1200 moves by 2 just as 120 does, -1 moves down by 2, and
// 0 counts as upwards. The result is clamped, so 99 goes to 100.
TEST(QvSlider, WheelMovesByTwoPerMessage)
{
    struct {
        int delta, start, expected;
    } const cases[] = {{-120, 50, 48}, {120, 50, 52},  {0, 50, 52}, {1200, 50, 52},
                       {-1, 50, 48},   {120, 99, 100}, {-120, 1, 0}};
    Slider s("focusable=\"1\"");
    for (const auto& c : cases) {
        s.slider->SetValue(c.start);
        s.events.clear();
        s.Wheel(c.delta);
        EXPECT_EQ(s.slider->GetValue(), c.expected) << c.delta << " from " << c.start;
        EXPECT_EQ(s.events, std::vector<int>{c.expected}) << c.delta << " from " << c.start;
    }
    EXPECT_TRUE(s.slider->IsFocused());
}

// The state cells each layer drew, in the order rail background, filled
// part, thumb.
std::vector<int> PaintedStates(const Slider& s)
{
    jt6test::RecordingRenderTarget rt;
    s.slider->Draw(rt);
    std::vector<int> out;
    // The draws are gathered skin by skin, so this order is fixed by the list here and says
    // nothing about which layer was painted first.
    for (auto [skin, cell] : {std::pair{s.skins.rail, s.skins.railCell}, std::pair{s.skins.fill, s.skins.railCell},
                              std::pair{s.skins.thumb, s.skins.thumbCell}})
        for (int st : rt.StatesOf(*skin->GetImage(), cell))
            out.push_back(st);
    return out;
}

// The mouse is only over the thumb, yet the rail and the filled part change with it. A single
// state is worked out for the whole slider.
TEST(QvSlider, AllLayersPaintInOneCommonState)
{
    Slider s("value=\"50\"");
    EXPECT_EQ(PaintedStates(s), (std::vector<int>{0, 0, 0}));
    s.host->InjectMouseMove({82, 7});
    EXPECT_EQ(s.slider->GetHoverPart(), SSliderBar::SC_THUMB);
    EXPECT_EQ(PaintedStates(s), (std::vector<int>{1, 1, 1}));
    s.host->InjectLButtonDown({82, 7});
    EXPECT_EQ(PaintedStates(s), (std::vector<int>{2, 2, 2}));
    s.host->InjectLButtonUp({82, 7});
    s.slider->EnableWindow(false);
    EXPECT_EQ(PaintedStates(s), (std::vector<int>{3, 3, 3}));

    s.slider->EnableWindow(true);
    s.slider->SetValue(0);
    // At the minimum the filled part has no length and is not drawn, which leaves the rail and the
    // thumb.
    EXPECT_EQ(PaintedStates(s).size(), 2u) << "no filled part at min";
    jt6test::RecordingRenderTarget rt;
    s.slider->Draw(rt);
    for (const auto& c : rt.calls)
        EXPECT_NE(c.kind, jt6test::DrawCall::Text);
}

TEST(QvSlider, ValueTipFollowsTheThumb)
{
    Slider s("value=\"75\" showPercent=\"1\"");
    const CRect thumb = s.Part(SSliderBar::SC_THUMB);
    s.host->InjectMouseMove(thumb.CenterPoint());
    SSimpleToolTip* tip = s.slider->GetValueTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetText(), "75");
    EXPECT_TRUE(tip->IsVisible());
    // Two digits are 12 pixels: centred under the thumb, 10 pixels below it.
    CPoint expected(thumb.left + (thumb.Width() - 12 - 10) / 2, thumb.bottom + 10);
    // The tip is a window of its own, so its position has to be compared in screen coordinates.
    ASSERT_TRUE(s.host->ClientToScreen(expected));
    EXPECT_EQ(tip->GetWindowRect().TopLeft(), expected);
    EXPECT_GT(tip->GetWindowRect().Width(), 10);

    // Off the thumb the tip goes; a drag brings it back with the new value.
    s.host->InjectMouseMove({thumb.right + 20, 7});
    EXPECT_FALSE(tip->IsVisible());
    // The text is cleared along with hiding, so the checks below can only pass if the tip was
    // filled again.
    EXPECT_EQ(tip->GetText(), "");
    s.host->InjectMouseMove(thumb.CenterPoint());
    s.host->InjectLButtonDown(thumb.CenterPoint());
    s.host->InjectMouseMove({thumb.CenterPoint().x - 30, 7}, MK_LBUTTON);
    EXPECT_EQ(tip->GetText(), std::to_string(s.slider->GetValue()));
    s.host->InjectLButtonUp({thumb.CenterPoint().x - 30, 7});
    s.host->InjectMouseLeave();
    EXPECT_FALSE(tip->IsVisible());
    EXPECT_EQ(s.slider->GetHoverPart(), -1);
}

TEST(QvSlider, VerticalTipSitsLeftOfTheThumb)
{
    Slider s("value=\"5\" showPercent=\"1\" vertical=\"1\"", 14, 165);
    const CRect thumb = s.Part(SSliderBar::SC_THUMB);
    s.host->InjectMouseMove(thumb.CenterPoint());
    SSimpleToolTip* tip = s.slider->GetValueTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetText(), "5");
    // One digit is 6 pixels wide. The thumb starts at x = 2, so the tip starts at 2 - 21 = -19,
    // left of the slider, and 11 - 7 = 4 pixels above the thumb's top.
    CPoint expected(thumb.left - 6 - 15, thumb.top + thumb.Height() / 2 - 11);
    ASSERT_TRUE(s.host->ClientToScreen(expected));
    EXPECT_EQ(tip->GetWindowRect().TopLeft(), expected);
}

// Both sliders hold a reference to one tip, and the one hovered last decides its text. Destroying
// the first window drops one reference, and the tip goes with the second.
TEST(QvSlider, TipIsSharedAndGoesWithTheLastSlider)
{
    auto a = std::make_unique<Slider>("value=\"75\" showPercent=\"1\"");
    auto b = std::make_unique<Slider>("value=\"10\" showPercent=\"1\"");
    a->host->InjectMouseMove(a->Part(SSliderBar::SC_THUMB).CenterPoint());
    b->host->InjectMouseMove(b->Part(SSliderBar::SC_THUMB).CenterPoint());
    ASSERT_EQ(a->slider->GetValueTip(), b->slider->GetValueTip());
    EXPECT_EQ(b->slider->GetValueTip()->RefCount(), 2);
    EXPECT_EQ(b->slider->GetValueTip()->GetText(), "10");
    a->host->DestroyWindow();
    EXPECT_TRUE(SSimpleToolTip::Exists());
    b->host->DestroyWindow();
    EXPECT_FALSE(SSimpleToolTip::Exists());
}

// Hovering and dragging are the two ways a tip comes up. Without showPercent neither makes one, so
// the shared tip does not exist at all.
TEST(QvSlider, NoTipWithoutShowPercent)
{
    Slider s("value=\"75\"");
    const CRect thumb = s.Part(SSliderBar::SC_THUMB);
    s.host->InjectMouseMove(thumb.CenterPoint());
    s.host->InjectLButtonDown(thumb.CenterPoint());
    s.host->InjectMouseMove({10, 7}, MK_LBUTTON);
    s.host->InjectLButtonUp({10, 7});
    EXPECT_EQ(s.slider->GetValueTip(), nullptr);
    EXPECT_FALSE(SSimpleToolTip::Exists());
}

TEST(QvSlider, TipKeepsInsideTheWorkArea)
{
    const CRect work(0, 0, 800, 600);
    // A window of 30 x 22 is pushed back by as much as it sticks out: a right edge at 820 is 20
    // too far, so x goes from 790 to 770, and a bottom at 612 moves y from 590 to 578.
    struct {
        CRect wnd;
        CPoint at;
    } const cases[] = {
        {{100, 100, 130, 122}, {100, 100}},
        {{790, 100, 820, 122}, {770, 100}},
        {{100, 590, 130, 612}, {100, 578}},
        {{790, 590, 820, 612}, {770, 578}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SSimpleToolTip::KeepInside(c.wnd, work), c.at);

    // The real tip near the screen's bottom-right corner.
    Slider s("value=\"75\" showPercent=\"1\"");
    const CRect area = s.host->GetWorkArea();
    ASSERT_FALSE(area.IsRectEmpty());
    // The host's top is 20 pixels above the lower edge of the work area, while the tip belongs 22
    // pixels below the slider's top, so it has to be moved up.
    s.host->MoveWindow(area.right - 150, area.bottom - 20, 300, 200);
    s.host->InjectMouseMove(s.Part(SSliderBar::SC_THUMB).CenterPoint());
    ASSERT_NE(s.slider->GetValueTip(), nullptr);
    const CRect rc = s.slider->GetValueTip()->GetWindowRect();
    EXPECT_LE(rc.right, area.right);
    EXPECT_LE(rc.bottom, area.bottom);
}

// Two lengths can become zero as divisors: the value range when min equals max, and the rail when
// the slider is narrower than its thumb. In both cases presses and drags leave the value alone.
TEST(QvSlider, DegenerateRangesNeverDivideByZero)
{
    Slider flat("min=\"5\" max=\"5\" value=\"5\"");
    flat.host->InjectLButtonDown({100, 7});
    flat.host->InjectMouseMove({150, 7}, MK_LBUTTON);
    flat.host->InjectLButtonUp({150, 7});
    flat.Key(VK_PRIOR);
    EXPECT_EQ(flat.slider->GetValue(), 5);

    Slider narrow("value=\"50\"", 14, 14); // rail 7 .. 7: no length
    narrow.host->InjectLButtonDown({1, 7});
    narrow.host->InjectMouseMove({13, 7}, MK_LBUTTON);
    narrow.host->InjectLButtonUp({13, 7});
    EXPECT_EQ(narrow.slider->GetValue(), 50);
}

} // namespace
