// The sound button's two painting layers: its own (hover image while
// playing, else the state image with the fade rules) under the image
// button's ordinary painting.

#include "controls/Jt6Button.h"
#include "ControlsTestApp.h"
#include "RecordingRenderTarget.h"

#include <gtest/gtest.h>

namespace {

using SOUI::CJt6Button;
using SOUI::DWORD;
using namespace SOUI;

// Checks which cells of a four-cell strip the button paints, and in what order, by drawing it into
// a recording target instead of a window. The cell index is the source x divided by the cell
// width: 0 normal, 1 hover, 2 pressed or checked, 3 disabled. The first cell of a result belongs
// to the button's own layer and the next to the ordinary one. States are mostly set directly on
// the button, while the focus test goes through the host's input.
constexpr int kCell = 20;

// The markup names no skin, so a test decides whether the button gets one. The members are
// initialized in the order they are declared, and the button is looked up in the host, so the host
// has to come first.
struct Board {
    std::unique_ptr<SHostWnd> host =
        jt6test::MakeHost(R"(<jt6button name="snd" id="3600" pos="0,0" size="100,20">Clap</jt6button>)", 120, 40);
    std::unique_ptr<SSkinImgList> skin = jt6test::MakeStripSkin(4, kCell, 20);
    CJt6Button* button = host->FindChildByName<CJt6Button>("snd");

