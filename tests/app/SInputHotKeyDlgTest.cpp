// The hotkey input dialog run modally offscreen with the real layout; the
// test acts from inside the dialog's loop through a posted message.
#include "app/SInputHotKeyDlg.h"
#include "tests/app/ShellTestApp.h"

#include "platform/ui/SHotKeyCtrl.h"

#include <gtest/gtest.h>

#include <memory>

using namespace SOUI;

namespace {

// Runs the hotkey dialog modally and checks the result and the code it gives back for typed keys
// and clicked buttons. A test first queues a script on `script_` and then calls DoModal, whose
// message loop runs that script while the dialog is open. The script has to close the dialog in
// the end, because DoModal returns only then. A code holds the virtual key in its low 16 bits and
// the modifiers above them, so Ctrl+Shift+F5 is 0x00060074.
class InputHotKeyDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The first call in the process sets up the toolkit, which the host window made next
        // depends on.
        ASSERT_TRUE(TestShell().app);
        script_ = std::make_unique<ScriptHost>();
        ASSERT_TRUE(script_->IsWindow());
    }

    // Clicks the centre of the named control, in the dialog's own coordinates. A failed ASSERT
    // returns from this helper only, so the calling script goes on.
    static void Click(SHostWnd& dlg, const char* name)
    {
        SWindow* control = dlg.FindChildByName(name);
        ASSERT_NE(control, nullptr) << name;
        dlg.InjectClick(control->GetWindowRect().CenterPoint());
    }

    std::unique_ptr<ScriptHost> script_;
};

