// "My sounds" on the real main-window layout, menus and English translation,
// offscreen: the tab's buttons and add button, files added through the
// importer's worker, playback, hotkeys with the conflict rule across all
// sounds, Rename, Remove and the device keys. The import itself is a stand-in
// here (the real one has tests of its own); everything else is the board's.
#include "BoardFakes.h"
#include "BoardTestApp.h"
#include "ClipsPack.h"
#include "HotkeyFakes.h"
#include "board/BoardSettings.h"
#include "board/IUserSoundDialogs.h"
#include "board/SoundBoardState.h"
#include "board/UIEventHandler.h"
#include "board/UserSounds.h"
#include "controls/Jt6Button.h"
#include "platform/audio/SoundImport.h"
#include "platform/core/ManualClock.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/STabCtrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace SOUI;
namespace fs = std::filesystem;

namespace {

constexpr HotkeyCode kCtrlF9 = MakeHotkeyCode(kHotkeyCtrl, 0x78);

// Appends the lowest byte first, as WAV files need: 48000 is 0xBB80, so four bytes come out as 80
// BB 00 00.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 48 kHz mono 16-bit WAV file with a quiet tone.
std::vector<std::uint8_t> Wave(double seconds)
{
    // 0.1 s gives 4800 frames of 2 bytes, so 9600 bytes of samples behind a 44-byte header. The
    // RIFF size leaves out its own first 8 bytes: 36 + 9600 = 9636.
    const auto frames = static_cast<std::uint32_t>(seconds * 48000);
    std::vector<std::uint8_t> w;
    w.insert(w.end(), {'R', 'I', 'F', 'F'});
    PutLe(w, 36 + frames * 2, 4);
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(w, 16, 4);
    // From here on: format 1 (plain PCM), one channel, the sample rate, bytes per second (48000 x
    // 2), bytes per frame and bits per sample. These must agree with the loop below, which writes
    // one 16-bit sample per frame.
    PutLe(w, 1, 2);
    PutLe(w, 1, 2);
    PutLe(w, 48000, 4);
    PutLe(w, 96000, 4);
    PutLe(w, 2, 2);
    PutLe(w, 16, 2);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    PutLe(w, frames * 2, 4);
    // The step through int16_t keeps the sign bits of negative samples, since converting a
    // negative double straight to an unsigned type is undefined.
    for (std::uint32_t i = 0; i < frames; ++i)
        PutLe(w, static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 0.05))), 2);
    return w;
}

// The importer's stand-in: "*.bad" has no audio, "long*" lasts 20 s, anything else 0.1 s.
libQVAudio::ImportedSound FakeImport(const std::string& path, const std::function<bool(double)>& progress)
{
    libQVAudio::ImportedSound sound;
    // The progress function may be empty, and calling an empty std::function throws. The answer is
    // dropped, so this import cannot be cancelled halfway.
    if (progress)
        (void)progress(0.5);
    if (path.ends_with(".bad")) {
        sound.error = libQVAudio::ImportError::NoAudio;
        sound.detail = "no audio stream";
        return sound;
    }
    // Only the file name counts, not its folder: "/m/long.wav" lasts 20 s. No file is opened, so
    // the paths in the tests need not exist.
    sound.seconds = fs::path(path).filename().string().starts_with("long") ? 20 : 0.1;
    sound.wave = Wave(sound.seconds);
    return sound;
}

// Answers every dialog at once, from values that the test sets beforehand. The callbacks run
// before the call returns, so no event loop is needed between a menu choice and its effect. An
// unset caption passes nullopt on, and the questions are kept so that their wording can be
// checked.
class FakeUserSoundDialogs final : public IUserSoundDialogs {
public:
    std::vector<std::string> files;
    std::optional<std::string> caption;
    bool confirm = true;
    std::vector<std::string> questions;
    void ChooseSoundFiles(HWND, std::function<void(std::vector<std::string>)> done) override { done(files); }
    void AskCaption(HWND, std::string_view, std::function<void(std::optional<std::string>)> done) override
    {
        done(caption);
    }
    bool Confirm(HWND, std::string_view text, std::string_view) override
    {
        questions.emplace_back(text);
        return confirm;
    }
};

