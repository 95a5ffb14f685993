// The board's hotkeys on the portal service, against the test's own
// GlobalShortcuts portal: what the desktop does not bind as asked shows in
// the sound's label and with the conflict tip.
#include "board/BoardHotkeys.h"
#include "board/BoardSettings.h"
#include "board/SoundBoardState.h"
#include "platform/os/PortalGlobalHotkeys.h"

#include "FakeShortcutsPortal.h"
#include "GlobalHotkeysTestSupport.h"
#include "tests/board/HotkeyFakes.h"

#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using jt6test::FakeShortcutsPortal;
using Tips = std::vector<std::pair<int, std::string>>;

// The numpad 1 key, which is labelled "Num 1" and appears as KP_1 in the shortcut's ID.
constexpr HotkeyCode kNum1 = 0x61;
constexpr HotkeyCode kCtrlF5 = MakeHotkeyCode(kHotkeyCtrl, 0x74);

// Runs each test once per way the fake portal binds shortcuts. The board starts with sound 3600 on
// Num 1, already registered through the portal service.
class PortalBoardHotkeysTest : public ::testing::TestWithParam<FakeShortcutsPortal::Binding> {
protected:
    // Qt allows one application object at a time, so the suite shares it; "offscreen" needs no X
    // server.
    static void SetUpTestSuite() { s_app = jt6test::StartGuiApplication("offscreen"); }
    static void TearDownTestSuite() { s_app.reset(); }

    void SetUp() override
    {
        // The process ID keeps test processes running side by side apart, and the removal clears
        // what an earlier process with the same ID may have left.
        folder_ = fs::temp_directory_path() / ("jt6_portal_board_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        state_.settingsPath = BoardSettingsPath(folder_.string());
        state_.hotkeys.Set(3600, kNum1);
        state_.enableHotKey = 1;
        ASSERT_TRUE(SaveBoardSettings(state_));
        // The order matters: the portal must exist before the service that is given its name, and
        // the service must be attached before RegisterAll can bind the stored hotkey through it.
        portal_ = std::make_unique<FakeShortcutsPortal>(GetParam());
        service_ = std::make_unique<jt6os::PortalGlobalHotkeys>(nullptr, nullptr, portal_->Service());
        hotkeys_.Attach(service_.get());
        hotkeys_.SetLabelListener([this](int id) { told_.push_back(id); });
        hotkeys_.RegisterAll();
    }

    void TearDown() override
    {
        // Undoes SetUp backwards: the board lets go of the service before it is destroyed, and the
        // service goes before the portal it talks to.
        hotkeys_.Attach(nullptr);
        service_.reset();
        portal_.reset();
        fs::remove_all(folder_);
    }

    // Runs the event loop until the label listener heard `count` ids.
    bool WaitForLabels(std::size_t count)
    {
        // `count` is the total since SetUp, not the number of new ids, so a second wait in the
        // same test asks for 2. After 5 seconds it gives up and returns false.
        const QDeadlineTimer deadline(5000);
        while (told_.size() < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return told_.size() >= count;
    }

    static std::unique_ptr<QGuiApplication> s_app;
    fs::path folder_;
    SoundBoardState state_;
    jt6test::FakeHotkeyDialog dialog_;
    jt6test::FakeTips tips_;
    // Declared after the state, dialog and tips because members are initialized in declaration
    // order and this one is built from them.
    BoardHotkeys hotkeys_{state_, dialog_, tips_};
    std::unique_ptr<FakeShortcutsPortal> portal_;
    std::unique_ptr<jt6os::PortalGlobalHotkeys> service_;
    std::vector<int> told_;
};

std::unique_ptr<QGuiApplication> PortalBoardHotkeysTest::s_app;

TEST_P(PortalBoardHotkeysTest, ARefusedTriggerGivesTheTipAndAnEmptyLabel)
{
    // The combination has to be held before Assign asks for it. Assign still returns true: the
    // code is stored, but 4200 is missing from Registered and its label is empty, while 3600 keeps
    // working.
    portal_->Hold("CTRL+F5");
    dialog_.code = kCtrlF5;
    ASSERT_TRUE(hotkeys_.Assign(4200));
    EXPECT_EQ(tips_.shown, (Tips{{4200, std::string(BoardHotkeys::kCodeTakenTip)}}));
    EXPECT_EQ(hotkeys_.Label(4200), "");
    EXPECT_EQ(state_.hotkeys.CodeOf(4200), kCtrlF5) << "the assignment stays, as for a refused grab";
    EXPECT_EQ(hotkeys_.Registered(), std::set<int>{3600});
    EXPECT_EQ(hotkeys_.Label(3600), "Num 1");
}

TEST_P(PortalBoardHotkeysTest, AShortcutsChangedThatRebindsGivesTheNewLabel)
{
    ASSERT_EQ(hotkeys_.Label(3600), "Num 1");
    // The desktop picks another trigger than the Num 1 asked for, so the label follows the desktop
    // and the conflict tip appears.
    portal_->Rebind("hotkey-3600-KP_1", "Ctrl+Shift+F9");
    ASSERT_TRUE(WaitForLabels(1));
    EXPECT_EQ(told_, std::vector<int>{3600});
    EXPECT_EQ(hotkeys_.Label(3600), "Ctrl+Shift+F9");
    EXPECT_EQ(tips_.shown, (Tips{{3600, std::string(BoardHotkeys::kCodeTakenTip)}}));

    // An empty trigger leaves the shortcut unbound, which counts as a conflict too and brings the
    // second tip.
    portal_->Rebind("hotkey-3600-KP_1", "");
    ASSERT_TRUE(WaitForLabels(2));
    EXPECT_EQ(hotkeys_.Label(3600), "") << "a shortcut the user took the key from";
    EXPECT_EQ(tips_.shown.size(), 2u);
}

// The last argument turns each binding into a readable test name instead of an index.
INSTANTIATE_TEST_SUITE_P(Desktops, PortalBoardHotkeysTest,
                         ::testing::Values(FakeShortcutsPortal::Binding::SessionOptions,
                                           FakeShortcutsPortal::Binding::BindShortcuts),
                         [](const auto& info) { return FakeShortcutsPortal::NameOf(info.param); });

} // namespace
