// The sound board of the real program under the test stack: what a click, a
// global hotkey or a menu command plays, stops and stores.
#include "ClipsPack.h"
#include "platform/core/ResourcePack.h"
#include "tests/e2e/board/SettingsFile.h"
#include "tests/e2e/support/BoardWindow.h"
#include "tests/e2e/support/UserSession.h"
#include "tests/support/ClipMatch.h"
#include "tests/support/PrivateSink.h"
#include "tests/support/SinkRecorder.h"
#include "tests/support/x11/XProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sstream>

using namespace std::chrono_literals;
using jt6test::ChildProcess;
using jt6test::runCommand;
using jt6test::VisibleWindowsOf;
using jt6test::XProbe;

namespace {

constexpr int kDefaultVolume = 76;
constexpr uint32_t kCtrlShiftF5 = 0x00060074;
constexpr uint32_t kNum8 = 0x00000068;

// Where things are in the main window (357 x 500), from its layout: the sound
// buttons (170 x 47) sit in two columns, a row every 55 pixels, with the
// hotkey label under each; the stop button, volume slider and hotkey switch
// sit in the bar at the bottom.
using Point = jt6test::BoardWindow::Point;
Point ButtonAt(int index) { return {index % 2 == 0 ? 101 : 256, 119 + 55 * (index / 2)}; }
Point LabelAt(int index) { return {ButtonAt(index).x, ButtonAt(index).y + 24}; }
constexpr Point kStop{40, 466};
constexpr Point kHotkeySwitch{240, 466};
// The slider's track runs from x 66 (volume 0) to 216 (volume 100).
Point SliderAt(int volume) { return {66 + volume * 3 / 2, 466}; }

constexpr int kMenuItemHeight = jt6test::BoardWindow::kMenuItemHeight;
using jt6test::BoardWindow;

std::vector<int16_t> Clip(const char* name)
{
    const SOUI::ResourceEntry* entry = SOUI::FindResource(jt6pack_Clips(), "WAVE", name);
    return entry ? jt6test::WaveSamples(entry->bytes()) : std::vector<int16_t>{};
}

class BoardE2ETest : public testing::Test {
protected:
    // One accessibility bus for the suite, on the stack's session bus.
    static void SetUpTestSuite()
    {
        a11yBus_ = new ChildProcess;
        if (!a11yBus_->start({JT6_A11Y_BUS}, {}, testing::TempDir() + "a11y-bus.log"))
            return;
        int rc = -1;
        runCommand({"gdbus", "wait", "--session", "--timeout", "10", "org.a11y.Bus"}, &rc);
        if (rc != 0)
            a11yBus_->signal(SIGTERM);
    }
    static void TearDownTestSuite()
    {
        if (a11yBus_->running()) {
            a11yBus_->signal(SIGTERM);
            (void)a11yBus_->wait(10s);
        }
        delete a11yBus_;
        a11yBus_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(a11yBus_->running()) << "the accessibility bus did not start (at-spi2-core)";
        ASSERT_TRUE(x_.Connected()) << "needs the test stack's X server";
        ASSERT_TRUE(sink_.loaded()) << "needs the test stack's sound server";
        session_ = std::make_unique<jt6test::UserSession>(
            std::vector<std::string>{"PULSE_SINK=" + sink_.name(), "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
        program_ = session_->start(JT6_PROGRAM);
        window_ = jt6test::WaitForShownWindow(program_.pid());
        ASSERT_NE(window_, 0u);
        // The start ends half a second later with the window leaving the top
        // layer and taking the focus; the focus given to another program
        // afterwards stays there.
        ASSERT_TRUE(x_.WaitState(window_, "_NET_WM_STATE_ABOVE", false, 5s));
        // The first start writes the first-start settings; the board is built by then.
        ASSERT_TRUE(WaitForSettings(
            settingsPath(), [](const SettingsFile& f) { return f.number("Config", "Volume").has_value(); }, 10s));
        ASSERT_TRUE(recorder_.start());
    }
    void TearDown() override
    {
        if (program_.running()) {
            program_.signal(SIGTERM);
            EXPECT_EQ(program_.wait(10s), 0);
        }
    }

    std::filesystem::path settingsPath() const { return session_->dataFolder() / "jt6config.ini"; }
    SettingsFile settings() const { return SettingsFile::Read(settingsPath()).value_or(SettingsFile{}); }

    void Click(Point at, int button = 1) { Window().Click(at, button); }
    static void ClickOnScreen(Point at) { BoardWindow::ClickOnScreen(at); }
    static void Key(const char* keys) { BoardWindow::Key(keys); }
    BoardWindow Window() { return BoardWindow(x_, program_.pid(), window_); }

    // Gives the keyboard focus to a window of another program.
    void FocusAnotherProgram()
    {
        other_ = x_.OpenWindow("another program");
        runCommand({"xdotool", "windowactivate", "--sync", std::to_string(other_)});
        ASSERT_TRUE(x_.WaitActive(other_, 5s));
    }
    void NumLockOn()
    {
        if (!x_.NumLockOn())
            Key("Num_Lock");
        ASSERT_TRUE(x_.NumLockOn());
    }

    std::size_t Recorded() { return recorder_.recorded(); }
    std::vector<int16_t> RecordSound(std::size_t from, double seconds)
    {
        return recorder_.recordSound(from, seconds, 15s);
    }
    std::vector<int16_t> RecordUntil(std::size_t count)
    {
        std::vector<int16_t> copy;
        recorder_.waitUntil(
            [&](const std::vector<int16_t>& s) {
                copy = s;
                return s.size() >= count;
            },
            15s);
        return copy;
    }

    // Expects `clip` at `volume` as the first sound after `from`.
    jt6test::ClipMatch ExpectHeard(const std::vector<int16_t>& rec, const char* clip, int volume, std::size_t from)
    {
        const jt6test::ClipMatch match = jt6test::MatchClip(rec, Clip(clip), jt6test::VolumeGain(volume), from, 24000);
        EXPECT_TRUE(match.found) << "nothing was heard";
        EXPECT_GT(match.correlation, 0.9) << "what was heard is not " << clip;
        return match;
    }

    // Stops what plays with `stop` and expects silence from 0.3 s to 1 s after
    // it, where the clip (heard as `match`) still has sound.
    void ExpectStopped(const jt6test::ClipMatch& match, const char* clip, const std::function<void()>& stop)
    {
        const std::size_t stoppedAt = Recorded();
        stop();
        const std::vector<int16_t> rec = RecordUntil(stoppedAt + 48000);
        ASSERT_GE(rec.size(), stoppedAt + 48000);
        const std::vector<int16_t> samples = Clip(clip);
        const std::size_t clipFrom = match.clipAt + (stoppedAt + 14400 - match.at);
        ASSERT_LT(clipFrom + 33600, samples.size()) << "the clip ends too soon for this test";
        EXPECT_GT(jt6test::rms(samples, clipFrom, 33600) * jt6test::VolumeGain(kDefaultVolume), 0.01);
        EXPECT_LT(jt6test::rms(rec, stoppedAt + 14400, 33600), 0.001) << "still heard after the stop";
    }

    // Opens the context menu of sound button `index` and waits until it shows.
    XProbe::Rect OpenMenu(int index) { return Window().OpenMenu(ButtonAt(index)); }
    XProbe::Rect WaitForNewWindow(const std::vector<std::uint32_t>& before)
    {
        return Window().WaitForNewWindow(before);
    }
    void EnterHotkey(const XProbe::Rect& menu, int item, const char* keys) { Window().EnterHotkey(menu, item, keys); }
    static Point MenuItem(const XProbe::Rect& menu, int index) { return BoardWindow::MenuItem(menu, index); }

    std::vector<std::uint32_t> LabelPixels(int index)
    {
        const XProbe::Rect area = x_.ScreenRect(window_);
        const Point at = LabelAt(index);
        return x_.Grab({area.x + at.x - 50, area.y + at.y - 8, 100, 16});
    }

    // The screen reader's client on the program (a11y_client.py); its exit code in *rc.
    std::string A11y(std::vector<std::string> args, int* rc = nullptr)
    {
        args.insert(args.begin(), {"/usr/bin/python3", JT6_A11Y_CLIENT, std::to_string(program_.pid())});
        return runCommand(args, rc);
    }
    // The accessibility tree once the program is on the bus: role, name,
    // states and value of every object.
    struct A11yObject {
        std::string role, name, states, value;
    };
    std::vector<A11yObject> A11yTree()
    {
        std::string out;
        EXPECT_TRUE(x_.WaitOnScreen(
            [&] {
                int rc = -1;
                out = A11y({"tree"}, &rc);
                return rc == 0;
            },
            10s))
            << "the program is not on the accessibility bus";
        std::vector<A11yObject> objects;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string v; std::getline(fields, v, '\t');)
                f.push_back(v);
            if (f.size() == 5)
                objects.push_back({f[1], f[2], f[3], f[4]});
        }
        return objects;
    }

