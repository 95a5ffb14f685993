// Tooltips of host windows (shown after the hover delay, hidden on leave,
// press and key) and the hover that follows the controls under a pointer
// that stands still.

#include "Toolkit2TestPack.h"
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/SToolTip.h"

#include <gtest/gtest.h>

#include <functional>

using namespace SOUI;

namespace {

// The tests aim at these positions by number, so moving a control here means changing their points
// too. The panel's text has no tip of its own, "plain" has none at all, and the view's content is
// taller than the view so that the wheel can scroll it.
constexpr const char* kMarkup = R"(<SOUI width="300" height="200">
  <root>
    <button name="stop" pos="10,10" size="80,30" tip="Stop"/>
    <button name="plain" pos="100,10" size="80,30"/>
    <button name="off" pos="190,10" size="80,30" tip="Why not" enable="0"/>
    <window name="panel" pos="10,60" size="200,40" tip="Panel">
      <text name="inner" pos="0,0" size="50,20">inner</text>
    </window>
    <scrollview name="view" pos="10,110" size="200,60" viewSize="200,400" scrollSpeed="30">
      <button name="row1" pos="0,0" size="200,30" tip="One"/>
      <button name="row2" pos="0,30" size="200,30" tip="Two"/>
    </scrollview>
  </root>
</SOUI>)";

// Tests never wait for the hover delay: ElapseDelay sends the host the timer message itself. The
// tooltip layout belongs to the shared application and is set once for the suite, while each test
// gets a new host.
class ToolTips : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        uitest::App().AddResourcePack(jt6pack_Toolkit2Test());
        uitest::App().SetToolTipLayout("LAYOUT:XML_TIPTEST");
    }
    void SetUp() override
    {
        host = uitest::MakeHost(kMarkup);
        ASSERT_NE(host, nullptr);
        host->ShowWindow(SW_SHOWNOACTIVATE);
    }
    // The hover delay runs out.
    void ElapseDelay() { host->SendMessage(WM_TIMER, SHostWnd::kToolTipTimer); }
    // The host may have no tooltip object yet, which counts as not shown.
    bool TipShown() const { return host->GetToolTip() && host->GetToolTip()->IsVisible(); }
    std::string TipText() const { return host->GetToolTip() ? host->GetToolTip()->GetText() : std::string(); }

    std::unique_ptr<uitest::RecordingHost> host;
};

TEST_F(ToolTips, ShowAfterTheDelayBelowThePointerWithTheTextAsTitle)
{
    // Starts the hover on "stop"; nothing may appear until the timer message arrives.
    host->InjectMouseMove({20, 20});
    EXPECT_FALSE(TipShown()) << "shown before the delay";
    ElapseDelay();
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(TipText(), "Stop");
    SHostWnd* tip = host->GetToolTip()->GetWindow();
    EXPECT_EQ(tip->GetTitle(), "Stop");
    EXPECT_EQ(tip->FindChildByName("txt_tip")->GetWindowText(), "Stop");
    CPoint pointer(20, 20);
    // Converts the point in place, since the tip is a window of its own and its rectangle is in
    // screen coordinates.
    ASSERT_TRUE(host->ClientToScreen(pointer));
    EXPECT_EQ(tip->GetWindowRect().left, pointer.x);
    EXPECT_GT(tip->GetWindowRect().top, pointer.y) << "the tip covers the pointer";
    EXPECT_GT(tip->GetClientRect().Width(), 8) << "the tip is not sized to its text";
    // The delay's timer is not the host's: the program's windows never see it.
    for (const auto& [msg, wp] : host->messages)
        EXPECT_FALSE(msg == WM_TIMER && wp == SHostWnd::kToolTipTimer);
}

