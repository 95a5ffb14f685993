// The board controller on the real main-window layout, menus and English
// translation, offscreen, with fakes for the player, the hotkey service, the
// hotkey dialog, the tip, the context menu and the device.
#include "BoardFakes.h"
#include "BoardTestApp.h"
#include "ClipsPack.h"
#include "HotkeyFakes.h"
#include "board/BoardSettings.h"
#include "board/SoundBoardState.h"
#include "board/UIEventHandler.h"
#include "controls/Jt6Button.h"
#include "platform/core/Log.h"
#include "platform/core/ManualClock.h"
#include "platform/os/GlobalHotkeys.h"
#include "platform/os/ProfileFile.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/SMenu.h"
#include "platform/ui/SScrollView.h"
#include "platform/ui/SSliderBar.h"
#include "platform/ui/STabCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace SOUI;
using jt6test::FakeContextMenu;
using jt6test::FakeHotkeyDialog;
using jt6test::FakeHotkeyService;
using jt6test::FakeKeyLoader;
using jt6test::FakePlayerFactory;
using jt6test::FakePrompt;
using jt6test::FakeTips;

namespace {

namespace fs = std::filesystem;

constexpr HotkeyCode kCtrlShiftF5 = MakeHotkeyCode(kHotkeyCtrl | kHotkeyShift, 0x74);
// The index is the tab number used by View, ShowTab and BuildCounts, so the order must match the
// tabs in the layout and the board's categories.
constexpr const char* kScrollViews[] = {"mood_hotkey", "mood_favorite", "mood_zonghe", "mood_human", "mood_animal"};

SApplication& App() { return jt6test::BoardTestApp(); }

using jt6test::BoardHost;

// The fixture owns a settings folder, the fakes, one board and one host window. A test may change
// `state` or the fakes before it calls Start or StartWithoutLoop, and the board then comes up with
// those values.
class BoardUiTest : public ::testing::Test {
protected:
    BoardUiTest()
    {
        EXPECT_TRUE(App().IsValid());
        // Process id and test name together keep the folder apart from those of other tests, also
        // when several test processes run at once. A folder left by an aborted run is removed
        // first.
        folder = fs::temp_directory_path()
                 / ("jt6_board_ui_" + std::to_string(::getpid()) + "_"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        LoadBoardSettings(state, folder.string(), jt6pack_Clips());
    }
    ~BoardUiTest() override
    {
        // The board lets go of the window before the window is destroyed. Some tests have already
        // done both steps and others never start the board, so both calls must also work when
        // there is nothing left to undo.
        board.TearDown();
        host.DestroyWindow();
        fs::remove_all(folder);
    }

    // Starts the board as the program does, paints the window and lets the
    // loop run, which builds the tabs that were not visible.
    void Start()
    {
        StartWithoutLoop();
        // The paint has to come before the loop runs: without it the remaining tabs would stay
        // unbuilt, and Button would return null for their ids.
        host.RenderToImage();
        App().ProcessPendingEvents();
        host.UpdateLayout();
    }
    // Starts the board with only the tab `visibleTab` shown; the loop has not
    // run yet, so the other tabs are not built.
    void StartWithoutLoop(int visibleTab = 0)
    {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(host.Create(), 0u);
        host.board = &board;
        // The tab is selected before board.Start, so that it is the visible one when the board
        // decides what to build at start.
        if (visibleTab != 0) {
            EXPECT_TRUE(host.FindChildByName<STabCtrl>("moodwndtab")->SetCurSel(visibleTab));
        }
        board.Start(host);
        host.UpdateLayout();
    }

    SWindow& View(int tab) { return *host.FindChildByName(kScrollViews[tab]); }
    // Returns null for a sound whose tab is not built. Label, Centre and RightClick use the result
    // unchecked, so they need a built tab.
    CJt6Button* Button(int id) { return host.FindChildByID<CJt6Button>(id); }
    // The label under a sound button: the item's second child.
    std::string Label(int id) { return Button(id)->GetParent()->GetChild(1)->GetWindowText(); }
    CPoint Centre(int id)
    {
        // The midpoint in window coordinates, as the Inject calls take it: a button from x 10 to
        // 180 gives 95.
        const CRect r = Button(id)->GetWindowRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void ShowTab(int tab)
    {
        EXPECT_TRUE(host.FindChildByName<STabCtrl>("moodwndtab")->SetCurSel(tab));
        host.UpdateLayout();
    }
    void RightClick(int id)
    {
        host.InjectRButtonDown(Centre(id));
        host.InjectRButtonUp(Centre(id));
    }
    std::string FileBytes() const
    {
        // A file that does not exist reads as an empty string, so comparing the bytes before and
        // after also notices a file being created.
        std::ifstream in(state.settingsPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    HotkeyCode StoredCode(int id) const
    {
        // Loads the settings into a second state, so the answer comes from what was written to
        // disk and not from the board's memory. 0 means that the sound has no hotkey.
        SoundBoardState fresh;
        LoadBoardSettings(fresh, folder.string(), SOUI::ResourcePack{});
        return fresh.hotkeys.CodeOf(id);
    }
    std::vector<int> BuildCounts() const
    {
        std::vector<int> counts;
        for (std::size_t i = 0; i < 5; ++i)
            counts.push_back(board.BuildCount(i));
        return counts;
    }

    // Declaration order matters from here on: the board is built from the state and the fakes
    // above it, so they must exist before it and outlive it.
    fs::path folder;
    SoundBoardState state;
    FakePrompt prompt;
    FakeHotkeyDialog dialog;
    FakeTips tips;
    FakeContextMenu menu;
    FakeKeyLoader keys;
    SOUI::ManualClock clock{1000};
    FakePlayerFactory players;
    FakeHotkeyService::Record hotkeyRecord;
    CUIEventHandler board{
        "LAYOUT:XML_MAINWND", state,
        BoardServices{prompt, dialog, tips, menu, keys, clock, players.Factory(), [this](jt6os::HotkeySink sink) {
                          // The sink is kept in the record, which lets a test press a hotkey by
                          // calling it as the desktop service would.
                          hotkeyRecord.sink = std::move(sink);
                          return std::make_unique<FakeHotkeyService>(hotkeyRecord);
                      }}};
    // Holds a plain pointer to the board, set in StartWithoutLoop or by the test.
    BoardHost host;
};

TEST_F(BoardUiTest, FiveTabsOfButtonsTwoPerRow)
{
    Start();
    EXPECT_EQ(board.ItemLayout().itemsPerRow, 2);
    EXPECT_EQ(board.ItemLayout().ButtonClass(), "cls_moodbtn_hk");

    // Button ids run on from a tab's first id in catalogue order. Tab 3 has 16 sounds from 4200,
    // so its buttons are 4200 to 4215.
    const std::size_t counts[] = {9, 10, 16, 16, 10};
    const int firstIds[] = {3600, 3800, 4000, 4200, 4400};
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(kScrollViews[tab]);
        ShowTab(tab);
        SWindow& view = View(tab);
        ASSERT_EQ(view.GetChildrenCount(), counts[tab]);
        for (std::size_t i = 0; i < counts[tab]; ++i) {
            CJt6Button* button = Button(firstIds[tab] + static_cast<int>(i));
            ASSERT_NE(button, nullptr) << i;
            EXPECT_EQ(button->GetParent(), view.GetChild(i));
            EXPECT_EQ(button->GetWindowRect().Width(), 170);
            EXPECT_EQ(button->GetWindowRect().Height(), 47);
        }
        const CRect first = view.GetChild(0)->GetWindowRect();
        const CRect second = view.GetChild(1)->GetWindowRect();
        const CRect third = view.GetChild(2)->GetWindowRect();
        EXPECT_EQ(first.left, view.GetContentRect().left);
        // Neighbours in a row overlap by 15 pixels: if the first item ends at x 185, the second
        // starts at 170. Rows do not overlap, as the third item starts where the first one ends.
        EXPECT_EQ(second.left, first.right - 15);
        EXPECT_EQ(second.top, first.top);
        EXPECT_EQ(third.left, first.left);
        EXPECT_EQ(third.top, first.bottom);
    }
}

// What a built tab shows: per item the button's id, caption and label and
// where the item and its button sit inside the scroll view.
struct ItemShown {
    int id;
    std::string caption, label;
    CRect item, button;
    // Compares all five fields, so two tabs are equal when their items agree in content, place and
    // order.
    friend bool operator==(const ItemShown&, const ItemShown&) = default;
};

std::vector<ItemShown> TabShown(SWindow& view)
{
    // Places are taken relative to the view, which makes tabs of different windows comparable.
    // With the view at (20, 60), an item at (20, 107) is recorded at (0, 47).
    const CRect origin = view.GetWindowRect();
    auto relative = [&origin](CRect r) {
        r.OffsetRect(-origin.left, -origin.top);
        return r;
    };
    std::vector<ItemShown> shown;
    for (std::size_t i = 0; i < view.GetChildrenCount(); ++i) {
        SWindow* item = view.GetChild(i);
        // Relies on the item's structure: the button is its first child and the label its second.
        SWindow* button = item->GetChild(0);
        shown.push_back({button->GetID(), button->GetWindowText(), item->GetChild(1)->GetWindowText(),
                         relative(item->GetWindowRect()), relative(button->GetWindowRect())});
    }
    return shown;
}

TEST_F(BoardUiTest, OnlyTheVisibleTabIsBuiltBeforeTheFirstPaint)
{
    // Tab 2 rather than the default 0, which shows that the choice follows visibility and not
    // position.
    StartWithoutLoop(2);
    EXPECT_EQ(BuildCounts(), (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(hotkeyRecord.registered.size(), 8u) << "the hotkeys of unbuilt tabs are registered at start";
    EXPECT_EQ(Button(3600), nullptr);

    // Showing a tab builds it; showing it again builds nothing more.
    ShowTab(4);
    // Goes back to a tab built at start and then again to one built by switching; neither count
    // may rise above 1.
    ShowTab(2);
    ShowTab(4);
    EXPECT_EQ(BuildCounts(), (std::vector<int>{0, 0, 1, 0, 1}));
    // A hotkey edit of an unbuilt tab leaves it to be built with the new label.
    state.hotkeys.Set(4201, kCtrlShiftF5);
    // The tab of 4201 is number 3, whose count stays 0. The label is made from the state when the
    // tab is built later, so the edit is not lost.
    board.RebuildTabOf(4201);
    EXPECT_EQ(BuildCounts(), (std::vector<int>{0, 0, 1, 0, 1}));

    // The loop builds the rest once the window has painted, not before.
    App().ProcessPendingEvents();
    // Running the loop without a paint must not build anything, otherwise the first paint would
    // wait for the tabs nobody sees yet.
    EXPECT_EQ(BuildCounts(), (std::vector<int>{0, 0, 1, 0, 1}));
    host.RenderToImage();
    App().ProcessPendingEvents();
    EXPECT_EQ(BuildCounts(), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(Label(4201), "Ctrl+Shift+F5");
    // A second build message after everything is built has to be harmless: the counts stay at 1.
    EXPECT_TRUE(PostMessage(host.GetHwnd(), CUIEventHandler::kBuildTabsMessage));
    App().ProcessPendingEvents();
    EXPECT_EQ(BuildCounts(), (std::vector<int>{1, 1, 1, 1, 1}));
}

// Each tab built at start (it is the visible one) and each built later in
// every way a tab gets built: the same items, captions, labels and places.
TEST_F(BoardUiTest, ATabBuiltLateMatchesOneBuiltAtStart)
{
    // Set before Start and shared through `state` by the boards below, so tab 2 carries one label
    // that is not a default in each comparison.
    state.hotkeys.Set(4003, kCtrlShiftF5);
    Start();
    std::vector<std::vector<ItemShown>> late;
    // Records all five tabs as the reference. Tab 0 is visible at start in a new window and cannot
    // be built late, so the comparisons begin at tab 1.
    for (int tab = 0; tab < 5; ++tab) {
        ShowTab(tab);
        late.push_back(TabShown(View(tab)));
    }

    enum class Late { Loop, Switch, Hotkey };
    for (const Late way : {Late::Loop, Late::Switch, Late::Hotkey}) {
        for (int tab = 1; tab < 5; ++tab) {
            SCOPED_TRACE(std::string(kScrollViews[tab]) + " built late by way " + std::to_string(int(way)));
            BoardHost other;
            // The empty last service means no hotkey service for this board. With the fixture's
            // factory it would overwrite the sink and registrations in hotkeyRecord.
            CUIEventHandler otherBoard{"LAYOUT:XML_MAINWND", state,
                                       BoardServices{prompt, dialog, tips, menu, keys, clock, players.Factory(), {}}};
            ASSERT_NE(other.Create(), 0u);
            other.board = &otherBoard;
            otherBoard.Start(other);
            other.UpdateLayout();
            ASSERT_FALSE(otherBoard.IsTabBuilt(std::size_t(tab)));
            if (way == Late::Loop) {
                other.RenderToImage();
                App().ProcessPendingEvents();
            } else if (way == Late::Hotkey) {
                // The id is that of the tab's second sound, for example 3801 for tab 1. Handling
                // its hotkey has to build the tab, although the tab is not shown.
                EXPECT_TRUE(otherBoard.FilterMessage({other.GetHwnd(), WM_HOTKEY, WPARAM(late[tab][1].id), 0}));
            }
            // For Late::Switch this selection is what builds the tab. In the other two ways the
            // tab exists already, and the count of 1 below proves that it is not built twice.
            EXPECT_TRUE(other.FindChildByName<STabCtrl>("moodwndtab")->SetCurSel(tab));
            other.UpdateLayout();
            EXPECT_EQ(otherBoard.BuildCount(std::size_t(tab)), 1);
            EXPECT_EQ(TabShown(*other.FindChildByName(kScrollViews[tab])), late[tab]);
            // Board and window are locals, so they are taken apart here in the same order as in
            // the fixture's destructor.
            otherBoard.TearDown();
            other.DestroyWindow();
        }
    }

    // And the reverse: the tab visible at start against the same tab built late.
    board.TearDown();
    // The fixture's own window is finished with. The destructor repeats this call and TearDown.
    host.DestroyWindow();
    for (int tab = 1; tab < 5; ++tab) {
        SCOPED_TRACE(kScrollViews[tab]);
        BoardHost first;
        CUIEventHandler firstBoard{"LAYOUT:XML_MAINWND", state,
                                   BoardServices{prompt, dialog, tips, menu, keys, clock, players.Factory(), {}}};
        ASSERT_NE(first.Create(), 0u);
        first.board = &firstBoard;
        EXPECT_TRUE(first.FindChildByName<STabCtrl>("moodwndtab")->SetCurSel(tab));
        firstBoard.Start(first);
        first.UpdateLayout();
        EXPECT_EQ(firstBoard.BuildCount(std::size_t(tab)), 1);
        EXPECT_EQ(TabShown(*first.FindChildByName(kScrollViews[tab])), late[tab]);
        firstBoard.TearDown();
        first.DestroyWindow();
    }
    // The application is shared by the tests, so messages still queued are worked off here and not
    // in the next test.
    App().ProcessPendingEvents();
}

// A tab of more sounds than fill its view starts with the first of them and
// gets the rest after the first paint, at the places a build at once gives
// them, scroll range included.
TEST_F(BoardUiTest, ALargeTabBuiltInTwoStepsMatchesOneBuiltAtOnce)
{
    // Id 3650 belongs to no normal tab, as the first one ends at 3608. It becomes entry 50 of the
    // oversized category below, so its label also checks the second build step.
    state.hotkeys.Set(3650, kCtrlShiftF5);
    Start();
    // Puts the whole catalogue into the first tab as one category, to get more entries than are
    // built before the paint.
    const SoundCategory all{"All", "mood_hotkey", 3600, SoundCatalogue::Entries()};
    ASSERT_GT(all.entries.size(), CUIEventHandler::kEntriesBeforePaint);
    // Without a fourth argument the category is built completely; the result is the number of
    // entries built.
    EXPECT_EQ(board.BuildCategory(View(0), all.firstId, all), all.entries.size());
    host.UpdateLayout();
    const std::vector<ItemShown> atOnce = TabShown(View(0));
    auto& scroll = *host.FindChildByName<SScrollView>(kScrollViews[0]);
    const CSize rangeAtOnce = scroll.GetViewSize();
    EXPECT_GT(rangeAtOnce.cy, scroll.GetViewRect().Height()) << "the test needs a tab taller than its view";
    // The index is that of the last item built before the paint. If its bottom edge lay above the
    // view's lower edge, the first paint would show a gap.
    EXPECT_GE(atOnce[CUIEventHandler::kEntriesBeforePaint - 1].item.bottom, scroll.GetViewRect().Height())
        << "the items built before the first paint fill the view";

    // A first step of 1 stops in the middle of a row of two, so CompleteCategory has to continue
    // beside the existing item rather than begin a new row.
    for (const std::size_t first : {std::size_t(1), CUIEventHandler::kEntriesBeforePaint}) {
        SCOPED_TRACE(first);
        EXPECT_EQ(board.BuildCategory(View(0), all.firstId, all, first), first);
        host.UpdateLayout();
        // Exactly `first` children also shows that BuildCategory cleared the items of the previous
        // build.
        EXPECT_EQ(View(0).GetChildrenCount(), first);
        board.CompleteCategory(View(0), all.firstId, all, first);
        host.UpdateLayout();
        EXPECT_EQ(TabShown(View(0)), atOnce);
        EXPECT_EQ(scroll.GetViewSize(), rangeAtOnce);
    }
    EXPECT_EQ(Label(3650), "Ctrl+Shift+F5");
}

TEST_F(BoardUiTest, AHotkeyOfATabNotBuiltYetPlaysItsSoundAndMarksItsButton)
{
    state.hotkeys.Set(4205, kCtrlShiftF5);
    StartWithoutLoop();
    // Registration does not wait for the button: the hotkey is known although tab 3 has not been
    // built.
    EXPECT_EQ(hotkeyRecord.registered.at(4205), std::make_pair(kHotkeyCtrl | kHotkeyShift, 0x74u));
    ASSERT_FALSE(board.IsTabBuilt(3));

    // This one call has to build tab 3, start the sound and mark the new button. The counts at the
    // end show that tabs 1, 2 and 4 were left alone.
    EXPECT_TRUE(board.FilterMessage({host.GetHwnd(), WM_HOTKEY, 4205, MAKELPARAM(kHotkeyCtrl | kHotkeyShift, 0x74)}));
    EXPECT_EQ(players.log.calls.back(), "start");
    ASSERT_NE(Button(4205), nullptr);
    EXPECT_TRUE(Button(4205)->IsPlaying());
    EXPECT_EQ(Label(4205), "Ctrl+Shift+F5");
    EXPECT_EQ(BuildCounts(), (std::vector<int>{1, 0, 0, 1, 0}));
}

TEST_F(BoardUiTest, LabelsAndEnglishCaptions)
{
    Start();
    // The first eight sounds have number pad keys by default: 3600 shows "Num 1" and 3607 "Num 8".
    // The ninth sound, 3608, has none.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Label(3600 + i), "Num " + std::to_string(i + 1));
    EXPECT_EQ(Label(3608), "");
    EXPECT_EQ(Label(4200), "");
    EXPECT_EQ(Button(3600)->GetWindowText(), "Come to the stage");
    EXPECT_EQ(Button(3602)->GetWindowText(), "Embarrass2");
    // Goes through the whole catalogue, so a caption that loses its translation or lands on the
    // wrong id is found in any tab.
    for (const SoundCategory& category : SoundCatalogue::Categories())
        for (std::size_t i = 0; i < category.entries.size(); ++i)
            EXPECT_EQ(Button(category.firstId + static_cast<int>(i))->GetWindowText(),
                      App().Translate("", category.entries[i].caption));
}

// A desktop that keeps the shortcuts in its own settings decides the labels:
// one it refuses at start shows none, one the user moves shows the new key.
TEST_F(BoardUiTest, LabelsShowWhatTheDesktopBinds)
{
    hotkeyRecord.desktop[3601] = {};
    // No modifier with key 0x62 is "Num 2", the default of 3601. The desktop refuses it at start,
    // and 3601 therefore shows no label while 3602 keeps its own.
    hotkeyRecord.heldElsewhere.insert({0, 0x62});
    Start();
    EXPECT_EQ(Label(3601), "");
    EXPECT_EQ(Label(3602), "Num 3");

    // The fake desktop is changed first and the listener called afterwards with just the id, so
    // the board has to ask for the new binding: Ctrl with 0x78, which is F9.
    hotkeyRecord.desktop[3602] = {kHotkeyCtrl, 0x78};
    hotkeyRecord.listener(3602);
    EXPECT_EQ(Label(3602), "Ctrl+F9");
    // A single tip, for 3602: the refusal of 3601 at start raised none.
    ASSERT_EQ(tips.shown.size(), 1u);
    EXPECT_EQ(tips.shown[0].first, 3602);
    EXPECT_EQ(Label(3603), "Num 4");
}

TEST_F(BoardUiTest, MenuTextsInEnglish)
{
    App();
    // The menus load without a started board, from the shared application's resources and
    // translator.
    SMenu without;
    ASSERT_TRUE(without.LoadMenu(CUIEventHandler::kMenuWithoutHotkey));
    ASSERT_EQ(without.Items().size(), 2u);
    EXPECT_EQ(without.Items()[0].text, "Save to device");
    ASSERT_EQ(without.Items()[0].children.size(), 3u);
    EXPECT_EQ(without.Items()[0].children[1].id, 101);
    EXPECT_EQ(without.Items()[0].children[1].text, "Button B");
    EXPECT_EQ(without.Items()[1].id, 5222);
    EXPECT_EQ(without.Items()[1].text, "Set hotkey");

    SMenu with;
    ASSERT_TRUE(with.LoadMenu(CUIEventHandler::kMenuWithHotkey));
    ASSERT_EQ(with.Items().size(), 3u);
    EXPECT_EQ(with.Items()[1].id, 5222);
    EXPECT_EQ(with.Items()[1].text, "Modify hotkey");
    EXPECT_EQ(with.Items()[2].id, 5223);
    EXPECT_EQ(with.Items()[2].text, "Delete hotkey");
}

TEST_F(BoardUiTest, RightClickOpensTheMenuForTheHotkeyState)
{
    Start();
    // 3600 has a default hotkey and gets the menu for modifying or deleting; 3608 has none and
    // gets the one for setting.
    RightClick(3600);
    RightClick(3608);
    ASSERT_EQ(menu.runs.size(), 2u);
    EXPECT_EQ(menu.runs[0].address, "smenu:menu_mood_hotkey2");
    EXPECT_EQ(menu.runs[1].address, "smenu:menu_mood_hotkey");
    EXPECT_EQ(menu.runs[0].owner, host.GetHwnd());
    // The menu needs its position in screen coordinates, so the click point is converted before
    // the comparison.
    CPoint screen = Centre(3600);
    host.ClientToScreen(screen);
    EXPECT_EQ(menu.runs[0].pt, screen);
    // Once the menu is closed the context id is back to 0, while MenuButtonId keeps the last
    // button that opened a menu.
    EXPECT_EQ(board.ContextId(), 0);
    EXPECT_EQ(board.MenuButtonId(), 3608);
    EXPECT_TRUE(players.log.calls.empty()) << "a right click never plays";
}

TEST_F(BoardUiTest, MenuCommands)
{
    Start();
    const std::string bytes = FileBytes();

    // Escape: nothing happens.
    RightClick(3601);
    EXPECT_EQ(FileBytes(), bytes);
    EXPECT_EQ(BuildCounts(), (std::vector<int>{1, 1, 1, 1, 1}));

    // "Button B" loads the right-clicked sound into key 2, playback untouched.
    host.InjectClick(Centre(3603));
    // Copied while 3603 is playing, so any further player call caused by loading the key would
    // show up as a difference.
    const auto callsBefore = players.log.calls;
    menu.choice = 101;
    RightClick(3601);
    EXPECT_EQ(keys.loads, (std::vector<std::pair<int, int>>{{3601, 2}}));
    EXPECT_EQ(players.log.calls, callsBefore);
    EXPECT_TRUE(Button(3603)->IsPlaying());

    // A notification code other than 0 does nothing.
    host.SendMessage(WM_COMMAND, MAKEWPARAM(100, 1));
    EXPECT_EQ(keys.loads.size(), 1u);

    // "Delete hotkey": the label goes at once, the file is written, and only
    // the Host tab is built again.
    menu.choice = 5223;
    RightClick(3601);
    EXPECT_EQ(Label(3601), "");
    EXPECT_EQ(StoredCode(3601), 0u);
    EXPECT_EQ(BuildCounts(), (std::vector<int>{2, 1, 1, 1, 1}));
    // The registration goes together with the label and the stored code: of the eight defaults,
    // seven remain.
    EXPECT_EQ(hotkeyRecord.registered.count(3601), 0u);
    EXPECT_EQ(hotkeyRecord.registered.size(), 7u);
}

TEST_F(BoardUiTest, SetHotkeyThroughTheMenu)
{
    Start();
    // The button has to be in the shown tab for the injected click to reach it.
    ShowTab(3);
    menu.choice = 5222;
    dialog.code = kCtrlShiftF5;
    RightClick(4205);
    // The dialog is opened with the sound's current code, which is 0 as 4205 has no hotkey yet.
    EXPECT_EQ(dialog.presets, std::vector<HotkeyCode>{0});
    EXPECT_EQ(Label(4205), "Ctrl+Shift+F5");
    EXPECT_EQ(StoredCode(4205), kCtrlShiftF5);
    EXPECT_EQ(BuildCounts(), (std::vector<int>{1, 1, 1, 2, 1}));
    EXPECT_EQ(hotkeyRecord.registered.at(4205), std::make_pair(kHotkeyCtrl | kHotkeyShift, 0x74u));
    // The rebuilt tab keeps its ids for the same sounds in the same order.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(View(3).GetChild(static_cast<std::size_t>(i))->GetChild(0)->GetID(), 4200 + i);

    // The same code for a second sound: the tip, and nothing changes.
    const std::string bytes = FileBytes();
    // The dialog still returns the code now held by 4205. The tip says that another sound has the
    // hotkey and that setting it failed; file, label and build counts stay as they were.
    RightClick(4206);
    ASSERT_EQ(tips.shown.size(), 1u);
    EXPECT_EQ(tips.shown[0].first, 4206);
    EXPECT_EQ(tips.shown[0].second, "热键已经被其他特效占用，设置热键失败！");
    EXPECT_EQ(Label(4206), "");
    EXPECT_EQ(FileBytes(), bytes);
    EXPECT_EQ(BuildCounts(), (std::vector<int>{1, 1, 1, 2, 1}));

    // Modify with OK and code 0: removed as with "Delete hotkey".
    dialog.code = 0;
    RightClick(4205);
    // This time the dialog was offered the code that 4205 had, before the 0 it returned removed
    // it.
    EXPECT_EQ(dialog.presets.back(), kCtrlShiftF5);
    EXPECT_EQ(Label(4205), "");
    EXPECT_EQ(StoredCode(4205), 0u);

    // Cancel leaves everything, and the hotkeys are registered again.
    dialog.result = 2;
    // A usable code together with the cancel result proves that the result decides and the code is
    // ignored.
    dialog.code = kCtrlShiftF5;
    RightClick(4207);
    EXPECT_EQ(Label(4207), "");
    // The eight defaults: the hotkey of 4205 was added and removed again, and that of 4207 never
    // came in.
    EXPECT_EQ(hotkeyRecord.registered.size(), 8u);
}

TEST_F(BoardUiTest, ClicksSwitchAndSlider)
{
    // Read before Start, so that a write caused by setting up the switch or the slider would be
    // seen.
    const std::string bytes = FileBytes();
    Start();
    EXPECT_EQ(FileBytes(), bytes) << "setting the switch at start writes nothing";
    EXPECT_EQ(hotkeyRecord.registered.size(), 8u) << "registered at start with the switch on";
    SWindow* sw = host.FindChildByName("chk_enable_hotkey");
    ASSERT_NE(sw, nullptr);
    EXPECT_TRUE(sw->IsChecked());

    host.InjectClick(Centre(3602));
    // The exact order of calls for one sound: the volume is set before the clip is opened, and
    // playback starts last.
    EXPECT_EQ(players.log.calls, (std::vector<std::string>{"volume", "open", "info", "start"}));
    EXPECT_EQ(players.log.openData, SoundCatalogue::FindClip(jt6pack_Clips(), "zcr_gg2")->data);
    EXPECT_TRUE(Button(3602)->IsPlaying());

    const CRect stop = host.FindChildByID(CUIEventHandler::kStopButtonId)->GetWindowRect();
    host.InjectClick({stop.left + 3, stop.top + 3});
    EXPECT_EQ(players.log.calls.back(), "close");

    const CRect swRect = sw->GetWindowRect();
    host.InjectClick({swRect.left + 5, (swRect.top + swRect.bottom) / 2});
    EXPECT_FALSE(sw->IsChecked());
    EXPECT_EQ(state.enableHotKey, 0);
    EXPECT_TRUE(hotkeyRecord.registered.empty());
    // The fallback of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(jt6os::GetPrivateProfileInt("Config", "EnableHotKey", -1, state.settingsPath), 0);

    auto* slider = host.FindChildByName<SSliderBar>("slider_mood_volume");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetValue(), 76) << "set from the stored volume at start";
    // The event is fired directly instead of dragging the thumb, so the board has to act on the
    // value it carries.
    EventSliderPos moved(slider, 30);
    slider->FireEvent(moved);
    EXPECT_EQ(state.volume, 30);
    EXPECT_EQ(jt6os::GetPrivateProfileInt("Config", "Volume", -1, state.settingsPath), 30);
}

TEST_F(BoardUiTest, EventsFromOutsideTheMainWindowAreNotHandled)
{
    Start();
    SHostWnd other;
    pugi::xml_document doc;
    // The button has the id of a real sound on purpose: a matching id is not enough, the event
    // must also come from the board's own window.
    doc.load_string("<SOUI width=\"100\" height=\"100\"><root><button id=\"3601\" pos=\"0,0,50,50\"/></root></SOUI>");
    ASSERT_NE(other.CreateFromXml(doc.child("SOUI")), 0u);
    EventCmd click(other.FindChildByID(3601));
    EXPECT_FALSE(board.OnBoardEvent(click));
    EXPECT_TRUE(players.log.calls.empty());
    other.DestroyWindow();
}

TEST_F(BoardUiTest, MessageFilterTable)
{
    Start();
    struct Case {
        const char* what;
        int enabled;
        MSG msg;
        bool consumed;
        const char* lastCall; // the player's last call afterwards ("" none)
    };
    const HWND w = host.GetHwnd();
    // The switch governs the space key but not WM_HOTKEY, which plays with it off. In 0x50000 |
    // 4409 the low word is 4409, the last sound of the last tab. 3599 and 4500 lie just outside
    // the sound range.
    const Case cases[] = {
        {"space, switch on", 1, {w, WM_KEYDOWN, VK_SPACE, 0}, true, "close"},
        {"space, switch off", 0, {w, WM_KEYDOWN, VK_SPACE, 0}, false, ""},
        {"other key", 1, {w, WM_KEYDOWN, 'A', 0}, false, ""},
        {"space released", 1, {w, WM_KEYUP, VK_SPACE, 0}, false, ""},
        {"hotkey of a sound", 0, {w, WM_HOTKEY, 3602, 0}, true, "start"},
        {"id in the low 16 bits", 1, {w, WM_HOTKEY, 0x50000 | 4409, 0}, true, "start"},
        {"below the sounds", 1, {w, WM_HOTKEY, 3599, 0}, false, ""},
        {"above the sounds", 1, {w, WM_HOTKEY, 4500, 0}, false, ""},
        {"other message", 1, {w, WM_COMMAND, 3602, 0}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written directly to the state, which changes what the filter sees without registering
        // hotkeys or saving a setting.
        state.enableHotKey = c.enabled;
        players.log.calls.clear();
        // A sound is playing in every case, so that space has something to stop. The calls this
        // makes are cleared, and an empty list afterwards means the filter did nothing.
        board.Playback().PlaySoundById(3600);
        players.log.calls.clear();
        EXPECT_EQ(board.FilterMessage(c.msg), c.consumed);
        EXPECT_EQ(players.log.calls.empty() ? "" : players.log.calls.back(), std::string(c.lastCall));
    }
}

TEST_F(BoardUiTest, PressedHotkeysAndSpaceArriveThroughTheLoop)
{
    Start();
    ASSERT_TRUE(hotkeyRecord.sink);
    // The sink is called the way the service reports a press, here the default key of 3602. The
    // sound starts once the loop has run.
    hotkeyRecord.sink(3602, 0, 0x63);
    App().ProcessPendingEvents();
    EXPECT_EQ(players.log.calls.back(), "start");
    EXPECT_TRUE(Button(3602)->IsPlaying());

    host.InjectKeyDown(VK_SPACE);
    EXPECT_EQ(players.log.calls.back(), "close");

    board.TearDown();
    EXPECT_TRUE(hotkeyRecord.registered.empty());
    players.log.calls.clear();
    // After TearDown the window still exists and receives both the key and the posted hotkey, but
    // neither may reach the player.
    host.InjectKeyDown(VK_SPACE);
    EXPECT_TRUE(PostMessage(host.GetHwnd(), WM_HOTKEY, 3603, 0));
    App().ProcessPendingEvents();
    EXPECT_TRUE(players.log.calls.empty()) << "no filter after teardown";
}

} // namespace

namespace {

class RecordingLog final : public SOUI::ILogMgr {
public:
    std::vector<std::string> lines;
    // Accepts every level, so the count at the end of the test cannot miss a line that was
    // filtered out.
    bool Accepts(int, std::string_view) const override { return true; }
    void Write(int, std::string_view, const char*, int, const char*, std::string_view message) override
    {
        lines.emplace_back(message);
    }
};

// Offscreen there is no X11 display: the desktop's real hotkey service takes
// no hotkey, says so once, and the switch still works as a setting.
TEST_F(BoardUiTest, WithoutX11TheSwitchIsASettingAndOneLineSaysWhy)
{
    RecordingLog log;
    SOUI::SetLogMgr(&log);
    // A second board with the real hotkey service in place of the fake. The fixture's own board is
    // never started in this test.
    CUIEventHandler real{
        "LAYOUT:XML_MAINWND", state,
        BoardServices{prompt, dialog, tips, menu, keys, clock, players.Factory(), jt6os::CreateGlobalHotkeys}};
    ASSERT_NE(host.Create(), 0u);
    host.board = &real;
    real.Start(host);
    EXPECT_TRUE(real.Hotkeys().Registered().empty());
    EXPECT_EQ(Label(3602), "Num 3") << "labels show without registrations";

    // Switching off and on makes the board try the service again, which must not log the message a
    // second time.
    real.SetHotkeysEnabled(0);
    real.SetHotkeysEnabled(1);
    EXPECT_EQ(state.enableHotKey, 1);
    EXPECT_EQ(jt6os::GetPrivateProfileInt("Config", "EnableHotKey", -1, state.settingsPath), 1);
    real.TearDown();
    // The log is a local object, so the toolkit has to drop its pointer before the function ends.
    SOUI::SetLogMgr(nullptr);

    const auto unavailable = std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
        return line.find("global hotkeys are unavailable") != std::string::npos;
    });
    EXPECT_EQ(unavailable, 1);
    // `real` is gone before the fixture's destructor destroys the window. With a null pointer
    // BoardHost handles late messages itself instead of calling a dead board.
    host.board = nullptr;
}

} // namespace