    static inline ChildProcess* a11yBus_ = nullptr;
    XProbe x_;
    jt6test::PrivateSink sink_;
    jt6test::SinkRecorder recorder_{sink_.name()};
    std::unique_ptr<jt6test::UserSession> session_;
    ChildProcess program_;
    std::uint32_t window_ = 0;
    std::uint32_t other_ = 0;
};

TEST_F(BoardE2ETest, AClickPlaysItsClipAndStopOrSpaceSilencesIt)
{
    std::size_t from = Recorded();
    Click(ButtonAt(0));
    const jt6test::ClipMatch stage = ExpectHeard(RecordSound(from, 1.0), "ZCR_CCYX", kDefaultVolume, from);
    ExpectStopped(stage, "ZCR_CCYX", [&] { Click(kStop); });

    // Space stops while the board has the keyboard focus.
    from = Recorded();
    Click(ButtonAt(0));
    const jt6test::ClipMatch again = ExpectHeard(RecordSound(from, 1.0), "ZCR_CCYX", kDefaultVolume, from);
    ExpectStopped(again, "ZCR_CCYX", [] { Key("space"); });
}

TEST_F(BoardE2ETest, TabToASoundAndReturnPlaysIt)
{
    // The close button comes first, then the sounds of the Host tab.
    Key("Tab");
    Key("Tab");
    std::size_t from = Recorded();
    Key("Return");
    const jt6test::ClipMatch first = ExpectHeard(RecordSound(from, 1.0), "ZCR_CCYX", kDefaultVolume, from);
    // Space stops (the board's meaning while hotkeys are on) and keeps the focus;
    // Right moves to the next sound of the row, and the keypad's Enter plays it.
    ExpectStopped(first, "ZCR_CCYX", [] { Key("space"); });
    Key("Right");
    from = Recorded();
    Key("KP_Enter");
    ExpectHeard(RecordSound(from, 1.0), "ZCR_GG1", kDefaultVolume, from);
}

TEST_F(BoardE2ETest, HoveringStopShowsItsTip)
{
    const std::vector<std::uint32_t> before = VisibleWindowsOf(program_.pid());
    runCommand({"xdotool", "mousemove", "--sync", "--window", std::to_string(window_), std::to_string(kStop.x),
                std::to_string(kStop.y)});
    const XProbe::Rect tip = WaitForNewWindow(before);
    EXPECT_GT(tip.width, 0);
    const std::string names =
        runCommand({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(program_.pid()), "--name", "^Stop$"});
    EXPECT_FALSE(names.empty()) << "no window named Stop";
    // Leaving the button hides it again.
    runCommand({"xdotool", "mousemove", "--sync", "--window", std::to_string(window_), "200", "30"});
    EXPECT_TRUE(x_.WaitOnScreen([&] { return VisibleWindowsOf(program_.pid()).size() == before.size(); }, 10s))
        << "the tip stays after the pointer left";
}

TEST_F(BoardE2ETest, ScreenReadersSeeTheTabsTheSoundsAndTheControls)
{
    const std::vector<A11yObject> tree = A11yTree();
    std::vector<std::string> tabs, buttons;
    for (const A11yObject& o : tree) {
        if (o.role == "page tab")
            tabs.push_back(o.name);
        if (o.role == "push button")
            buttons.push_back(o.name);
    }
    EXPECT_EQ(tabs, (std::vector<std::string>{"Host", "MC", "Humor", "Human", "Living", "My sounds"}));
    for (const char* name : {"Close", "Come to the stage", "Embarrass1", "Embarrass2", "Slight applause", "Stop"})
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), name), buttons.end()) << name;
    const auto byRole = [&](const char* role) {
        auto it = std::find_if(tree.begin(), tree.end(), [&](const A11yObject& o) { return o.role == role; });
        return it != tree.end() ? *it : A11yObject{};
    };
    EXPECT_EQ(byRole("frame").name, "VELKOR JT6");
    EXPECT_EQ(byRole("slider").value, std::to_string(kDefaultVolume));
    EXPECT_EQ(byRole("slider").name, "Slider");
    EXPECT_EQ(byRole("progress bar").value, "0");
    EXPECT_EQ(byRole("progress bar").name, "Progress");
    EXPECT_EQ(byRole("check box").name, "Hotkey");
    EXPECT_NE(byRole("check box").states.find("checked"), std::string::npos);

    // The keyboard focus is the screen reader's too.
    Key("Tab");
    Key("Tab");
    for (const A11yObject& o : A11yTree()) {
        if (o.name == "Come to the stage") {
            EXPECT_NE(o.states.find("focused"), std::string::npos) << o.states;
        }
    }
}

