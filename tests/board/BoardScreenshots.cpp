// Writes a screenshot of each board tab of the main window, with the
// first-start hotkeys, offscreen: board_screenshots <output folder>.
// The files are board_<n>_<tab>.png for the five tabs in order.
#include "BoardFakes.h"
#include "BoardTestApp.h"
#include "ClipsPack.h"
#include "HotkeyFakes.h"
#include "board/BoardSettings.h"
#include "board/SoundBoardState.h"
#include "platform/core/ManualClock.h"
#include "platform/ui/STabCtrl.h"

#include "tests/support/ImageConversion.h"

#include <QtGui/QImage>

#include <cstdio>
#include <string>

using namespace SOUI;
using jt6test::ToQImage;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: board_screenshots <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!jt6test::BoardTestApp().IsValid())
        return 1;

    // First-start settings in memory only: no data folder, nothing written.
    SoundBoardState state;
    LoadBoardSettings(state, "", jt6pack_Clips());

    jt6test::FakePrompt prompt;
    jt6test::FakeHotkeyDialog dialog;
    jt6test::FakeTips tips;
    jt6test::FakeContextMenu menu;
    jt6test::FakeKeyLoader keys;
    SOUI::ManualClock clock;
    jt6test::FakePlayerFactory players;
    CUIEventHandler board("LAYOUT:XML_MAINWND", state,
                          BoardServices{prompt, dialog, tips, menu, keys, clock, players.Factory(), {}});
    jt6test::BoardHost host;
    if (!host.Create())
        return 1;
    host.board = &board;
    board.Start(host);

    auto* tabs = host.FindChildByName<STabCtrl>("moodwndtab");
    const char* names[] = {"host", "mc", "humor", "human", "living"};
    int failed = 0;
    for (int tab = 0; tab < 5; ++tab) {
        if (!tabs->SetCurSel(tab)) {
            ++failed;
            continue;
        }
        const std::string path = folder + "/board_" + std::to_string(tab + 1) + "_" + names[tab] + ".png";
        if (!ToQImage(host.RenderToImage()).save(QString::fromStdString(path), "PNG", 9)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failed;
        }
    }
    board.TearDown();
    host.DestroyWindow();
    return failed == 0 ? 0 : 1;
}