// Runs the whole board against a folder of its own for each test, named after the process and the
// test so that parallel runs do not meet. The settings are loaded, and the import function and
// dialogs replaced, before the board starts. Tests then act through injected mouse input or the
// board's own calls, and look at the windows, the state and the fakes' records.
class UserSoundTabTest : public ::testing::Test {
protected:
    UserSoundTabTest()
    {
        EXPECT_TRUE(jt6test::BoardTestApp().IsValid());
        folder = fs::temp_directory_path()
                 / ("jt6_user_tab_" + std::to_string(::getpid()) + "_"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process number may have left files here, and an old list
        // would shift the ids that the tests expect.
        fs::remove_all(folder);
        fs::create_directories(folder);
        LoadBoardSettings(state, folder.string(), jt6pack_Clips());
        board.UserTab().SetImportFunction(FakeImport);
        board.UserTab().SetDialogs(&dialogs);
        EXPECT_NE(host.Create(), 0u);
        host.board = &board;
        board.Start(host);
        jt6test::BoardTestApp().ProcessPendingEvents();
        // Buttons are clicked at their place on screen, so the tab must be showing and laid out
        // before a test begins.
        ShowTab(CUIEventHandler::kUserTabIndex);
    }
    // The board lets go of the windows while they still exist, and the folder goes last, when
    // nothing should be writing to it any more.
    ~UserSoundTabTest() override
    {
        board.TearDown();
        host.DestroyWindow();
        fs::remove_all(folder);
    }

    // Adds the files and waits until the board has handled them all.
    std::vector<UserSoundAdded> Add(std::vector<std::string> paths)
    {
        // Optional, so that a callback that never ran is told apart from one that ran with an
        // empty list, as Add({}) expects.
        std::optional<std::vector<UserSoundAdded>> results;
        board.UserSounds().AddFiles(std::move(paths), [&](std::vector<UserSoundAdded> r) { results = std::move(r); });
        // The order matters: first the worker finishes, then the event loop hands its results to
        // the board on this thread, and then the layout gives the new buttons their rectangles.
        board.UserTab().WaitForImports();
        jt6test::BoardTestApp().ProcessPendingEvents();
        host.UpdateLayout();
        EXPECT_TRUE(results);
        return results.value_or(std::vector<UserSoundAdded>{});
    }
    SWindow& View() { return *host.FindChildByName("mood_mine"); }
    CJt6Button* Button(int id) { return host.FindChildByID<CJt6Button>(id); }
    // A sound's button and its hotkey text are siblings in one cell: child 0 is the button, child
    // 1 the text.
    std::string Label(int id) { return Button(id)->GetParent()->GetChild(1)->GetWindowText(); }
    // Goes through the window's real hit testing, so the button must exist and have an up-to-date
    // rectangle. The menu's answer has to be set in menu.choice beforehand.
    void RightClick(int id)
    {
        const CRect r = Button(id)->GetWindowRect();
        const CPoint centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        host.InjectRButtonDown(centre);
        host.InjectRButtonUp(centre);
    }
    void ShowTab(std::size_t tab)
    {
        EXPECT_TRUE(host.FindChildByName<STabCtrl>("moodwndtab")->SetCurSel(static_cast<int>(tab)));
        host.UpdateLayout();
    }
    void Click(int id)
    {
        const CRect r = Button(id)->GetWindowRect();
        host.InjectClick({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    // Raw bytes, so that even a rewrite that changes only line ends or order would be noticed.
    std::string SettingsBytes() const
    {
        std::ifstream in(state.settingsPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path folder;
    SoundBoardState state;
    jt6test::FakePrompt prompt;
    jt6test::FakeHotkeyDialog dialog;
    jt6test::FakeTips tips;
    jt6test::FakeContextMenu menu;
    jt6test::FakeKeyLoader keys;
    SOUI::ManualClock clock{1000};
    jt6test::FakePlayerFactory players;
    jt6test::FakeHotkeyService::Record hotkeyRecord;
    FakeUserSoundDialogs dialogs;
    // Members are destroyed in reverse order, so the state and the fakes passed in here must stay
    // declared above the board. The lambda keeps the hotkey sink in hotkeyRecord, which lets a
    // test press a hotkey without the system.
    CUIEventHandler board{
        "LAYOUT:XML_MAINWND", state,
        BoardServices{prompt, dialog, tips, menu, keys, clock, players.Factory(), [this](jt6os::HotkeySink sink) {
                          hotkeyRecord.sink = std::move(sink);
                          return std::make_unique<jt6test::FakeHotkeyService>(hotkeyRecord);
                      }}};
    jt6test::BoardHost host;
};

} // namespace

TEST_F(UserSoundTabTest, AddedFilesBecomeButtonsBeforeTheAddButtonAndRefusalsAreNamedOnce)
{
    auto* tabs = host.FindChildByName<STabCtrl>("moodwndtab");
    ASSERT_EQ(tabs->GetItemCount(), 6);
    ASSERT_EQ(View().GetChildrenCount(), 1u) << "an empty tab holds the add button";
    EXPECT_EQ(Button(kAddButtonId)->GetWindowText(), "Add sound…");

    const std::string settings = SettingsBytes();
    // Results keep the order of the paths, one for each. Refused files use up no id: the first and
    // fourth files get 6000 and 6001, the two between them get 0 and an error.
    const auto results = Add({"/music/Door bell.flac", "/tmp/notes.bad", "/tmp/also.bad", "/x/Cheer.ogg"});
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].id, 6000u);
    EXPECT_EQ(results[1].id, 0u);
    EXPECT_EQ(results[1].error, "the file holds no sound");
    EXPECT_EQ(results[3].id, 6001u);
    // Two files fail but only one prompt may appear, listing both by file name without the folder.
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              "These files could not be added:\nnotes.bad: the file holds no sound\nalso.bad: the file holds no sound");

    ASSERT_EQ(View().GetChildrenCount(), 3u);
    // Each child of the view is a cell with the button as its first child, so with two sounds the
    // add button is in the third cell.
    EXPECT_EQ(View().GetChild(0)->GetChild(0)->GetID(), 6000);
    EXPECT_EQ(Button(6000)->GetWindowText(), "Door bell");
    EXPECT_EQ(Button(6001)->GetWindowText(), "Cheer");
    EXPECT_EQ(View().GetChild(2)->GetChild(0)->GetID(), kAddButtonId);
    EXPECT_EQ(Button(kAddButtonId)->GetWindowText(), "Add sound…");
    // Same grid as the built-in tabs: two per row.
    EXPECT_EQ(Button(6000)->GetWindowRect().top, Button(6001)->GetWindowRect().top);
    // Two cells fill the first row, so the third, the add button, must start lower.
    EXPECT_GT(Button(kAddButtonId)->GetWindowRect().top, Button(6000)->GetWindowRect().top);
    EXPECT_EQ(SettingsBytes(), settings) << "jt6config.ini is not touched by this tab";

    // The add button and the tab's menu open the file dialog.
    dialogs.files = {"/a/Third.wav"};
    Click(kAddButtonId);
    board.UserTab().WaitForImports();
    jt6test::BoardTestApp().ProcessPendingEvents();
    EXPECT_NE(Button(6002), nullptr);
    menu.choice = CUserSoundTab::kCmdAddSound;
    // The dialog still answers with Third.wav. Adding the same path again makes a new sound, 6003,
    // and does not replace 6002.
    RightClick(kAddButtonId);
    EXPECT_EQ(menu.runs.back().address, "smenu:menu_mood_add");
    board.UserTab().WaitForImports();
    jt6test::BoardTestApp().ProcessPendingEvents();
    EXPECT_NE(Button(6003), nullptr);
    EXPECT_TRUE(Add({}).empty());

    // Files added while another tab shows bring "My sounds" up, with the progress on its add button.
    ShowTab(2);
    board.UserSounds().AddFiles({"/a/Fifth.wav"}, {});
    EXPECT_EQ(tabs->GetCurSel(), static_cast<int>(CUIEventHandler::kUserTabIndex));
    // Must be checked before the events are processed. The worker may already be done, but the
    // text goes back only when this thread handles the result.
    EXPECT_TRUE(Button(kAddButtonId)->GetWindowText().starts_with("Adding… ")) << Button(kAddButtonId)->GetWindowText();
    board.UserTab().WaitForImports();
    jt6test::BoardTestApp().ProcessPendingEvents();
    EXPECT_EQ(Button(kAddButtonId)->GetWindowText(), "Add sound…");
    EXPECT_NE(Button(6004), nullptr);
    // One menu per right click on the tab, however often it was built.
    menu.choice = 0;
    // The tab has been rebuilt several times by now. If each build attached its menu handler
    // again, one click would raise the count by more than one.
    const std::size_t runs = menu.runs.size();
    RightClick(kAddButtonId);
    EXPECT_EQ(menu.runs.size(), runs + 1);
    const CRect view = View().GetWindowRect();
    // This spot near the lower left edge lies outside the buttons, so the empty area of the tab
    // must open the same menu.
    host.InjectRButtonDown({view.left + 20, view.bottom - 10});
    host.InjectRButtonUp({view.left + 20, view.bottom - 10});
    ASSERT_EQ(menu.runs.size(), runs + 2);
    EXPECT_EQ(menu.runs.back().address, "smenu:menu_mood_add");
}

TEST_F(UserSoundTabTest, AClickOrHotkeyPlaysTheStoredClipAndHotkeysFollowOneRuleForAllSounds)
{
    Add({"/m/One.wav", "/m/Two.wav"});
    Click(6000);
    ASSERT_NE(players.log.openData, nullptr);
    // The player must receive the whole WAV file, header included, exactly as it was imported.
    EXPECT_EQ(std::memcmp(players.log.openData, Wave(0.1).data(), Wave(0.1).size()), 0);
    EXPECT_TRUE(Button(6000)->IsPlaying());

    // The first-start hotkeys hold keypad 1 for 3600: refused for a user sound.
    const HotkeyCode keypad1 = state.hotkeys.CodeOf(3600);
    // Zero means "no hotkey". Without this check an unset 3600 would turn the conflict below into
    // a plain clearing of the hotkey.
    ASSERT_NE(keypad1, 0u);
    menu.choice = CUIEventHandler::kCmdAssignHotkey;
    dialog.code = keypad1;
    RightClick(6001);
    EXPECT_EQ(menu.runs.back().address, "smenu:menu_mood_diy");
    // A refusal appears as a tip carrying the id of the sound that was to get the hotkey, not of
    // the one that holds it.
    ASSERT_EQ(tips.shown.size(), 1u);
    EXPECT_EQ(tips.shown[0].first, 6001);

    dialog.code = kCtrlF9;
    RightClick(6001);
    EXPECT_EQ(Label(6001), "Ctrl+F9");
    // Registered under the sound's own id as modifiers and key, apart from the text shown in the
    // cell.
    EXPECT_EQ(hotkeyRecord.registered.at(6001), std::make_pair(kHotkeyCtrl, 0x78u));
    // ... and a built-in sound cannot take it either.
    ShowTab(0);
    // The dialog still answers Ctrl+F9, which 6001 now holds, so the second tip comes from the
    // same rule in the other direction.
    RightClick(3601);
    EXPECT_EQ(tips.shown.size(), 2u);
    EXPECT_EQ(state.hotkeys.CodeOf(3601), MakeHotkeyCode(0, 0x62)) << "keypad 2 stays";
    ShowTab(CUIEventHandler::kUserTabIndex);

    // The hotkey plays the sound through the loop.
    players.log.calls.clear();
    hotkeyRecord.sink(6001, kHotkeyCtrl, 0x78);
    jt6test::BoardTestApp().ProcessPendingEvents();
    EXPECT_EQ(players.log.calls.back(), "start");
    EXPECT_TRUE(Button(6001)->IsPlaying());

    // It survives a restart, from the list file.
    SoundBoardState fresh;
    // An empty pack is enough, as user sounds and their hotkeys come from the folder.
    LoadBoardSettings(fresh, folder.string(), ResourcePack{});
    EXPECT_EQ(fresh.hotkeys.CodeOf(6001), kCtrlF9);
    // 0 picks nothing, so only the menu's address matters: a sound that has a hotkey gets
    // menu_mood_diy2, one without got menu_mood_diy above.
    menu.choice = 0;
    RightClick(6001);
    EXPECT_EQ(menu.runs.back().address, "smenu:menu_mood_diy2");
}

TEST_F(UserSoundTabTest, RenameAndRemoveThroughTheMenu)
{
    Add({"/m/Old name.wav", "/m/Keep.wav"});
    // Changes the state behind the tab's back, so the tab has to be rebuilt to match it. The
    // hotkey is there so that the removal has one to clear.
    SetHotkeyCode(state, 6000, kCtrlF9);
    board.RebuildTabOf(6000);
    // The angle brackets must come through as plain text, both on the button and in the question.
    dialogs.caption = "New <name>";
    menu.choice = CUserSoundTab::kCmdRename;
    RightClick(6000);
    EXPECT_EQ(Button(6000)->GetWindowText(), "New <name>");

    // Taken before the removal, because afterwards Find has no entry from which to build the path.
    const std::string clip = UserClipPath(state, *state.userSounds.Find(6000));
    ASSERT_TRUE(fs::exists(clip));
    dialogs.confirm = false;
    menu.choice = CUserSoundTab::kCmdRemove;
    RightClick(6000);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0], "Delete \"New <name>\"? Its sound file is deleted too.");
    EXPECT_NE(Button(6000), nullptr) << "No keeps it";