TEST_F(BoardE2ETest, TheDefaultActionOfASoundPlaysItAndTheSliderSetsTheVolume)
{
    ASSERT_FALSE(A11yTree().empty());
    std::size_t from = Recorded();
    int rc = -1;
    A11y({"action", "Embarrass2"}, &rc);
    EXPECT_EQ(rc, 0);
    ExpectHeard(RecordSound(from, 1.0), "ZCR_GG2", kDefaultVolume, from);

    A11y({"setvalue", "role=slider", "40"}, &rc);
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(WaitForSettings(
        settingsPath(), [](const SettingsFile& f) { return f.number("Config", "Volume") == 40; }, 10s))
        << "the slider's new value did not reach the volume setting";
    EXPECT_EQ(A11y({"value", "role=slider"}), "40\n");
}

TEST_F(BoardE2ETest, TheVolumeSliderSetsTheLevelAndIsStored)
{
    std::size_t from = Recorded();
    Click(ButtonAt(0));
    const jt6test::ClipMatch before = ExpectHeard(RecordSound(from, 1.0), "ZCR_CCYX", kDefaultVolume, from);
    Click(kStop);

    const Point knob = SliderAt(kDefaultVolume), low = SliderAt(30);
    runCommand({"xdotool", "mousemove", "--sync", "--window", std::to_string(window_), std::to_string(knob.x),
                std::to_string(knob.y), "mousedown", "1", "mousemove", "--sync", "--window", std::to_string(window_),
                std::to_string(low.x), std::to_string(low.y), "mouseup", "1"});
    int volume = kDefaultVolume;
    ASSERT_TRUE(WaitForSettings(
        settingsPath(),
        [&](const SettingsFile& f) {
            volume = f.number("Config", "Volume").value_or(kDefaultVolume);
            return volume < 40;
        },
        10s))
        << "the drag did not store a lower volume";
    EXPECT_GE(volume, 20);

    from = Recorded();
    Click(ButtonAt(0));
    const jt6test::ClipMatch after = ExpectHeard(RecordSound(from, 1.0), "ZCR_CCYX", volume, from);
    // Each level is relative to the clip at its own volume, so the two agree
    // when the sound follows the volume curve.
    EXPECT_NEAR(after.level / before.level, 1.0, 0.08) << "the level does not follow the slider";
}

