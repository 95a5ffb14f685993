// Every single-line text of the main window and the hotkey dialog fits its
// control, in English and with the Chinese source texts.
#include "app/MainDlg.h"
#include "app/SInputHotKeyDlg.h"
#include "app/boardservices/ShellBoard.h"
#include "tests/app/ShellTestApp.h"

#include "ClipsPack.h"
#include "board/BoardSettings.h"
#include "board/SoundBoardState.h"
#include "platform/ui/IRenderTarget.h"
#include "platform/ui/STabCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SOUI;

namespace {

// The shown texts of `w`'s subtree that are wider than the room they have.
void CollectClipped(SWindow& w, std::vector<std::string>& out)
{
    // Returning here skips the children too, so texts under a hidden window are not measured. That
    // is why the main window test selects each tab page in turn.
    if (!w.IsVisible())
        return;
    const std::string& text = w.GetWindowText();
    // Other texts may wrap, so their width on one line says nothing; their children are still
    // visited below.
    if (!text.empty() && (w.GetTextMode() & DT_SINGLELINE)) {
        const int room = w.GetContentRect().Width();
        const int need = MeasureTextExtent(text, w.GetFont(), -1).cx;
        // A text exactly as wide as its room fits: 80 in 80 passes, 81 in 80 is reported.
        if (need > room)
            out.push_back(text + " (" + w.GetName() + "): " + std::to_string(need) + " > " + std::to_string(room));
    }
    for (std::size_t i = 0; i < w.GetChildrenCount(); ++i)
        CollectClipped(*w.GetChild(i), out);
}

// Runs each test once per language; the parameter is true for Chinese.
class TextsFit : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ShellState& shell = TestShell();
        chinese_ = GetParam();
        // Without a translator the source texts are shown, and these are Chinese. The application
        // is shared by the whole process, so TearDown puts the translator back for later tests.
        shell.app->SetTranslator(chinese_ ? nullptr : shell.translators.get());
    }
    void TearDown() override { TestShell().app->SetTranslator(TestShell().translators.get()); }
    bool chinese_ = false;
};

TEST_P(TextsFit, MainWindowOnEveryTab)
{
    ShellState& shell = TestShell();
    SoundBoardState board;
    LoadBoardSettings(board, "", jt6pack_Clips());
    CMainDlg window(shell, std::make_unique<CShellBoard>(shell, board));
    ASSERT_NE(window.Create(), 0u);
    window.SendMessage(WM_INITDIALOG);
    auto* tabs = window.FindChildByName<STabCtrl>("moodwndtab");
    ASSERT_NE(tabs, nullptr);
    std::vector<std::string> clipped;
    for (int page = 0; page < tabs->GetItemCount(); ++page) {
        ASSERT_TRUE(tabs->SetCurSel(page));
        // The newly selected page needs its layout before its controls have the widths to compare.
        window.UpdateLayout();
        // The list grows across the pages, so a clipped text outside the tabs is reported once per
        // page.
        CollectClipped(window.GetRoot(), clipped);
    }
    EXPECT_TRUE(clipped.empty()) << testing::PrintToString(clipped);
    window.DestroyWindow();
}

TEST_P(TextsFit, HotkeyDialogWithItsHint)
{
    SInputHotKeyDlg dialog(0x00060074);
    ScriptHost script;
    std::vector<std::string> clipped;
    script.RunInLoop([&] {
        // A without Ctrl or Alt is refused, so the click on OK leaves the dialog open with its
        // hint visible, and the hint is measured too.
        dialog.InjectKeyDown('A');
        SWindow* ok = dialog.FindChildByName("btnOK");
        dialog.InjectClick(ok->GetWindowRect().CenterPoint());
        dialog.UpdateLayout();
        CollectClipped(dialog.GetRoot(), clipped);
        // The refused OK did not close the dialog, so the script ends it.
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_TRUE(clipped.empty()) << testing::PrintToString(clipped);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsFit, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Chinese" : "English"; });

} // namespace
