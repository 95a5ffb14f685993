// Writes docs screenshots of the real main window and what opens over it,
// drawn from the program's own resources: app_screenshots <output folder>.
// main-window.png, main-window-zh.png (with the Chinese source texts), menu.png (a sound's context menu with "Save to
// device" open), tray-menu.png (the tray menu with "Output" open, listing the sound server's outputs), tip.png (the
// hotkey refusal above a button), hotkey-dialog.png, msgbox.png and my-sounds.png (the "My sounds" tab with a few of
// the user's sounds).
#include "app/MainDlg.h"
#include "app/SInputHotKeyDlg.h"
#include "app/TipWnd.h"
#include "app/boardservices/ShellBoard.h"
#include "tests/app/ShellTestApp.h"

#include "ClipsPack.h"
#include "board/BoardSettings.h"
#include "board/SoundBoardState.h"
#include "board/UIEventHandler.h"
#include "board/UserSounds.h"
#include "platform/audio/PcmWave.h"
#include "platform/ui/SMenu.h"
#include "platform/ui/SMessageBox.h"
#include "platform/ui/STabCtrl.h"

#include "tests/support/ImageConversion.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace SOUI;
using jt6test::ToQImage;

namespace {

// The windows drawn in order (later ones on top) at their screen places.
bool SaveComposed(const std::vector<SHostWnd*>& windows, const std::string& path)
{
    CRect all = windows.front()->GetWindowRect();
    for (SHostWnd* w : windows)
        all = all.Union(w->GetWindowRect());
    QImage shot(all.Width(), all.Height(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    QPainter p(&shot);
    for (SHostWnd* w : windows) {
        const CRect r = w->GetWindowRect();
        p.drawImage(r.left - all.left, r.top - all.top, ToQImage(w->RenderToImage()));
    }
    p.end();
    const bool ok = shot.save(QString::fromStdString(path), "PNG", 9);
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

// The main window on "My sounds", with sounds stored in a data folder of its own.
bool SaveMySounds(ShellState& shell, const std::string& path)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "jt6-screenshot.XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return false;
    SoundBoardState board;
    LoadBoardSettings(board, pattern, jt6pack_Clips());
    std::vector<std::int16_t> tone(4800);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = std::int16_t(6000 * std::sin(double(i) * 0.06));
    bool ok = true;
    for (const char* caption : {"Airhorn", "Drum roll", "Crowd cheer", "Door bell", "Sad trombone"}) {
        std::string error;
        ok = AddUserSound(board, caption, libQVAudio::PcmWaveFile(tone, 48000, 1), error).has_value() && ok;
    }
    {
        CMainDlg window(shell, std::make_unique<CShellBoard>(shell, board));
        if (ok && window.Create()) {
            window.SendMessage(WM_INITDIALOG);
            window.CenterWindow();
            window.ShowWindow(SW_SHOWNORMAL);
            auto* tabs = window.FindChildByName<STabCtrl>("moodwndtab");
            ok = tabs && tabs->SetCurSel(5) && SaveComposed({&window}, path);
            window.DestroyWindow();
        } else {
            ok = false;
        }
    }
    std::filesystem::remove_all(pattern);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: app_screenshots <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    ShellState& shell = TestShell();
    SApplication& app = *shell.app;
    SoundBoardState board;
    // The first-start settings, in memory only.
    LoadBoardSettings(board, "", jt6pack_Clips());

    auto shellBoard = std::make_unique<CShellBoard>(shell, board);
    CShellBoard& boardOfWindow = *shellBoard;
    CMainDlg window(shell, std::move(shellBoard));
    if (!window.Create())
        return 1;
    window.SendMessage(WM_INITDIALOG);
    window.CenterWindow();
    window.ShowWindow(SW_SHOWNORMAL);
    ScriptHost script;

    bool ok = SaveComposed({&window}, folder + "/main-window.png");

    // The context menu of the second sound, where a right click opens it.
    SWindow* button = window.FindChildByID(3601);
    if (!button)
        return 1;
    CPoint at = button->GetWindowRect().CenterPoint();
    window.ClientToScreen(at);
    SMenu menu;
    if (!menu.LoadMenu(board.hotkeys.CodeOf(3601) ? CUIEventHandler::kMenuWithHotkey
                                                  : CUIEventHandler::kMenuWithoutHotkey))
        return 1;
    script.RunInLoop([&] {
        SHostWnd* top = app.HostFromHandle(menu.GetMenuWindow(0));
        top->InjectKeyDown(VK_DOWN);
        top->InjectKeyDown(VK_RIGHT);
        SHostWnd* sub = app.HostFromHandle(menu.GetMenuWindow(1));
        sub->InjectKeyDown(VK_DOWN);
        ok = SaveComposed({&window, top, sub}, folder + "/menu.png") && ok;
        top->InjectKeyDown(VK_ESCAPE);
        top->InjectKeyDown(VK_ESCAPE);
    });
    menu.TrackPopupMenu(0, at.x, at.y, window.GetHwnd());

    // The tray menu beside the window, "Output" open with its first item highlighted.
    SMenu tray;
    if (!tray.LoadMenu(CMainDlg::kTrayMenu))
        return 1;
    boardOfWindow.PrepareTrayMenu(tray);
    script.RunInLoop([&] {
        SHostWnd* top = app.HostFromHandle(tray.GetMenuWindow(0));
        for (int i = 0; i < 3; ++i)
            top->InjectKeyDown(VK_DOWN);
        top->InjectKeyDown(VK_RIGHT);
        SHostWnd* sub = app.HostFromHandle(tray.GetMenuWindow(1));
        ok = sub && SaveComposed({&window, top, sub}, folder + "/tray-menu.png") && ok;
        top->InjectKeyDown(VK_ESCAPE);
        top->InjectKeyDown(VK_ESCAPE);
    });
    const CRect frame = window.GetWindowRect();
    tray.TrackPopupMenu(0, frame.left + 150, frame.top + 60, window.GetHwnd());

    ShowTipAtButton(shell, window, 3601, "热键已经被其他特效占用，设置热键失败！");
    if (CTipWnd* tip = CurrentTip(shell))
        ok = SaveComposed({&window, tip}, folder + "/tip.png") && ok;
    DestroyTip(shell);

    SInputHotKeyDlg dialog(0x00060074); // Ctrl+Shift+F5
    script.RunInLoop([&] {
        ok = SaveComposed({&dialog}, folder + "/hotkey-dialog.png") && ok;
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal(window.GetHwnd());

    SMessageBoxImpl box(app.GetMessageBoxTemplate());
    script.RunInLoop([&] {
        ok = SaveComposed({&box}, folder + "/msgbox.png") && ok;
        box.EndDialog(IDOK);
    });
    box.MessageBox(window.GetHwnd(), "未找到声音资源", "错误", MB_OK);
    window.DestroyWindow();

    ok = SaveMySounds(shell, folder + "/my-sounds.png") && ok;

    // The main window as a Chinese locale shows it: the source texts.
    app.SetTranslator(nullptr);
    CMainDlg chinese(shell, std::make_unique<CShellBoard>(shell, board));
    if (!chinese.Create())
        return 1;
    chinese.SendMessage(WM_INITDIALOG);
    chinese.CenterWindow();
    chinese.ShowWindow(SW_SHOWNORMAL);
    ok = SaveComposed({&chinese}, folder + "/main-window-zh.png") && ok;
    return ok ? 0 : 1;
}