TEST_F(BoardE2ETest, KeypadThreePlaysEmbarrass2FromAnotherProgramUnlessTheSwitchIsOff)
{
    FocusAnotherProgram();
    NumLockOn();
    std::size_t from = Recorded();
    Key("KP_3");
    ExpectHeard(RecordSound(from, 1.0), "ZCR_GG2", kDefaultVolume, from);
    Click(kStop);

    Click(kHotkeySwitch);
    ASSERT_TRUE(WaitForSettings(
        settingsPath(), [](const SettingsFile& f) { return f.number("Config", "EnableHotKey") == 0; }, 10s));
    FocusAnotherProgram();
    NumLockOn();
    from = Recorded();
    Key("KP_3");
    // Input is handled in order: had the key played, it would be heard before the click's sound.
    Click(ButtonAt(0));
    ExpectHeard(RecordSound(from, 1.0), "ZCR_CCYX", kDefaultVolume, from);
}

TEST_F(BoardE2ETest, HotkeyMenusSetRefuseAndDeleteHotkeys)
{
    // Slight applause (index 8) has no hotkey: its menu has two items, "Set hotkey" last.
    const std::vector<std::uint32_t> emptyLabel = LabelPixels(8);
    const XProbe::Rect plain = OpenMenu(8);
    EnterHotkey(plain, 1, "ctrl+shift+F5");
    ASSERT_TRUE(WaitForSettings(
        settingsPath(), [](const SettingsFile& f) { return f.hotkeys()[3608] == kCtrlShiftF5; }, 10s));
    const std::map<int32_t, uint32_t> stored = settings().hotkeys();
    EXPECT_EQ(stored.at(3607), kNum8);

    // Evil smile (index 7) has Num 8: its menu has a third item. Giving it the
    // same code shows the tip and changes nothing.
    const XProbe::Rect withHotkey = OpenMenu(7);
    EXPECT_NEAR(withHotkey.height - plain.height, kMenuItemHeight, 2);
    EXPECT_NE(LabelPixels(8), emptyLabel) << "the new label does not show";
    const std::vector<std::uint32_t> beforeTip = VisibleWindowsOf(program_.pid());
    EnterHotkey(withHotkey, 1, "ctrl+shift+F5");
    EXPECT_TRUE(Window().WaitForNamedWindow("^tip$")) << "no tip showed";
    EXPECT_EQ(settings().hotkeys(), stored);

    // The new hotkey plays from another program.
    FocusAnotherProgram();
    std::size_t from = Recorded();
    Key("ctrl+shift+F5");
    ExpectHeard(RecordSound(from, 1.0), "ZCR_QWZS", kDefaultVolume, from);

    // "Delete hotkey" on Embarrass2 (index 2) removes its label and its entry.
    const std::vector<std::uint32_t> numThree = LabelPixels(2);
    const XProbe::Rect menu = OpenMenu(2);
    ClickOnScreen(MenuItem(menu, 2));
    ASSERT_TRUE(WaitForSettings(
        settingsPath(), [](const SettingsFile& f) { return !f.hotkeys().contains(3602); }, 10s));
    // Its menu is the plain one again; by the time it shows, the label is repainted.
    EXPECT_EQ(OpenMenu(2).height, plain.height);
    EXPECT_NE(LabelPixels(2), numThree) << "the label did not go";
    Key("Escape");
}

} // namespace
