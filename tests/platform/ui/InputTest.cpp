/*
 * Injects mouse and keyboard input into a host window and checks the resulting control states,
 * hover, focus and capture, along with what reaches the host. A control's event goes to its
 * subscribers first and then to the host's HandleEvent, where it is recorded; a subscriber that
 * returns true stops it on the way. Key messages pass the application's message filters before a
 * control or the host sees them. The fixture builds a new host for each test and drops the events
 * raised during creation, so counts cover only the injected input. A separate test drags a window
 * by its caption.
 */
#include "UiTestApp.h"

#include "platform/ui/SCheckBox.h"
#include "platform/ui/SHostWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SOUI;

namespace {

// A host that records the events and key messages it sees.
class RecordingHost : public SHostWnd {
public:
    RecordingHost() : SHostWnd("LAYOUT:LAYOUT_INPUT") {}
    // Holds copies of the event's values, so a record stays readable even after the control that
    // raised the event has been destroyed.
    struct Seen {
        int event;
        int id;
        std::string name;
    };
    std::vector<Seen> events;
    std::vector<WPARAM> keys;

protected:
    bool HandleEvent(EventArgs& evt) override
    {
        events.push_back({evt.GetID(), evt.IdFrom(), evt.NameFrom()});
        // Returning false leaves the event unhandled, so recording does not change how it is
        // processed.
        return false;
    }
    bool OnWindowMessage(UINT msg, WPARAM wp, LPARAM, LRESULT&) override
    {
        if (msg == WM_KEYDOWN)
            keys.push_back(wp);
        // Reports the message as not handled, so normal key processing goes on, such as Space
        // toggling a check box.
        return false;
    }
};

// Swallows only the Space key press and counts it; other messages pass through unchanged.
class SpaceFilter : public IMessageFilter {
public:
    bool PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_SPACE) {
            ++swallowed;
            return true;
        }
        return false;
    }
    int swallowed = 0;
};

class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        jt6test::UiTestApp();
        ASSERT_NE(host.Create(), 0u);
        // Controls need their final rectangles before input is injected, because the tests aim at
        // fixed points in the layout.
        host.UpdateLayout();
        host.events.clear();
    }
    int Count(int eventId) const
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (auto& e : host.events)
            n += e.event == eventId;
        return n;
    }
    RecordingHost host;
};

TEST_F(Input, ClickRaisesTheCommandEventWithTheControlsIdAndName)
{
    SWindow* ok = host.FindChildByName("ok");
    int subscribed = 0;
    ok->SubscribeEvent(EventCmd::EventID, [&](EventArgs& e) {
        EXPECT_EQ(e.Sender(), ok);
        ++subscribed;
        // False lets the event travel on to the host, which is why it is counted once here and
        // once more in the host's record.
        return false;
    });
    host.InjectClick({20, 20});
    EXPECT_EQ(subscribed, 1);
    ASSERT_EQ(Count(EVT_CMD), 1);
    for (auto& e : host.events)
        if (e.event == EVT_CMD) {
            EXPECT_EQ(e.id, 1);
            EXPECT_EQ(e.name, "ok");
        }
    EXPECT_EQ(Count(EVT_LBUTTONDOWN), 1);
    EXPECT_EQ(Count(EVT_LBUTTONUP), 1);
}

TEST_F(Input, ReleasingOutsideOrOnAnAnonymousWindowIsNoCommand)
{
    host.InjectLButtonDown({20, 20});
    // The press hit a button but the release lands elsewhere, so the pair does not make a click.
    host.InjectLButtonUp({190, 90});
    EXPECT_EQ(Count(EVT_CMD), 0);
    host.InjectClick({140, 20});
    EXPECT_EQ(Count(EVT_CMD), 0) << "a window without name or id raises no command";
}

// The steps change the button's state word six times: Hover, Hover with PushDown, Normal, Hover
// with PushDown, Hover, Normal. The lower bound on state events at the end comes from this count.
TEST_F(Input, HoverAndPressedBitsFollowTheMouse)
{
    SWindow* ok = host.FindChildByName("ok");
    host.InjectMouseMove({20, 20});
    EXPECT_EQ(ok->GetState(), DWORD(WndState_Hover));
    EXPECT_EQ(host.GetHover(), ok);
    host.InjectLButtonDown({20, 20});
    EXPECT_EQ(ok->GetState(), DWORD(WndState_Hover | WndState_PushDown));
    EXPECT_EQ(host.GetCapture(), ok);
    EXPECT_EQ(host.GetFocus(), ok) << "a focusable button takes the focus";
    // Dragged out while held: neither hovered nor pressed, but still captured.
    host.InjectMouseMove({150, 90}, MK_LBUTTON);
    EXPECT_EQ(ok->GetState(), DWORD(WndState_Normal));
    host.InjectMouseMove({20, 20}, MK_LBUTTON);
    EXPECT_EQ(ok->GetState(), DWORD(WndState_Hover | WndState_PushDown));
    host.InjectLButtonUp({20, 20});
    EXPECT_EQ(ok->GetState(), DWORD(WndState_Hover));
    EXPECT_EQ(host.GetCapture(), nullptr);
    host.InjectMouseLeave();
    EXPECT_EQ(ok->GetState(), DWORD(WndState_Normal));
    EXPECT_EQ(host.GetHover(), nullptr);
    // Every change of the state word was an event.
    EXPECT_GE(Count(EVT_STATECHANGED), 6);
}

