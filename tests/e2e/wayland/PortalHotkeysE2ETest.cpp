// Global hotkeys of the real program in a KDE Plasma Wayland session
// (scripts/stack/kde-wayland): keys pressed while a native Wayland window
// has the focus reach the program through the GlobalShortcuts portal; sound
// is recorded from a null sink of the test's own.
#include "ClipsPack.h"
#include "platform/core/ResourcePack.h"
#include "tests/e2e/support/UserSession.h"
#include "tests/support/ClipMatch.h"
#include "tests/support/PrivateSink.h"
#include "tests/support/SinkRecorder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;
using jt6test::ChildProcess;
using jt6test::runCommand;

namespace {

constexpr int kVolume = 76;
// Hotkey codes: modifiers (1 Alt, 2 Ctrl, 4 Shift) in the high word.
constexpr uint32_t kNum1 = 0x61;
constexpr uint32_t kNum3 = 0x63;
constexpr uint32_t kCtrlShiftF5 = 0x00060074;
constexpr uint32_t kCtrlF1 = 0x00020070; // KWin's "Switch to Desktop 1"

// evdev key codes.
constexpr const char* kNumLock = "69";
constexpr const char* kKeypad1 = "79";
constexpr const char* kCtrlShiftF5Keys = "29+42+63";
constexpr const char* kCtrlF1Keys = "29+59";
constexpr const char* kCtrlShiftF8Keys = "29+42+66";
// Ctrl+Shift+F8 as Qt codes it, the way the desktop's shortcut daemon takes keys.
constexpr const char* kQtCtrlShiftF8 = "117440567";

std::vector<int16_t> Clip(const char* name)
{
    const SOUI::ResourceEntry* entry = SOUI::FindResource(jt6pack_Clips(), "WAVE", name);
    return entry ? jt6test::WaveSamples(entry->bytes()) : std::vector<int16_t>{};
}

// A settings file as the program writes it: UTF-16LE with its mark, CR LF,
// hotkeys as {id, code} records in hex with a checksum byte.
void WriteSettings(const std::filesystem::path& path, const std::map<int32_t, uint32_t>& hotkeys, int enabled)
{
    std::ostringstream text;
    text << "[HotKey]\r\ncount=" << hotkeys.size() << "\r\n";
    int index = 0;
    for (const auto& [id, code] : hotkeys) {
        unsigned char bytes[8];
        for (int i = 0; i < 4; ++i) {
            bytes[i] = uint8_t(uint32_t(id) >> (8 * i));
            bytes[4 + i] = uint8_t(code >> (8 * i));
        }
        unsigned sum = 0;
        text << index++ << "=";
        for (unsigned char b : bytes) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", b);
            text << hex;
            sum += b;
        }
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", sum & 0xff);
        text << hex << "\r\n";
    }
    text << "[Config]\r\nVolume=" << kVolume << "\r\nTopMost=0\r\nEnableHotKey=" << enabled << "\r\n";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.put(char(0xFF)).put(char(0xFE));
    for (char c : text.str())
        out.put(c).put(0);
}

// The shortcuts the desktop holds for the program, as kglobalaccel lists them.
std::string DesktopShortcuts()
{
    return runCommand({"/usr/bin/dbus-send", "--session", "--print-reply", "--dest=org.kde.kglobalaccel",
                       "/component/velkor_jt6", "org.kde.kglobalaccel.Component.allShortcutInfos"});
}