    dialogs.confirm = true;
    RightClick(6000);
    EXPECT_EQ(Button(6000), nullptr);
    EXPECT_FALSE(fs::exists(clip));
    EXPECT_EQ(hotkeyRecord.registered.count(6000), 0u);
    // What remains is the cell of "Keep" and the add button.
    EXPECT_EQ(View().GetChildrenCount(), 2u);

    SoundBoardState fresh;
    LoadBoardSettings(fresh, folder.string(), ResourcePack{});
    ASSERT_EQ(fresh.userSounds.size(), 1u);
    EXPECT_EQ(fresh.userSounds.Sounds()[0].caption, "Keep");
    // A hotkey left on a removed id would pass to whichever sound gets that id next.
    EXPECT_EQ(fresh.hotkeys.CodeOf(6000), 0u);
}

TEST_F(UserSoundTabTest, AMissingClipLeavesItsButtonDisabledWithTheReason)
{
    Add({"/m/Lost.wav"});
    // The file goes while the list still names it. The entry stays, and the rebuild is what
    // notices the loss.
    fs::remove(UserClipPath(state, *state.userSounds.Find(6000)));
    board.RebuildTabOf(6000);
    ASSERT_NE(Button(6000), nullptr);
    EXPECT_TRUE(Button(6000)->IsDisabled(true));
    EXPECT_EQ(Button(6000)->GetToolTipText(), "The sound file is missing: sound-6000.wav");
    // Its hotkey tells why it cannot play.
    board.Playback().PlaySoundById(6000);
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back().text, PlaybackController::kNoResourceMessage);
}