TEST_F(Input, DisabledControlGetsNothing)
{
    SWindow* off = host.FindChildByName("off");
    ASSERT_TRUE(off->IsDisabled());
    host.InjectMouseMove({80, 20});
    host.InjectClick({80, 20});
    host.InjectMouseWheel({80, 20}, 120);
    EXPECT_EQ(off->GetState(), DWORD(WndState_Disable));
    // No event at all may have been recorded, from this control or another; each one found is
    // reported with its id and sender.
    for (auto& e : host.events)
        ADD_FAILURE() << "event " << e.event << " from " << e.name;
    EXPECT_NE(host.GetFocus(), off);

    // Disabling the hovered, focused control clears hover, capture and focus.
    SWindow* ok = host.FindChildByName("ok");
    // The press gives the button hover, capture and focus, so disabling it while the mouse is
    // still down has all three to clear.
    host.InjectLButtonDown({20, 20});
    ok->EnableWindow(false);
    EXPECT_EQ(host.GetCapture(), nullptr);
    EXPECT_EQ(host.GetFocus(), nullptr);
    EXPECT_EQ(ok->GetState(), DWORD(WndState_Disable));
}

TEST_F(Input, CheckBoxTogglesByClickAndSpace)
{
    auto* chk = host.FindChildByName<SCheckBox>("chk");
    ASSERT_NE(chk, nullptr);
    // The click checks the box and also gives it the focus, which is what lets the following Space
    // reach it and uncheck it again.
    host.InjectClick({20, 60});
    EXPECT_TRUE(chk->IsChecked());
    EXPECT_EQ(host.GetFocus(), chk);
    host.InjectKeyDown(VK_SPACE);
    EXPECT_FALSE(chk->IsChecked());
    ASSERT_EQ(host.keys.size(), 1u);
    EXPECT_EQ(host.keys[0], WPARAM(VK_SPACE));
}

TEST_F(Input, MessageFilterSwallowsKeysBeforeControlsSeeThem)
{
    auto* chk = host.FindChildByName<SCheckBox>("chk");
    // With the focus on the box, an unfiltered Space would toggle it, so an unchecked box
    // afterwards shows that the filter acted first.
    chk->SetFocus();
    SpaceFilter filter;
    SApplication::Instance()->AddMessageFilter(&filter);
    host.InjectKeyDown(VK_SPACE);
    host.InjectKeyDown('A', MOD_CONTROL);
    // The application was given a pointer to a local object, so it must be removed before the test
    // ends.
    SApplication::Instance()->RemoveMessageFilter(&filter);
    EXPECT_EQ(filter.swallowed, 1);
    EXPECT_FALSE(chk->IsChecked());
    ASSERT_EQ(host.keys.size(), 1u);
    EXPECT_EQ(host.keys[0], WPARAM('A'));
}

TEST_F(Input, RightClickRaisesTheContextMenuEventAtThePoint)
{
    SWindow* ok = host.FindChildByName("ok");
    CPoint at;
    ok->SubscribeEvent(EventCtxMenu::EventID, [&](EventArgs& e) {
        // The downcast is valid because this handler is subscribed under EventCtxMenu's own id.
        at = static_cast<EventCtxMenu&>(e).pt;
        return true;
    });
    host.InjectRButtonDown({30, 25});
    host.InjectRButtonUp({30, 25});
    EXPECT_EQ(at, CPoint(30, 25));
    EXPECT_EQ(Count(EVT_CTXMENU), 0) << "a subscriber that handles the event stops it";
}

TEST_F(Input, HandlerMayDestroyTheControlThatRaisedTheEvent)
{
    SWindow* ok = host.FindChildByName("ok");
    ok->SubscribeEvent(EventCmd::EventID, [&](EventArgs& e) {
        // The sender is gone after this call, so the handler must not touch it again. The host in
        // turn has to drop its hover pointer, which the check after the click confirms.
        e.Sender()->GetParent()->DestroyChild(e.Sender());
        return true;
    });
    host.InjectClick({20, 20});
    EXPECT_EQ(host.FindChildByName("ok"), nullptr);
    EXPECT_EQ(host.GetHover(), nullptr);
    // Moves over the spot where the button was; a stale pointer to it would be used here.
    host.InjectMouseMove({21, 21});
}

TEST_F(Input, MessageTransparentWindowsLetTheMouseThrough)
{
    // The window at this point does not take mouse messages, so the hover falls to "panel" beneath
    // it.
    host.InjectMouseMove({140, 60});
    EXPECT_EQ(host.GetHover(), host.FindChildByName("panel"));
}

} // namespace

TEST(Caption, DraggingItMovesTheHostWindow)
{
    jt6test::UiTestApp();
    SHostWnd host("LAYOUT:LAYOUT_BOX");
    ASSERT_NE(host.Create(), 0u);
    host.ShowWindow(SW_SHOWNORMAL);
    host.MoveWindow(100, 100, 347, 200);
    CRect before = host.GetWindowRect();
    // The drag distance is the difference between the press and the move: from (100,5) to (110,8)
    // is 10 to the right and 3 down.
    host.InjectLButtonDown({100, 5});
    host.InjectMouseMove({110, 8}, MK_LBUTTON);
    // Points are relative to the window. Once it has moved by (10,3), the unmoved pointer is at
    // (100,5) again, so the release adds no further shift.
    host.InjectLButtonUp({100, 5});
    CRect after = host.GetWindowRect();
    EXPECT_EQ(after.left - before.left, 10);
    EXPECT_EQ(after.top - before.top, 3);
    EXPECT_EQ(after.Size(), before.Size());
}
