/*
 * Checks how the board's hotkeys move between three places: the assignments in memory, the
 * settings file and the service that registers them. The fixture saves eight assignments to a real
 * file and attaches a fake service; tests then register, edit through a fake dialog, or play a
 * change made by the desktop. Results are read from the service's record, from a fresh load of the
 * file and from the tips shown. The stored code and the combination really bound may differ, and
 * then the label follows the binding while the file keeps the code.
 */
#include "board/BoardHotkeys.h"
#include "HotkeyFakes.h"
#include "board/BoardSettings.h"
#include "board/SoundBoardState.h"
#include "platform/os/ProfileFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

namespace fs = std::filesystem;
using jt6test::FakeHotkeyDialog;
using jt6test::FakeHotkeyService;
using jt6test::FakeTips;

// The modifiers sit above the low 16 bits, so with Ctrl as 2 and F5 as 0x74 this is 0x20074.
constexpr HotkeyCode kCtrlF5 = MakeHotkeyCode(kHotkeyCtrl, 0x74);

class BoardHotkeysTest : public ::testing::Test {
protected:
    // Also called inside the loops of two tests to start each case afresh. It puts back ids 3600
    // to 3607 but does not remove other ids from the map.
    void SetUp() override
    {
        // Process id and test name keep tests that run in parallel out of each other's files.
        folder = fs::temp_directory_path()
                 / ("jt6_board_hotkeys_" + std::to_string(::getpid()) + "_"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        state.settingsPath = BoardSettingsPath(folder.string());
        // Numeric pad 1 to 8: 3600 gets 0x61 and 3607 gets 0x68. Setting the map alone writes
        // nothing; the save below does.
        for (int i = 0; i < 8; ++i)
            state.hotkeys.Set(3600 + i, 0x61 + i);
        state.enableHotKey = 1;
        ASSERT_TRUE(SaveBoardSettings(state));
        hotkeys.Attach(&service);
    }
    void TearDown() override
    {
        // Detached before the members are destroyed, so the service is not left connected to the
        // board.
        hotkeys.Attach(nullptr);
        fs::remove_all(folder);
    }

    std::string FileBytes() const
    {
        std::ifstream in(state.settingsPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The assignments as a fresh load of the file sees them.
    HotkeyAssignments Reloaded() const
    {
        SoundBoardState fresh;
        LoadBoardSettings(fresh, folder.string(), SOUI::ResourcePack{});
        return fresh.hotkeys;
    }
    std::map<int32_t, HotkeyCode> Map(const HotkeyAssignments& a) const { return {a.begin(), a.end()}; }

    fs::path folder;
    SoundBoardState state;
    FakeHotkeyService::Record record;
    FakeHotkeyService service{record};
    FakeHotkeyDialog dialog;
    FakeTips tips;
    // Declared last because it is built from state, dialog and tips, which must exist first and be
    // destroyed after it.
    BoardHotkeys hotkeys{state, dialog, tips};
};

// The ninth hotkey is held by another program: it is asked for, in its place by id, but does not
// end up among the registered ones.
TEST_F(BoardHotkeysTest, RegistersAssignmentsInAscendingIdAndIgnoresRefusals)
{
    state.hotkeys.Set(4001, kCtrlF5);
    record.heldElsewhere.insert({kHotkeyCtrl, 0x74});
    hotkeys.RegisterAll();
    EXPECT_EQ(record.registerCalls, (std::vector<int>{3600, 3601, 3602, 3603, 3604, 3605, 3606, 3607, 4001}));
    EXPECT_EQ(record.registered.size(), 8u);
    // No modifiers, and 0x61 + 2 for the third id.
    EXPECT_EQ(record.registered.at(3602), std::make_pair(0u, 0x63u));
    EXPECT_EQ(state.hotkeys.CodeOf(4001), kCtrlF5) << "a refused hotkey keeps its assignment";

    hotkeys.UnregisterAll();
    EXPECT_TRUE(record.registered.empty());
    EXPECT_EQ(record.unregisterCalls.size(), 8u) << "only what was registered is withdrawn";
}

// Switching to the state already set must not repeat the work: two switch-ons lead to 8 register
// calls, not 16.
TEST_F(BoardHotkeysTest, SwitchOffAndOnRegistersTheSameSetOnceAndWritesTheSetting)
{
    hotkeys.RegisterAll();
    hotkeys.SetEnabled(0);
    EXPECT_TRUE(record.registered.empty());
    EXPECT_EQ(jt6os::GetPrivateProfileInt("Config", "EnableHotKey", -1, state.settingsPath), 0);

    hotkeys.SetEnabled(0);
    EXPECT_TRUE(record.registered.empty());

    record.registerCalls.clear();
    hotkeys.SetEnabled(1);
    hotkeys.SetEnabled(1);
    EXPECT_EQ(record.registerCalls.size(), 8u);
    EXPECT_EQ(record.registered.size(), 8u);
    EXPECT_EQ(jt6os::GetPrivateProfileInt("Config", "EnableHotKey", -1, state.settingsPath), 1);
}

// The dialog has to see a keyboard without the board's own hotkeys, or pressing a combination
// already assigned would fire it instead of reaching the dialog.
TEST_F(BoardHotkeysTest, AssignRunsWithRegistrationsWithdrawnAndSavesTheCode)
{
    hotkeys.RegisterAll();
    // A count that cannot occur, so the later comparison with 0 also proves that the callback ran.
    std::size_t registeredWhileOpen = 99;
    dialog.whileOpen = [&] { registeredWhileOpen = record.registered.size(); };
    dialog.code = MakeHotkeyCode(kHotkeyCtrl | kHotkeyShift, 0x74);

    EXPECT_TRUE(hotkeys.Assign(4200));
    // An id without a hotkey opens the dialog with code 0.
    EXPECT_EQ(dialog.presets, std::vector<HotkeyCode>{0});
    EXPECT_EQ(registeredWhileOpen, 0u);
    EXPECT_EQ(record.registered.size(), 9u);
    EXPECT_EQ(record.registered.at(4200), std::make_pair(kHotkeyCtrl | kHotkeyShift, 0x74u));
    EXPECT_EQ(Reloaded().CodeOf(4200), dialog.code);
    EXPECT_TRUE(tips.shown.empty());
}

TEST_F(BoardHotkeysTest, DialogOutcomes)
{
    struct Case {
        const char* what;
        int id;
        int result;
        HotkeyCode code;
        bool applied;
        HotkeyCode after; // the id's code afterwards
        bool tip;
    };
    // Result 1 is OK and 2 is Cancel. Ids 3600 and 3601 hold 0x61 and 0x62, so offering 0x61 to
    // 3601 is a conflict, while offering 0x62 is its own code again and counts as applied.
    const Case cases[] = {
        {"cancel changes nothing", 3601, 2, kCtrlF5, false, 0x62, false},
        {"code held by another sound is refused", 3601, 1, 0x61, false, 0x62, true},
        {"same code again is kept, no tip", 3601, 1, 0x62, true, 0x62, false},
        {"OK with code 0 removes", 3601, 1, 0, true, 0, false},
        {"new code replaces", 3601, 1, kCtrlF5, true, kCtrlF5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        tips.shown.clear();
        hotkeys.RegisterAll();
        // Compared after a refusal, to show that the holder of the code has not lost it either.
        const auto before = Map(state.hotkeys);
        dialog.result = c.result;
        dialog.code = c.code;

        EXPECT_EQ(hotkeys.Assign(c.id), c.applied);
        EXPECT_EQ(state.hotkeys.CodeOf(c.id), c.after);
        // The file must agree with memory for every outcome, including the refused one.
        EXPECT_EQ(Reloaded().CodeOf(c.id), c.after);
        if (c.tip) {
            ASSERT_EQ(tips.shown.size(), 1u);
            EXPECT_EQ(tips.shown[0], std::make_pair(c.id, std::string("热键已经被其他特效占用，设置热键失败！")));
            EXPECT_EQ(Map(state.hotkeys), before);
        } else {
            EXPECT_TRUE(tips.shown.empty());
        }
        EXPECT_EQ(record.registered.size(), state.hotkeys.size()) << "registered again, also after Cancel";
        hotkeys.UnregisterAll();
    }
}

// After the dialog, what the service does with the new combination: an X11
// grab another program holds, a desktop that refuses it, one that fires the
// sound on a combination of its own, and one that takes it.
TEST_F(BoardHotkeysTest, ADesktopThatDoesNotBindTheNewHotkeyShowsTheTip)
{
    // held makes the service refuse Ctrl+F5; desktop, when set, is the combination the service
    // reports as bound for the id, and an empty one means none. The label shows the reported
    // combination, or the stored code when there is no report.
    struct Case {
        const char* what;
        bool held;
        std::optional<jt6os::HotkeyCombination> desktop;
        bool tip;
        const char* label;
    };
    const Case cases[] = {
        {"grab held by another program", true, std::nullopt, true, "Ctrl+F5"},
        {"desktop refuses", true, jt6os::HotkeyCombination{}, true, ""},
        {"desktop binds another", false, jt6os::HotkeyCombination{kHotkeyCtrl | kHotkeyAlt, 0x78}, true, "Ctrl+Alt+F9"},
        {"desktop binds one with the Windows key", false, jt6os::HotkeyCombination{kHotkeyCtrl | 8, 0x78}, true,
         "Ctrl+Win+F9"},
        {"desktop binds a key without a name", false, jt6os::HotkeyCombination{kHotkeyCtrl, 0}, true, ""},
        {"taken as asked", false, std::nullopt, false, "Ctrl+F5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp leaves 4200 in the map, so without this each case after the first would begin with
        // the hotkey already assigned.
        state.hotkeys.Clear();
        SetUp();
        record.heldElsewhere.clear();
        record.desktop.clear();
        tips.shown.clear();
        if (c.held)
            record.heldElsewhere.insert({kHotkeyCtrl, 0x74});
        if (c.desktop)
            record.desktop[4200] = *c.desktop;
        std::vector<int> told;
        hotkeys.SetLabelListener([&](int id) { told.push_back(id); });
        hotkeys.RegisterAll();
        // The wish is the same in each case; only the service's answer differs.
        dialog.code = kCtrlF5;

        EXPECT_TRUE(hotkeys.Assign(4200));
        EXPECT_EQ(Reloaded().CodeOf(4200), kCtrlF5) << "the assignment is stored all the same";
        EXPECT_EQ(hotkeys.Label(4200), c.label);
        EXPECT_EQ(tips.shown.size(), c.tip ? 1u : 0u);
        if (c.tip && !tips.shown.empty()) {
            EXPECT_EQ(tips.shown[0], std::make_pair(4200, std::string(BoardHotkeys::kCodeTakenTip)));
        }
        EXPECT_TRUE(told.empty()) << "the caller of Assign shows the label itself";
        // The listener refers to a local vector of this pass and must be gone before that vector
        // is.
        hotkeys.SetLabelListener({});
        hotkeys.UnregisterAll();
    }
}

TEST_F(BoardHotkeysTest, TheDesktopBindingAHotkeyAnewChangesItsLabelWithTheTip)
{
    std::vector<int> told;
    hotkeys.SetLabelListener([&](int id) { told.push_back(id); });
    // An empty report together with the refusal below: 3601 has no combination at all, so its
    // label is empty.
    record.desktop[3601] = {};
    record.heldElsewhere.insert({0, 0x62});
    hotkeys.RegisterAll();
    EXPECT_EQ(told, std::vector<int>{3601}) << "a label the desktop decides at registration";
    EXPECT_EQ(hotkeys.Label(3601), "");
    EXPECT_EQ(hotkeys.Label(3600), "Num 1");
    EXPECT_TRUE(tips.shown.empty()) << "no tip without an edit or a change";

    // The user moves Num 1 to Ctrl+F9 in the desktop's settings, then back.
    record.desktop[3600] = {kHotkeyCtrl, 0x78};
    told.clear();
    // Calls the function the board gave to the service, as the service would after a change on the
    // desktop.
    record.listener(3600);
    EXPECT_EQ(told, std::vector<int>{3600});
    EXPECT_EQ(hotkeys.Label(3600), "Ctrl+F9");
    EXPECT_EQ(tips.shown, (std::vector<std::pair<int, std::string>>{{3600, std::string(BoardHotkeys::kCodeTakenTip)}}));
    EXPECT_EQ(state.hotkeys.CodeOf(3600), 0x61u) << "the stored code stays";

    record.desktop.erase(3600);
    told.clear();
    record.listener(3600);
    EXPECT_EQ(told, std::vector<int>{3600});
    EXPECT_EQ(hotkeys.Label(3600), "Num 1");
    EXPECT_EQ(tips.shown.size(), 1u) << "bound as asked again: no tip";

    // An id not registered (3601 was refused) is nobody's business.
    told.clear();
    record.listener(3601);
    record.listener(3650);
    EXPECT_TRUE(told.empty());

    // With the switch off the labels show the codes again.
    record.desktop[3600] = {kHotkeyCtrl, 0x78};
    record.listener(3600);
    told.clear();
    hotkeys.SetEnabled(0);
    // Both labels differed from their stored codes, 3600 as Ctrl+F9 and 3601 as empty, so both are
    // announced; the other six stay silent.
    EXPECT_EQ(told, (std::vector<int>{3600, 3601}));
    EXPECT_EQ(hotkeys.Label(3600), "Num 1");
    EXPECT_EQ(hotkeys.Label(3601), "Num 2");

    hotkeys.Attach(nullptr);
    EXPECT_FALSE(record.listener) << "a detached board stops listening";
}

// An id outside the range of sounds fails, whereas a valid sound without a hotkey is a successful
// removal that does nothing.
TEST_F(BoardHotkeysTest, RemoveAndIdsOutsideTheSounds)
{
    hotkeys.RegisterAll();
    EXPECT_TRUE(hotkeys.Remove(3603));
    EXPECT_EQ(state.hotkeys.CodeOf(3603), 0u);
    EXPECT_EQ(Reloaded().CodeOf(3603), 0u);
    EXPECT_EQ(record.registered.count(3603), 0u);
    EXPECT_EQ(record.registered.size(), 7u);

    // Whole bytes are compared, so even a rewrite in another order would show.
    const std::string bytes = FileBytes();
    EXPECT_TRUE(hotkeys.Remove(4409)) << "a sound without hotkey";
    EXPECT_EQ(FileBytes(), bytes) << "nothing to remove, nothing written";

    EXPECT_FALSE(hotkeys.Remove(3599));
    EXPECT_FALSE(hotkeys.Assign(4500));
    // The id is checked before the dialog opens; an opened dialog would have left a preset.
    EXPECT_TRUE(dialog.presets.empty());
}

// Detaching undoes the fixture's attachment; from then on registering is a no-op and the switch
// only changes the setting.
TEST_F(BoardHotkeysTest, NothingIsRegisteredWithoutAService)
{
    hotkeys.Attach(nullptr);
    hotkeys.RegisterAll();
    hotkeys.SetEnabled(0);
    hotkeys.SetEnabled(1);
    EXPECT_TRUE(record.registerCalls.empty());
    EXPECT_EQ(state.enableHotKey, 1) << "the switch still works as a setting";
}

} // namespace