class PortalHotkeysE2ETest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("WAYLAND_DISPLAY"), nullptr) << "needs scripts/stack/kde-wayland";
        ASSERT_TRUE(sink_.loaded()) << "needs the test stack's sound server";
        session_ = std::make_unique<jt6test::UserSession>(std::vector<std::string>{"PULSE_SINK=" + sink_.name()});
        ASSERT_TRUE(recorder_.start());
    }
    void TearDown() override
    {
        if (program_.running()) {
            program_.signal(SIGTERM);
            EXPECT_EQ(program_.wait(10s), 0);
        }
        if (focus_.running()) {
            focus_.signal(SIGTERM);
            focus_.wait(5s);
        }
    }

    // Starts the program with these settings and waits until its window
    // shows and the desktop lists the shortcut `expected` (if any) for it.
    void StartProgram(const std::map<int32_t, uint32_t>& hotkeys, int enabled, const std::string& expected)
    {
        WriteSettings(session_->dataFolder() / "jt6config.ini", hotkeys, enabled);
        program_ = session_->start(JT6_PROGRAM);
        // The board, and with it the hotkeys, is up once the window shows.
        ASSERT_NE(jt6test::WaitForShownWindow(program_.pid()), 0u);
        if (expected.empty())
            return;
        for (int i = 0; i < 200 && DesktopShortcuts().find(expected) == std::string::npos; ++i)
            std::this_thread::sleep_for(50ms); // kglobalaccel has no signal for a new component
        ASSERT_NE(DesktopShortcuts().find(expected), std::string::npos) << "the desktop never listed " << expected;
    }

    // Opens a native Wayland window, which takes the keyboard focus.
    void FocusAWaylandWindow()
    {
        const std::string log = (std::filesystem::path(std::getenv("HOME")) / "eventdemo.log").string();
        std::filesystem::remove(log);
        ASSERT_TRUE(focus_.start({"/usr/bin/stdbuf", "-oL", "/usr/bin/weston-eventdemo", "--log-focus"}, {}, log));
        auto focused = [&] {
            std::ifstream in(log);
            return std::string(std::istreambuf_iterator<char>(in), {}).find("focus") != std::string::npos;
        };
        for (int i = 0; i < 200 && !focused(); ++i)
            std::this_thread::sleep_for(50ms); // weston-eventdemo reports focus on its output only
        ASSERT_TRUE(focused()) << "the Wayland window never got the focus";
    }

    static void Press(std::initializer_list<const char*> combos)
    {
        std::vector<std::string> argv{JT6_WAYLAND_KEYS};
        argv.insert(argv.end(), combos.begin(), combos.end());
        int rc = -1;
        runCommand(argv, &rc);
        ASSERT_EQ(rc, 0) << "the key injector failed";
    }

    // The hotkey label of `id` as the running program lists it.
    std::string ListedLabel(int id)
    {
        std::vector<std::string> argv = session_->env();
        argv.insert(argv.begin(), "env");
        argv.insert(argv.end(), {JT6_PROGRAM, "--list"});
        const std::string listed = runCommand(argv);
        const std::string start = std::to_string(id) + "\t";
        for (std::size_t at = 0; at < listed.size();) {
            const std::size_t end = std::min(listed.find('\n', at), listed.size());
            const std::string line = listed.substr(at, end - at);
            if (line.starts_with(start))
                return line.substr(line.rfind('\t') + 1);
            at = end + 1;
        }
        ADD_FAILURE() << "the program did not list " << id << ":\n" << listed;
        return {};
    }

    // The label of `id` once it reads `expected`, or after ten seconds: a
    // listing can come while the program still waits for the desktop.
    std::string WaitForListedLabel(int id, const std::string& expected)
    {
        std::string label = ListedLabel(id);
        for (int i = 0; i < 100 && label != expected; ++i) {
            std::this_thread::sleep_for(100ms); // the program has no signal for a finished registration
            label = ListedLabel(id);
        }
        return label;
    }

    // The program's visible tip windows.
    std::string Tips()
    {
        return runCommand(
            {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(program_.pid()), "--name", "^tip$"});
    }

    std::size_t Recorded() { return recorder_.recorded(); }
    std::vector<int16_t> RecordSound(std::size_t from, double seconds, std::chrono::milliseconds timeout = 15s)
    {
        return recorder_.recordSound(from, seconds, timeout);
    }
    void ExpectHeard(std::size_t from, const char* clip)
    {
        const jt6test::ClipMatch match =
            jt6test::MatchClip(RecordSound(from, 1.0), Clip(clip), jt6test::VolumeGain(kVolume), from, 24000);
        EXPECT_TRUE(match.found) << "nothing was heard";
        EXPECT_GT(match.correlation, 0.9) << "what was heard is not " << clip;
    }
    void ExpectSilence(std::size_t from)
    {
        // Two seconds: a hotkey plays within milliseconds.
        const std::vector<int16_t> rec = RecordSound(from, 0.1, 2s);
        ASSERT_GE(rec.size(), from);
        EXPECT_LT(jt6test::rms(rec, from, rec.size() - from), 0.001) << "something played";
    }

    jt6test::PrivateSink sink_;
    jt6test::SinkRecorder recorder_{sink_.name()};
    std::unique_ptr<jt6test::UserSession> session_;
    ChildProcess program_;
    ChildProcess focus_;
};

