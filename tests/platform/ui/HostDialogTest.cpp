// Modal dialogs: return codes, the owner's state during and after the run,
// and the other windows' messages and timers served by the nested loop.
#include "platform/core/WindowHandles.h"
#include "platform/ui/SHostDialog.h"
#include "tests/platform/ui/UiTestSupport.h"

#include "Toolkit2TestPack.h"

#include <gtest/gtest.h>

#include <functional>

using namespace SOUI;

namespace {

constexpr UINT kMsgAct = WM_USER + 1;
constexpr UINT kMsgPing = WM_USER + 2;

// A dialog that runs `act` from inside its modal loop, once a message it
// posts in WM_INITDIALOG comes back through the loop.
class ScriptedDialog : public SHostDialog {
public:
    ScriptedDialog() : SHostDialog("LAYOUT:DLG_TEST") {}
    std::function<void(ScriptedDialog&)> act;
    // Set only if the layout's controls already exist when OnInitDialog is called.
    bool initDialogSeen = false;
    // Starts as true, so a test that expects false also proves that act was reached and the owner
    // was found.
    bool ownerEnabledDuringRun = true;

protected:
    void OnInitDialog() override
    {
        initDialogSeen = FindChildByName("btnOK") != nullptr;
        PostMessage(kMsgAct);
    }
    bool OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (msg == kMsgAct) {
            if (SHostWnd* owner = uitest::App().HostFromHandle(GetOwnerHwnd()))
                ownerEnabledDuringRun = owner->IsWindowEnabled();
            // act must be set before DoModal, as calling an empty std::function throws.
            act(*this);
            return true;
        }
        return SHostDialog::OnWindowMessage(msg, wParam, lParam, result);
    }
};

class HostDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::App().AddResourcePack(jt6pack_Toolkit2Test()); }
    void SetUp() override
    {
        owner = uitest::MakeHost(R"(<SOUI width="300" height="200"><root/></SOUI>)");
        ASSERT_TRUE(owner);
        owner->ShowWindow(SW_SHOWNORMAL);
    }
    std::unique_ptr<uitest::RecordingHost> owner;
};

TEST_F(HostDialog, ButtonsEndTheRunWithTheirIdsAndTheOwnerIsDisabledMeanwhile)
{
    struct Case {
        const char* button;
        int expected;
    };
    for (const Case c : {Case{"btnOK", IDOK}, Case{"btnCancel", IDCANCEL}}) {
        ScriptedDialog dlg;
        // The dialog is ended by a click in the middle of the button and not by EndDialog, so the
        // return code comes from the button's own handling.
        dlg.act = [&](ScriptedDialog& d) {
            SWindow* button = d.FindChildByName(c.button);
            ASSERT_TRUE(button);
            d.InjectClick(button->GetWindowRect().CenterPoint());
        };
        EXPECT_EQ(dlg.DoModal(owner->GetHwnd()), c.expected) << c.button;
        EXPECT_TRUE(dlg.initDialogSeen);
        EXPECT_FALSE(dlg.ownerEnabledDuringRun);
        // Once DoModal has returned, the owner takes input again and the dialog's window is gone,
        // although the dialog object still exists.
        EXPECT_TRUE(owner->IsWindowEnabled());
        EXPECT_FALSE(dlg.IsWindow());
    }
}

TEST_F(HostDialog, WithoutANamedOwnerTheActiveWindowOwnsIt)
{
    owner->SetForegroundWindow();
    uitest::App().ProcessPendingEvents();
    if (uitest::App().GetActiveWindow() != owner->GetHwnd())
        GTEST_SKIP() << "the platform gives no window the activation";
    ScriptedDialog dlg;
    // Closing the window without a button counts as a cancel.
    dlg.act = [](ScriptedDialog& d) { d.SendMessage(WM_CLOSE); };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The owner can still be asked for after the run, when the dialog has no window any more.
    EXPECT_EQ(dlg.GetOwnerHwnd(), owner->GetHwnd());
    EXPECT_FALSE(dlg.ownerEnabledDuringRun);
    EXPECT_TRUE(owner->IsWindowEnabled());
}

TEST_F(HostDialog, NestedLoopKeepsServingOtherWindowsPostsAndTimers)
{
    ScriptedDialog dlg;
    // Both are started from inside the modal loop, so nothing but the nested loop can deliver them
    // to the owner.
    dlg.act = [&](ScriptedDialog&) {
        EXPECT_TRUE(PostMessage(owner->GetHwnd(), kMsgPing, 7));
        owner->SetTimer(42, 1);
    };
    // The owner ends the dialog once both its post and its timer arrived.
    auto seen = [&](UINT msg) {
        for (auto& [m, w] : owner->messages)
            if (m == msg)
                return true;
        return false;
    };
    // A filter sees a message before its window does, so check judges by what the owner has
    // recorded up to then. It returns false to let every message through.
    struct Watcher : IMessageFilter {
        std::function<void()> check;
        bool PreTranslateMessage(MSG*) override
        {
            check();
            return false;
        }
    } watcher;
    watcher.check = [&] {
        // Neither message alone is enough. The code 77 belongs to neither OK nor Cancel, so
        // getting it back shows that this call ended the dialog.
        if (seen(kMsgPing) && seen(WM_TIMER))
            dlg.EndDialog(77);
    };
    uitest::App().AddMessageFilter(&watcher);
    EXPECT_EQ(dlg.DoModal(owner->GetHwnd()), 77);
    // The watcher lives on this test's stack, so the application must let go of it before the test
    // returns.
    uitest::App().RemoveMessageFilter(&watcher);
    owner->KillTimer(42);
}

TEST(HostDialogErrors, MissingLayoutFailsWithMinusOne)
{
    uitest::App();
    // No window can be built from a layout that is not found, and -1 keeps that failure apart from
    // IDOK and IDCANCEL.
    SHostDialog dlg("LAYOUT:NO_SUCH_LAYOUT");
    EXPECT_EQ(dlg.DoModal(), -1);
}

} // namespace