TEST_F(ToolTips, HiddenByWhatEndsTheHover)
{
    const std::pair<const char*, std::function<void(SHostWnd&)>> cases[] = {
        {"leaving the window", [](SHostWnd& h) { h.InjectMouseLeave(); }},
        {"a press",
         [](SHostWnd& h) {
             h.InjectLButtonDown({20, 20});
         }},
        {"a right press",
         [](SHostWnd& h) {
             h.InjectRButtonDown({20, 20});
         }},
        {"a key", [](SHostWnd& h) { h.InjectKeyDown(VK_DOWN); }},
        {"moving onto a control without a tip",
         [](SHostWnd& h) {
             h.InjectMouseMove({120, 20});
         }},
        {"hiding the window", [](SHostWnd& h) { h.ShowWindow(SW_HIDE); }},
    };
    for (const auto& [what, action] : cases) {
        SCOPED_TRACE(what);
        // Called by hand to replace the host, so that no hover, press or tip from the previous
        // case carries over.
        SetUp();
        host->InjectMouseMove({20, 20});
        ElapseDelay();
        ASSERT_TRUE(TipShown());
        action(*host);
        EXPECT_FALSE(TipShown());
        // A delay that was already due shows nothing after the hover ended.
        ElapseDelay();
        EXPECT_FALSE(TipShown());
        // Ends the press that the "a press" case left open; the other cases get the same release.
        host->InjectLButtonUp({20, 20});
    }
}

TEST_F(ToolTips, ChildWithoutATipShowsItsParentsTipAndReadsTheTipWhenDue)
{
    // The point is inside "inner", which covers 10 to 60 by 60 to 80, so the tip has to come from
    // its parent. The text is changed after the hover began but before the delay ends, and the new
    // text must be the one shown.
    host->InjectMouseMove({15, 65});
    host->FindChildByName("panel")->SetToolTipText("Panel now");
    ElapseDelay();
    EXPECT_EQ(TipText(), "Panel now");
    // Within the same owner the tip stays.
    host->InjectMouseMove({150, 80});
    EXPECT_TRUE(TipShown());
}

TEST_F(ToolTips, ADisabledControlShowsItsTipAndTakesNoHover)
{
    ASSERT_TRUE(host->FindChildByName("off")->IsDisabled());
    // Looking up a tip and taking the hover state are separate: the disabled button supplies its
    // text but does not get the hover bit.
    host->InjectMouseMove({200, 20});
    ElapseDelay();
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(TipText(), "Why not");
    EXPECT_FALSE(host->FindChildByName("off")->GetState() & WndState_Hover);
    // Off it, onto nothing, the tip goes.
    host->InjectMouseMove({280, 150});
    EXPECT_FALSE(TipShown());
}

TEST_F(ToolTips, NoTipWithoutAToolTipLayout)
{
    uitest::App().SetToolTipLayout("");
    host->InjectMouseMove({20, 20});
    ElapseDelay();
    EXPECT_FALSE(TipShown());
    // The layout is shared by the whole application and SetUpTestSuite sets it only once, so it is
    // put back for the tests that run after this one.
    uitest::App().SetToolTipLayout("LAYOUT:XML_TIPTEST");
}

TEST_F(ToolTips, HoverFollowsTheContentAfterAWheelScroll)
{
    SWindow* row1 = host->FindChildByName("row1");
    SWindow* row2 = host->FindChildByName("row2");
    // y 120 is 10 pixels into the view, on row1 (0 to 30). One notch down scrolls by 30, so the
    // same point is then at 40, on row2 (30 to 60). The pointer itself does not move again in this
    // test.
    host->InjectMouseMove({50, 120});
    ASSERT_EQ(host->GetHover(), row1);
    host->InjectMouseWheel({50, 120}, -120);
    EXPECT_NE(host->GetHover(), row1);
    EXPECT_FALSE(row1->GetState() & WndState_Hover) << "the row that scrolled away stays lit";
    host->InjectMouseWheel({50, 120}, 120);
    EXPECT_EQ(host->GetHover(), row1);
    EXPECT_FALSE(row2->GetState() & WndState_Hover);
}

TEST_F(ToolTips, HoverFollowsALayoutChange)
{
    SWindow* stop = host->FindChildByName("stop");
    host->InjectMouseMove({20, 20});
    ASSERT_EQ(host->GetHover(), stop);
    // Brings the tip up first, so that the last check has a visible tip to see hidden.
    ElapseDelay();
    ASSERT_TRUE(stop->SetAttribute("pos", "150,150"));
    // The new position takes effect with the layout. The button then starts at 150,150, away from
    // the pointer at 20,20, and the hover must be worked out again without a mouse move.
    host->UpdateLayout();
    EXPECT_NE(host->GetHover(), stop);
    EXPECT_FALSE(stop->GetState() & WndState_Hover);
    EXPECT_FALSE(TipShown()) << "the tip of a control that moved away stays";
}

} // namespace
