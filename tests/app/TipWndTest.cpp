// The tip window offscreen with the real tip layout.
#include "app/TipWnd.h"
#include "tests/app/ShellTestApp.h"

#include "platform/ui/SHostWnd.h"

#include <gtest/gtest.h>

using namespace SOUI;

namespace {

// Shows, moves and ends the tip window through the shell and checks its place, text and lifetime.
// ShowTip creates a window or reuses the current one, CurrentTip returns it or null, and both
// DestroyTip and the life timer end it. A pointer from CurrentTip therefore holds only until the
// tip ends. The shell is shared by the whole process, so TearDown destroys the tip and the next
// test starts without one.
class TipWndTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TestShell().app); }
    void TearDown() override { DestroyTip(Shell()); }
    static ShellState& Shell() { return TestShell(); }
    static std::string TipText(CTipWnd& tip) { return tip.FindChildByName("txt_tip")->GetWindowText(); }
};

TEST_F(TipWndTest, EveryCornerModeKeepsItsCornerOnTheAnchorWhenResized)
{
    ShowTip(Shell(), 400, 300, "anchor", 3000);
    CTipWnd* tip = CurrentTip(Shell());
    ASSERT_NE(tip, nullptr);

    struct Case {
        int mode;
        int left, top; // expected, for a 120 x 50 tip
    };
    // Modes 1 and 3 put the bottom edge on the anchor, modes 2 and 3 the right edge. Mode 3 thus
    // gives left 400 - 120 = 280 and top 300 - 50 = 250.
    const Case cases[] = {{0, 400, 300}, {1, 400, 250}, {2, 280, 300}, {3, 280, 250}};
    for (const Case& c : cases) {
        tip->SetAnchor({400, 300}, c.mode);
        // SWP_NOMOVE makes the zero position meaningless: only a size is asked for, and the tip
        // works out its own place from the anchor.
        tip->SetWindowPos(0, 0, 0, 120, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const CRect rc = tip->GetWindowRect();
        EXPECT_EQ(rc.left, c.left) << "mode " << c.mode;
        EXPECT_EQ(rc.top, c.top) << "mode " << c.mode;
        EXPECT_EQ(rc.Width(), 120);
        EXPECT_EQ(rc.Height(), 50);
    }
    // A move alone (no size) leaves the placement to the caller.
    tip->SetWindowPos(0, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The anchor is still (400, 300) in mode 3, yet the window stays where the caller put it.
    EXPECT_EQ(tip->GetWindowRect().left, 10);
    EXPECT_EQ(tip->GetWindowRect().top, 20);
}

TEST_F(TipWndTest, TipSitsWithItsLowerLeftCornerOnThePointAndGrowsUpwards)
{
    ShowTip(Shell(), 500, 400, "short", 3000);
    CTipWnd* tip = CurrentTip(Shell());
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsWindowVisible());
    EXPECT_TRUE(tip->IsTopmost());
    const CRect shortRc = tip->GetWindowRect();
    EXPECT_EQ(shortRc.left, 500);
    EXPECT_EQ(shortRc.bottom, 400);

    // Long enough to need several lines at the limited width.
    std::string longText;
    for (int i = 0; i < 30; ++i)
        longText += "several words ";
    ShowTip(Shell(), 500, 400, longText, 3000);
    // `tip` is still valid because the second ShowTip reuses the window.
    const CRect longRc = tip->GetWindowRect();
    EXPECT_EQ(longRc.left, 500);
    EXPECT_EQ(longRc.bottom, 400);
    EXPECT_GT(longRc.Height(), shortRc.Height()) << "a long text wraps onto more lines";
    // 300 pixels of text plus the layout's 20-pixel padding on either side.
    EXPECT_LE(longRc.Width(), 340);
}

TEST_F(TipWndTest, SecondShowReusesTheOneWindowWithTheNewTextAndAnchor)
{
    ShowTip(Shell(), 100, 200, "first", 3000);
    CTipWnd* first = CurrentTip(Shell());
    ASSERT_NE(first, nullptr);
    // Kept to show that the native window also survives the second call, not just the object.
    const HWND firstHandle = first->GetHwnd();

    // The text is the same on purpose, so the size does not change and the move must come from the
    // new anchor alone.
    ShowTip(Shell(), 300, 350, "first", 5000);
    CTipWnd* second = CurrentTip(Shell());
    ASSERT_EQ(second, first);
    EXPECT_EQ(second->GetHwnd(), firstHandle);
    EXPECT_EQ(TipText(*second), "first");
    // Same text, same size: it still moves to the new anchor.
    EXPECT_EQ(second->GetWindowRect().left, 300);
    EXPECT_EQ(second->GetWindowRect().bottom, 350);

    ShowTip(Shell(), 300, 350, "second", 5000);
    EXPECT_EQ(CurrentTip(Shell()), first);
    EXPECT_EQ(TipText(*first), "second");
}

TEST_F(TipWndTest, LifeTimerAndDestroyTipBothEndTheTip)
{
    ShowTip(Shell(), 100, 100, "timed", 3000);
    ASSERT_NE(CurrentTip(Shell()), nullptr);
    // The timer message is sent directly, so the test need not wait for the time to run out.
    // Handling it ends the tip before the call returns.
    CurrentTip(Shell())->SendMessage(WM_TIMER, CTipWnd::kLifeTimer);
    EXPECT_EQ(CurrentTip(Shell()), nullptr);

    // A new tip after the old one expired is a new window.
    ShowTip(Shell(), 100, 100, "again", 3000);
    ASSERT_NE(CurrentTip(Shell()), nullptr);
    DestroyTip(Shell());
    EXPECT_EQ(CurrentTip(Shell()), nullptr);
    DestroyTip(Shell()); // nothing to destroy
}

TEST_F(TipWndTest, TipAtButtonPointsAtTheControlOrTheCursor)
{
    SHostWnd host("LAYOUT:XML_MAINWND");
    ASSERT_NE(host.Create(), 0u);
    // An origin away from (0, 0) makes window and screen coordinates differ, so a missing
    // conversion would show in the anchor.
    host.SetWindowPos(0, 200, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The control's rectangle is read only after the layout is up to date.
    host.UpdateLayout();
    SWindow* stop = host.FindChildByID(5101);
    ASSERT_NE(stop, nullptr);
    const CRect rc = stop->GetWindowRect();

    ShowTipAtButton(Shell(), host, 5101, "stop here");
    CTipWnd* tip = CurrentTip(Shell());
    ASSERT_NE(tip, nullptr);
    // The control's rectangle is relative to the host, so the host's origin is added. With left 10
    // and right 51 the middle is 61 / 2 = 30, which gives 230.
    EXPECT_EQ(tip->GetAnchor().x, 200 + (rc.left + rc.right) / 2);
    EXPECT_EQ(tip->GetAnchor().y, 100 + rc.top);
    // The tip stands on the control's top edge and does not cover it.
    EXPECT_EQ(tip->GetWindowRect().bottom, 100 + rc.top);

    // For an id that is not found the anchor falls back to the cursor. The same window is reused,
    // so `tip` can still be read.
    ShowTipAtButton(Shell(), host, 4242, "no such control");
    EXPECT_EQ(tip->GetAnchor().x, host.GetCursorPos().x);
    EXPECT_EQ(tip->GetAnchor().y, host.GetCursorPos().y);

    // The old tip must go first, or the null check below could not show that the empty text opened
    // nothing.
    DestroyTip(Shell());
    ShowTipAtButton(Shell(), host, 5101, "");
    EXPECT_EQ(CurrentTip(Shell()), nullptr) << "an empty text shows nothing";
}

} // namespace