TEST_F(InputHotKeyDlgTest, OkReturnsTheTypedCombination)
{
    SInputHotKeyDlg dlg(0);
    bool startedEmpty = false;
    // The script is queued before DoModal starts and captures locals by reference, so those must
    // live until the loop has ended.
    script_->RunInLoop([&] {
        auto* input = dlg.FindChildByName<SHotKeyCtrl>("txt_hotkey_input");
        ASSERT_NE(input, nullptr);
        startedEmpty = input->GetVKey() == 0 && input->GetModifiers() == 0 && input->GetHotKeyText().empty();
        // The input has the focus from the start, so the keys injected next reach it without a
        // click.
        EXPECT_EQ(dlg.GetFocus(), input);
        dlg.InjectKeyDown(VK_F5, MOD_CONTROL | MOD_SHIFT);
        Click(dlg, "btnOK");
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(startedEmpty) << "code 0 shows an empty hotkey control";
    // 0x0006 is Ctrl (2) plus Shift (4), and 0x74 is F5.
    EXPECT_EQ(dlg.GetHotKey(), 0x00060074u);
}

TEST_F(InputHotKeyDlgTest, CancelAndCloseKeepTheCallersCode)
{
    for (const char* button : {"btnCancel", "btn_close"}) {
        SInputHotKeyDlg dlg(0x00020061); // Ctrl+Num 1
        unsigned shownVk = 0, shownModifiers = 0;
        script_->RunInLoop([&] {
            auto* input = dlg.FindChildByName<SHotKeyCtrl>("txt_hotkey_input");
            ASSERT_NE(input, nullptr);
            input->GetHotKey(shownVk, shownModifiers);
            // Typing another combination first proves that leaving without OK drops it and keeps
            // the code passed in.
            dlg.InjectKeyDown('Q', MOD_ALT);
            Click(dlg, button);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << button;
        EXPECT_EQ(shownVk, 0x61u);
        EXPECT_EQ(shownModifiers, MOD_CONTROL);
        EXPECT_EQ(dlg.GetHotKey(), 0x00020061u) << button;
    }
}

// An empty input is accepted rather than refused, so IDOK with code 0 is a valid result that
// callers must expect.
TEST_F(InputHotKeyDlgTest, OkWithoutAKeyReturnsZero)
{
    SInputHotKeyDlg dlg(0);
    script_->RunInLoop([&] { Click(dlg, "btnOK"); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetHotKey(), 0u);
}

TEST_F(InputHotKeyDlgTest, EscapeAloneCancelsAndWithAModifierIsRecorded)
{
    SInputHotKeyDlg cancelled(0x00020061);
    // Escape without a modifier closes the dialog by itself, so this script needs no button.
    script_->RunInLoop([&] { cancelled.InjectKeyDown(VK_ESCAPE); });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetHotKey(), 0x00020061u);

    SInputHotKeyDlg recorded(0);
    bool stillOpen = false;
    script_->RunInLoop([&] {
        recorded.InjectKeyDown(VK_ESCAPE, MOD_CONTROL);
        // Read before the click on OK, which ends the loop.
        stillOpen = recorded.IsModalRunning();
        Click(recorded, "btnOK");
    });
    EXPECT_EQ(recorded.DoModal(), IDOK);
    EXPECT_TRUE(stillOpen);
    // Ctrl+Escape gives 0x0002001B: 2 shifted into the high half, 0x1B in the low half.
    EXPECT_EQ(recorded.GetHotKey(), (std::uint32_t(MOD_CONTROL) << 16) | VK_ESCAPE);
}

TEST_F(InputHotKeyDlgTest, TypingKeysWithoutCtrlOrAltAreRefusedWithAHint)
{
    // Shift does not count as Ctrl or Alt, so Shift+A is refused like A alone. Shift+Escape is
    // refused too, although plain Escape cancels.
    const struct {
        unsigned vk, modifiers;
    } refused[] = {{'A', 0},
                   {'7', 0},
                   {'A', MOD_SHIFT},
                   {VK_SPACE, 0},
                   {VK_RETURN, 0},
                   {VK_BACK, MOD_SHIFT},
                   {VK_ESCAPE, MOD_SHIFT},
                   {VK_OEM_COMMA, 0}};
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::Message() << "vk " << c.vk << " modifiers " << c.modifiers);
        // Starting from a code other than 0 shows that a refused key does not replace the caller's
        // value.
        SInputHotKeyDlg dlg(0x00000061);
        bool stillOpen = false;
        std::string hint;
        script_->RunInLoop([&] {
            dlg.InjectKeyDown(c.vk, c.modifiers);
            Click(dlg, "btnOK");
            // Taken after the click, so it tells whether OK was refused.
            stillOpen = dlg.IsModalRunning();
            SWindow* text = dlg.FindChildByName("txt_hotkey_hint");
            ASSERT_NE(text, nullptr);
            // `hint` stays empty when the text is hidden, and the comparison below then fails.
            if (text->IsVisible(true))
                hint = text->GetWindowText();
            // The refused OK left the dialog open, so plain Escape has to end the loop.
            dlg.InjectKeyDown(VK_ESCAPE);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(stillOpen) << "OK took a typing key";
        EXPECT_EQ(hint, "Add Ctrl or Alt: typing needs this key");
        EXPECT_EQ(dlg.GetHotKey(), 0x00000061u);
    }
}

TEST_F(InputHotKeyDlgTest, FunctionKeypadMediaKeysAndCtrlOrAltCombinationsStandAlone)
{
    constexpr unsigned kMediaPlayPause = 0xB3;
    // The sums stand for F5 (0x74) and keypad 1 (0x61), which need no modifier, just like the
    // media key. A and Space are taken only because Ctrl or Alt is held.
    const struct {
        unsigned vk, modifiers;
    } allowed[] = {{VK_F1 + 4, 0}, {VK_NUMPAD0 + 1, 0}, {kMediaPlayPause, 0}, {'A', MOD_CONTROL}, {VK_SPACE, MOD_ALT}};
    for (const auto& c : allowed) {
        SCOPED_TRACE(testing::Message() << "vk " << c.vk << " modifiers " << c.modifiers);
        SInputHotKeyDlg dlg(0);
        script_->RunInLoop([&] {
            dlg.InjectKeyDown(c.vk, c.modifiers);
            Click(dlg, "btnOK");
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // Ctrl+A, for example, must come back as 0x00020041.
        EXPECT_EQ(dlg.GetHotKey(), (std::uint32_t(c.modifiers) << 16) | c.vk);
    }
}

TEST_F(InputHotKeyDlgTest, EveryTextIsEnglish)
{
    // TestShell selects English before the toolkit is set up, so these texts do not depend on the
    // machine's locale.
    SInputHotKeyDlg dlg(0);
    std::string ok, cancel, title;
    script_->RunInLoop([&] {
        ok = dlg.FindChildByName("btnOK")->GetWindowText();
        cancel = dlg.FindChildByName("btnCancel")->GetWindowText();
        title = dlg.FindChildByName("txt_title")->GetWindowText();
        dlg.InjectKeyDown(VK_ESCAPE);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ok, "OK");
    EXPECT_EQ(cancel, "Cancel");
    EXPECT_EQ(title, "Type in hotkey");
}

} // namespace