TEST_F(PortalHotkeysE2ETest, NumOnePlaysWhileAWaylandWindowHasTheFocus)
{
    StartProgram({{3600, kNum1}, {3605, kCtrlShiftF5}}, 1, "hotkey-3600-KP_1");
    FocusAWaylandWindow();
    Press({kNumLock});
    const std::size_t from = Recorded();
    Press({kKeypad1});
    ExpectHeard(from, "ZCR_CCYX");
}

TEST_F(PortalHotkeysE2ETest, ACombinationWithModifiersPlaysWhileAWaylandWindowHasTheFocus)
{
    StartProgram({{3600, kNum1}, {3605, kCtrlShiftF5}}, 1, "hotkey-3605-CTRL+SHIFT+F5");
    FocusAWaylandWindow();
    const std::size_t from = Recorded();
    Press({kCtrlShiftF5Keys});
    ExpectHeard(from, "ZCR_MMD");
}

TEST_F(PortalHotkeysE2ETest, WithTheSwitchOffHotkeysDoNotPlay)
{
    StartProgram({{3600, kNum1}}, 0, "");
    FocusAWaylandWindow();
    Press({kNumLock});
    const std::size_t from = Recorded();
    Press({kKeypad1});
    ExpectSilence(from);
}

// The user gives a sound another key in the desktop's settings (as System
// Settings does, through KDE's shortcut daemon): the program shows the tip,
// lists the new key as the sound's hotkey and plays the sound on it, also
// after a new start. A sound of its own, as the desktop keeps the move.
TEST_F(PortalHotkeysE2ETest, AShortcutMovedInTheDesktopsSettingsPlaysOnItsNewKey)
{
    const std::map<int32_t, uint32_t> hotkeys{{3602, kNum3}};
    StartProgram(hotkeys, 1, "hotkey-3602-KP_3");
    EXPECT_EQ(WaitForListedLabel(3602, "Num 3"), "Num 3");
    const std::string tipsBefore = Tips();
    int rc = -1;
    runCommand({"/usr/bin/dbus-send", "--session", "--print-reply", "--dest=org.kde.kglobalaccel", "/kglobalaccel",
                "org.kde.KGlobalAccel.setForeignShortcut",
                "array:string:velkor_jt6,hotkey-3602-KP_3,velkor_jt6,Embarrass2",
                std::string("array:int32:") + kQtCtrlShiftF8},
               &rc);
    ASSERT_EQ(rc, 0) << "the shortcut daemon did not take the new key";
    for (int i = 0; i < 200 && Tips() == tipsBefore; ++i)
        std::this_thread::sleep_for(50ms); // the tip is a window of another process
    EXPECT_NE(Tips(), tipsBefore) << "no tip showed";
    EXPECT_EQ(WaitForListedLabel(3602, "Ctrl+Shift+F8"), "Ctrl+Shift+F8");

    FocusAWaylandWindow();
    std::size_t from = Recorded();
    Press({kCtrlShiftF8Keys});
    ExpectHeard(from, "ZCR_GG2");

    program_.signal(SIGTERM);
    ASSERT_EQ(program_.wait(10s), 0);
    StartProgram(hotkeys, 1, "hotkey-3602-KP_3");
    EXPECT_EQ(WaitForListedLabel(3602, "Ctrl+Shift+F8"), "Ctrl+Shift+F8");
    from = Recorded();
    Press({kCtrlShiftF8Keys});
    ExpectHeard(from, "ZCR_GG2");
}

TEST_F(PortalHotkeysE2ETest, ACombinationTheDesktopHoldsShowsNoKeyAndDoesNotPlay)
{
    StartProgram({{3600, kNum1}, {3601, kCtrlF1}}, 1, "hotkey-3600-KP_1");
    EXPECT_EQ(WaitForListedLabel(3601, ""), "") << "the desktop gives the sound no key";
    FocusAWaylandWindow();
    const std::size_t from = Recorded();
    Press({kCtrlF1Keys});
    ExpectSilence(from);
}

} // namespace