    std::vector<int> PaintedStates()
    {
        jt6test::RecordingRenderTarget rt;
        button->Draw(rt);
        // Only draws from the skin's image are counted, so the label's text does not show up in
        // the result.
        return rt.StatesOf(*skin->GetImage(), kCell);
    }
};

// The state holds flags added to a fresh button, and the states list the expected cells with the
// button's own layer first.
struct LayerCase {
    const char* what;
    bool playing;
    DWORD state;
    std::vector<int> states;
};

class Jt6ButtonLayers : public ::testing::TestWithParam<LayerCase> {};

// The button starts from its normal state with nothing to remove, so what is painted depends only
// on the case's flags and the playing mark.
TEST_P(Jt6ButtonLayers, OwnLayerThenOrdinaryLayer)
{
    const LayerCase& c = GetParam();
    Board b;
    ASSERT_NE(b.button, nullptr);
    b.button->SetSkin(b.skin.get());
    b.button->ModifyState(c.state, 0, false);
    b.button->SetPlaying(c.playing);
    EXPECT_EQ(b.PaintedStates(), c.states) << c.what;
}

// While playing, the own layer stays at 1 whatever the state is, and only the second number
// follows the mouse, the press or the disabling. Without playing both layers show the same cell,
// as with 2 and 2 for a checked button.
INSTANTIATE_TEST_SUITE_P(States, Jt6ButtonLayers,
                         ::testing::Values(LayerCase{"playing under the mouse", true, WndState_Hover, {1, 1}},
                                           LayerCase{
                                               "playing and pressed", true, WndState_Hover | WndState_PushDown, {1, 2}},
                                           LayerCase{"playing and disabled", true, WndState_Disable, {1, 3}},
                                           LayerCase{"checked, not playing", false, WndState_Check, {2, 2}},
                                           LayerCase{"idle, not playing", false, WndState_Normal, {0, 0}},
                                           LayerCase{"playing, idle", true, WndState_Normal, {1, 0}}));

// The button has the label "Clap", so an empty call list shows that the text is left out too when
// there is no skin, playing or not.
TEST(Jt6Button, WithoutSkinNothingIsPaintedNotEvenTheText)
{
    Board b;
    for (bool playing : {false, true}) {
        b.button->SetPlaying(playing);
        jt6test::RecordingRenderTarget rt;
        b.button->Draw(rt);
        EXPECT_TRUE(rt.calls.empty()) << "playing " << playing;
    }
}

TEST(Jt6Button, KeyboardFocusShowsTheHoverLayerAndNoFrame)
{
    Board b;
    b.button->SetSkin(b.skin.get());
    // Focus has to arrive by the Tab key here, because focus from a click does not bring the hover
    // layer.
    b.host->InjectKeyDown(VK_TAB);
    ASSERT_EQ(b.host->GetFocus(), b.button);
    jt6test::RecordingRenderTarget rt;
    b.button->Draw(rt);
    EXPECT_EQ(rt.StatesOf(*b.skin->GetImage(), kCell), (std::vector<int>{1, 0}));
    for (const auto& call : rt.calls)
        EXPECT_NE(call.kind, jt6test::DrawCall::Rectangle) << "a focus frame crosses the label";
    // Focused by a click: the ordinary look only.
    b.host->InjectClick({10, 10});
    // The click leaves the mouse over the button, which would paint the hover cell by itself.
    // Taking the mouse away leaves focus as the only possible cause.
    b.host->InjectMouseLeave();
    ASSERT_EQ(b.host->GetFocus(), b.button);
    EXPECT_EQ(b.PaintedStates(), (std::vector<int>{0, 0}));
}

TEST(Jt6Button, ClearingTheFlagRestoresTheOrdinaryLook)
{
    Board b;
    b.button->SetSkin(b.skin.get());
    b.button->SetPlaying(true);
    EXPECT_TRUE(b.button->IsPlaying());
    EXPECT_EQ(b.PaintedStates(), (std::vector<int>{1, 0}));
    b.button->SetPlaying(false);
    EXPECT_FALSE(b.button->IsPlaying());
    EXPECT_EQ(b.PaintedStates(), (std::vector<int>{0, 0}));
}

TEST(Jt6Button, RunningFadeBlendsHoverOverNormalAtTheFadeAlpha)
{
    auto host = jt6test::MakeHost(R"(<jt6button name="snd" animate="1" pos="0,0" size="100,20"/>)", 120, 40);
    auto skin = jt6test::MakeStripSkin(4, kCell, 20);
    // An alpha below 255 shows that the fade is scaled by the skin's own alpha and does not
    // replace it.
    skin->SetAlpha(200);
    auto* button = host->FindChildByName<CJt6Button>("snd");
    button->SetSkin(skin.get());
    button->ModifyState(WndState_Hover, 0, false);
    const int fade = button->GetFadeAlpha();
    ASSERT_LT(fade, 255) << "entering hover starts the fade";

    jt6test::RecordingRenderTarget rt;
    button->Draw(rt);
    auto draws = rt.DrawsOf(*skin->GetImage());
    // The own layer makes the first two draws, normal and then hover. The ordinary layer may add
    // more, so the count is only a lower bound.
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0].src.left / kCell, 0);
    EXPECT_EQ(draws[0].alpha, 200);
    EXPECT_EQ(draws[1].src.left / kCell, 1);
    // With a fade of 64, for example, the hover image is drawn at 64 * 200 / 256 = 50 over the
    // normal image at 200.
    EXPECT_EQ(draws[1].alpha, fade * 200 / 256);

    // Leaving again fades the hover image out: it takes what the normal one leaves.
    button->ModifyState(0, WndState_Hover, false);
    const int fadeOut = button->GetFadeAlpha();
    ASSERT_LT(fadeOut, 255);
    jt6test::RecordingRenderTarget rt2;
    // The fade rules apply only while the button is not playing, since a playing button shows the
    // plain hover image.
    button->SetPlaying(false);
    button->Draw(rt2);
    draws = rt2.DrawsOf(*skin->GetImage());
    ASSERT_GE(draws.size(), 2u);
    // With a fade of 64 the hover image keeps 200 - 50 = 150, and it gets weaker as the fade goes
    // up.
    EXPECT_EQ(draws[1].alpha, 200 - fadeOut * 200 / 256);
}

// The search by id is typed, so it finds the button only if its class matches. The button is no
// "check", although it can be painted in the checked state.
TEST(Jt6Button, IsAnImageButtonForTypedSearches)
{
    Board b;
    EXPECT_EQ(b.host->FindChildByID<CJt6Button>(3600), b.button);
    for (const char* name : {"jt6button", "imgbtn", "button", "window"})
        EXPECT_TRUE(b.button->IsClass(name)) << name;
    EXPECT_FALSE(b.button->IsClass("check"));
    EXPECT_EQ(b.button->GetObjectClass(), "jt6button");
}

} // namespace