TEST_F(UserSoundTabTest, SaveToDeviceSendsTheClipCutToTheKeyLimitAndSaysHowMuchFits)
{
    Add({"/m/Short.wav", "/m/long.wav"});
    menu.choice = CUIEventHandler::kCmdLoadKeyA;
    RightClick(6000);
    // The menu's key A is device key 1, and key C below is 3. The record holds pairs of sound id
    // and key.
    EXPECT_EQ(keys.loads, (std::vector<std::pair<int, int>>{{6000, 1}}));
    EXPECT_EQ(state.deviceClipId, 6000);
    EXPECT_EQ(state.deviceClip, Wave(0.1));
    EXPECT_TRUE(prompt.shown.empty()) << "a clip that fits needs no word";

    menu.choice = CUIEventHandler::kCmdLoadKeyC;
    RightClick(6001);
    EXPECT_EQ(keys.loads.back(), std::make_pair(6001, 3));
    // The 20 s clip has 1,920,044 bytes. The cut must stay within the limit but waste less than
    // 100 bytes of it; at 96,000 bytes per second, 14.6 s is about 1.4 million.
    EXPECT_LE(state.deviceClip.size(), CUserSoundTab::kDeviceClipLimit);
    EXPECT_GT(state.deviceClip.size(), CUserSoundTab::kDeviceClipLimit - 100);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "Only the first 14.6 seconds of this sound fit into the device key.");
}
