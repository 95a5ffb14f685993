// The hotkey input dialog run modally offscreen with the real layout; the
// test acts from inside the dialog's loop through a posted message.
#include "app/SInputHotKeyDlg.h"
#include "tests/app/ShellTestApp.h"

#include "platform/ui/SHotKeyCtrl.h"

#include <gtest/gtest.h>

#include <memory>

using namespace SOUI;

namespace {

class InputHotKeyDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestShell().app);
        script_ = std::make_unique<ScriptHost>();
        ASSERT_TRUE(script_->IsWindow());
    }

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
    script_->RunInLoop([&] {
        auto* input = dlg.FindChildByName<SHotKeyCtrl>("txt_hotkey_input");
        ASSERT_NE(input, nullptr);
        startedEmpty = input->GetVKey() == 0 && input->GetModifiers() == 0 && input->GetHotKeyText().empty();
        EXPECT_EQ(dlg.GetFocus(), input);
        dlg.InjectKeyDown(VK_F5, MOD_CONTROL | MOD_SHIFT);
        Click(dlg, "btnOK");
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(startedEmpty) << "code 0 shows an empty hotkey control";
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
            dlg.InjectKeyDown('Q', MOD_ALT);
            Click(dlg, button);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << button;
        EXPECT_EQ(shownVk, 0x61u);
        EXPECT_EQ(shownModifiers, MOD_CONTROL);
        EXPECT_EQ(dlg.GetHotKey(), 0x00020061u) << button;
    }
}

TEST_F(InputHotKeyDlgTest, OkWithoutAKeyReturnsZero)
{
    SInputHotKeyDlg dlg(0);
    script_->RunInLoop([&] { Click(dlg, "btnOK"); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetHotKey(), 0u);
}

} // namespace
