// Writes a screenshot of each board tab of the main window, with the
// first-start hotkeys, offscreen: board_screenshots <output folder>.
// The files are board_<n>_<tab>.png for the six tabs in order; "My sounds"
// shows three sounds of a temporary data folder, one with a hotkey.
#include "BoardFakes.h"
#include "BoardTestApp.h"
#include "ClipsPack.h"
#include "HotkeyFakes.h"
#include "board/BoardSettings.h"
#include "board/SoundBoardState.h"
#include "board/UserSounds.h"
#include "platform/core/ManualClock.h"
#include "platform/ui/STabCtrl.h"

#include "tests/support/ImageConversion.h"

#include <QtGui/QImage>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace SOUI;
using jt6test::ToQImage;

// Builds a board on fakes, then selects and renders one tab after another. Returns 2 without a
// folder argument, 1 if the setup or a picture fails and 0 otherwise; a failed tab does not keep
// the later ones from being written.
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
    const std::filesystem::path mine = std::filesystem::temp_directory_path() / "jt6_screenshot_sounds";
    // Sounds left from an earlier run would otherwise be loaded and shown beside the three new
    // ones.
    std::filesystem::remove_all(mine);
    std::filesystem::create_directories(mine);
    LoadUserSounds(state, mine.string());
    const std::vector<std::uint8_t> wave = [] {
        // A complete wave file with a single silent sample: 44 bytes of header and 2 of data,
        // mono, 16 bits, 48000 Hz. The RIFF size 0x26 is 38, the 46 bytes less the first 8. The
        // length is passed explicitly because the text contains zero bytes, at which a plain
        // string would end.
        const std::string_view header("RIFF\x26\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x80\xbb\0\0"
                                      "\0\x77\x01\0\x02\0\x10\0data\x02\0\0\0\0\0",
                                      46);
        return std::vector<std::uint8_t>(header.begin(), header.end());
    }();
    for (const char* caption : {"Door bell", "Intro jingle", "Crowd cheer"}) {
        std::string error;
        if (!AddUserSound(state, caption, wave, error))
            std::fprintf(stderr, "sound not stored: %s\n", error.c_str());
    }
    // The second id of the user's range gets Ctrl+F9. With an empty settings path the change stays
    // in memory.
    SetHotkeyCode(state, kFirstUserSoundId + 1, MakeHotkeyCode(kHotkeyCtrl, 0x78));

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
    // The host needs its window and its pointer to the board before the board starts on it.
    board.Start(host);

    auto* tabs = host.FindChildByName<STabCtrl>("moodwndtab");
    // Used in the file names only; the order must match the tab indexes.
    const char* names[] = {"host", "mc", "humor", "human", "living", "mine"};
    int failed = 0;
    for (int tab = 0; tab < 6; ++tab) {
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
    // The board is taken down while the window it works on still exists.
    board.TearDown();
    host.DestroyWindow();
    std::filesystem::remove_all(mine);
    return failed == 0 ? 0 : 1;
}
