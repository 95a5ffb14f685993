// The real program under the test stack: its window on the X server, its
// tray item on the session bus, one instance per user, and how it ends.
#include "tests/e2e/shell/SniWatcher.h"
#include "tests/e2e/support/UserSession.h"
#include "tests/support/x11/WindowWatch.h"
#include "tests/support/x11/XProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using jt6test::ChildProcess;
using jt6test::runCommand;
using jt6test::UserSession;
using jt6test::WaitForShownWindow;
using jt6test::WindowsOf;
using jt6test::XProbe;

namespace {

constexpr auto kStartTimeout = 20s;

// Programs started within one test share session_, which is what lets a second start meet the
// first instance. The fixture is built anew for each test, so nothing in these members carries
// over.
class ShellE2ETest : public testing::Test {
protected:
    // Runs once, before the first fixture is built, so the application exists by the time watcher_
    // is constructed.
    static void SetUpTestSuite() { SniWatcher::MakeApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(x_.Connected()) << "needs the test stack's X server";
        ASSERT_TRUE(watcher_.ok()) << "needs the test stack's session bus";
    }

    // Waits until a started program is running its loop: its tray item has
    // registered and has answered a call (which its UI thread handles).
    std::string WaitUntilRunning()
    {
        // Returns an empty string after a failed wait. It uses EXPECT because the ASSERT macros
        // need a function that returns void. SecondaryActivate has to leave the window alone: the
        // hidden-start tests expect no window after this call.
        const std::string item = watcher_.waitForItem(kStartTimeout);
        EXPECT_FALSE(item.empty()) << "no tray item registered";
        if (!item.empty()) {
            EXPECT_TRUE(SniWatcher::callItem(item, "SecondaryActivate"));
        }
        return item;
    }

    XProbe x_;
    SniWatcher watcher_;
    UserSession session_;
};

TEST_F(ShellE2ETest, NormalStartIsAboveOthersThenAnOrdinaryWindow)
{
    // Watched from before the start, the window is seen the moment it shows,
    // well within the half second it stays above the others.
    jt6test::WindowWatch watch;
    ASSERT_TRUE(watch.Connected());
    ChildProcess program = session_.start(JT6_PROGRAM);
    const std::uint32_t window =
        watch.WaitForShown(program.pid(), "VELKOR JT6", -1, std::chrono::steady_clock::now() + kStartTimeout);
    ASSERT_NE(window, 0u);

    // Above all others at first; the start-up timer then ends that.
    EXPECT_TRUE(x_.WaitState(window, "_NET_WM_STATE_ABOVE", true, 5s));
    // This one is an ASSERT, as the stacking check further down means nothing while the window is
    // still kept above the others.
    ASSERT_TRUE(x_.WaitState(window, "_NET_WM_STATE_ABOVE", false, 5s));

    const std::string geometry = runCommand({"xdotool", "getwindowgeometry", std::to_string(window)});
    EXPECT_NE(geometry.find("Geometry: 357x500"), std::string::npos) << geometry;
    EXPECT_NE(runCommand({"xprop", "-id", std::to_string(window), "WM_CLASS"}).find("\"velkor-jt6\", \"velkor-jt6\""),
              std::string::npos);

    const std::uint32_t other = x_.OpenWindow("another program");
    ASSERT_NE(other, 0u) << "the window manager did not map another program's window";
    // With --sync, xdotool returns once the other window is active, so the stacking order is read
    // after the change and not during it.
    runCommand({"xdotool", "windowactivate", "--sync", std::to_string(other)});
    const std::vector<std::uint32_t> order = x_.Stacking();
    const auto ours = std::find(order.begin(), order.end(), window);
    const auto theirs = std::find(order.begin(), order.end(), other);
    ASSERT_NE(ours, order.end());
    ASSERT_NE(theirs, order.end());
    // The list is taken to run from the bottom up: an earlier position means lower on the screen,
    // so our window must come before the one just activated.
    EXPECT_LT(ours, theirs) << "the other window went above the main window";

    // SIGTERM leaves through the close path.
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait(10s), 0);
}

TEST_F(ShellE2ETest, HideOptionIsACaseSensitiveSubstring)
{
    struct Case {
        const char* argument;
        bool hidden;
    };
    // "x-hidey" hides because it contains "-hide", while "-Hide" differs in case and "-onlydrv"
    // does not contain it at all. The last two therefore start with a window.
    for (const Case& c : {Case{"-hide", true}, Case{"-Hide", false}, Case{"x-hidey", true}, Case{"-onlydrv", false}}) {
        SCOPED_TRACE(c.argument);
        ChildProcess program = session_.start(JT6_PROGRAM, {c.argument});
        // Finding no window proves something only once the program is in its loop; checked
        // earlier, a slow normal start would look hidden too.
        const std::string item = WaitUntilRunning();
        if (c.hidden)
            EXPECT_TRUE(WindowsOf(program.pid()).empty()) << "a hidden start shows no window";
        else
            EXPECT_NE(WaitForShownWindow(program.pid()), 0u);
        program.signal(SIGTERM);
        EXPECT_EQ(program.wait(10s), 0);
        // The item must be gone before the next round starts, so that round does not begin with
        // the tray item of this program still registered.
        EXPECT_TRUE(watcher_.waitForItemGone(item, 10s));
    }
}

TEST_F(ShellE2ETest, SecondStartShowsTheHiddenFirstInstanceAndExits)
{
    ChildProcess first = session_.start(JT6_PROGRAM, {"-hide"});
    // The first instance has to be up before the second starts; otherwise the two would race,
    // which is the subject of the next test.
    WaitUntilRunning();
    ASSERT_TRUE(WindowsOf(first.pid()).empty());

    ChildProcess second = session_.start(JT6_PROGRAM);
    EXPECT_EQ(second.wait(10s), 0);

    // The window is looked up by the pid of the first program, which shows that the second start
    // brought up the existing instance and not a window of its own.
    const std::uint32_t window = WaitForShownWindow(first.pid());
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(x_.WaitActive(window, 5s)) << "the shown window is in the foreground";
    EXPECT_TRUE(first.running());
    first.signal(SIGTERM);
    EXPECT_EQ(first.wait(10s), 0);
}

TEST_F(ShellE2ETest, TwentyStartsAtOnceLeaveOneInstance)
{
    std::vector<ChildProcess> programs;
    for (int i = 0; i < 20; ++i)
        programs.push_back(session_.start(JT6_PROGRAM));

    // The one that runs shows its window; every other one exits with 0.
    int code = 0;
    // The search with --sync waits until a window matches, so timeout(1) puts an end to it after
    // 20 seconds, with a code other than 0. On success the output is the pid of the window's
    // owner.
    const std::string out = runCommand(
        {"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^VELKOR JT6$", "getwindowpid"},
        &code);
    ASSERT_EQ(code, 0);
    const int owner = std::stoi(out);
    int running = 0;
    // The owner is left out of the wait because it is meant to keep running. If the pid belonged
    // to none of the twenty, `running` would stay 0 and the assertion after the loop would report
    // it.
    for (ChildProcess& p : programs) {
        if (p.pid() == owner) {
            ++running;
            continue;
        }
        EXPECT_EQ(p.wait(20s), 0) << "pid " << p.pid();
    }
    ASSERT_EQ(running, 1) << "the window belongs to one of the twenty";
    for (ChildProcess& p : programs)
        if (p.pid() == owner) {
            EXPECT_TRUE(p.running());
            EXPECT_EQ(WindowsOf(owner).size(), 1u);
            p.signal(SIGTERM);
            EXPECT_EQ(p.wait(10s), 0);
        }
}

TEST_F(ShellE2ETest, TrayActivationTogglesTheWindow)
{
    ChildProcess program = session_.start(JT6_PROGRAM);
    const std::string item = WaitUntilRunning();
    const std::uint32_t window = WaitForShownWindow(program.pid());
    ASSERT_NE(window, 0u);

    ASSERT_TRUE(SniWatcher::callItem(item, "Activate"));
    EXPECT_TRUE(x_.WaitMapped(window, false, 10s)) << "a click hides the shown window";
    ASSERT_TRUE(SniWatcher::callItem(item, "Activate"));
    // The toolkit may give the window a new native window when it shows again.
    const std::uint32_t shown = WaitForShownWindow(program.pid());
    EXPECT_NE(shown, 0u) << "the next click shows it again";
    // Goes by the id found after the second click, since the one in `window` may no longer exist.
    EXPECT_TRUE(x_.WaitActive(shown, 5s));

    program.signal(SIGTERM);
    EXPECT_EQ(program.wait(10s), 0);
    EXPECT_TRUE(watcher_.waitForItemGone(item, 10s));
}

TEST_F(ShellE2ETest, CloseButtonEndsTheProcessAndRemovesTheTrayItem)
{
    ChildProcess program = session_.start(JT6_PROGRAM);
    const std::string item = WaitUntilRunning();
    const std::uint32_t window = WaitForShownWindow(program.pid());
    ASSERT_NE(window, 0u);

    // The close button sits at the right end of the caption bar.
    runCommand({"xdotool", "mousemove", "--sync", "--window", std::to_string(window), "332", "30", "click", "1"});
    // No signal is sent in this test, so an exit within 10 seconds comes from the click. It landed
    // 25 px from the right edge, at 332 of a width of 357.
    EXPECT_EQ(program.wait(10s), 0);
    EXPECT_TRUE(watcher_.waitForItemGone(item, 10s));
}

TEST_F(ShellE2ETest, TrayMenuExitEndsTheProcessAndRemovesTheTrayItem)
{
    ChildProcess program = session_.start(JT6_PROGRAM);
    const std::string item = WaitUntilRunning();
    ASSERT_NE(WaitForShownWindow(program.pid()), 0u);

    // The tray menu opens at the pointer: "显示窗口" first, then "退出".
    const int menuX = 200, menuY = 200;
    // The pointer goes to the same point that is passed to ContextMenu, so the menu is looked for
    // at one place whichever of the two it opens by.
    runCommand({"xdotool", "mousemove", "--sync", std::to_string(menuX), std::to_string(menuY)});
    ASSERT_TRUE(SniWatcher::callItem(item, "ContextMenu", menuX, menuY));
    const std::uint32_t menu = jt6test::WaitForWindowAt(program.pid(), menuX, menuY);
    ASSERT_NE(menu, 0u) << "no tray menu";
    // Items are 26 px high below a 5 px margin.
    const int exitItemY = 5 + 26 + 13;
    // 5 + 26 + 13 = 44: the margin, the whole first item and half of the second, which spans 31 to
    // 57. The click so lands in the middle of the exit item.
    runCommand({"xdotool", "mousemove", "--sync", "--window", std::to_string(menu), "40", std::to_string(exitItemY),
                "click", "1"});
    EXPECT_EQ(program.wait(10s), 0);
    EXPECT_TRUE(watcher_.waitForItemGone(item, 10s));
}

TEST_F(ShellE2ETest, WithoutADisplayTheStartFailsWithMinusOneAndOneLine)
{
    // Whatever the session asks Qt for, the program needs an X display.
    const std::vector<std::vector<std::string>> cases = {
        {"DISPLAY="},
        {"DISPLAY=", "QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland"},
        {"DISPLAY=:99999", "QT_QPA_PLATFORM=xcb"},
    };
    for (const std::vector<std::string>& vars : cases) {
        // The second variable, where there is one, tells the cases apart better than DISPLAY does.
        SCOPED_TRACE(vars.size() > 1 ? vars[1] : vars[0]);
        std::vector<std::string> env = session_.env();
        env.insert(env.end(), vars.begin(), vars.end());
        const std::string log = testing::TempDir() + "/no-display.log";
        // The cases share one log path, so the file is removed first to keep the lines of an
        // earlier case out of the count.
        std::remove(log.c_str());
        ChildProcess program;
        ASSERT_TRUE(program.start({JT6_PROGRAM}, env, log));
        // An exit status keeps the low eight bits, so -1 arrives as 255.
        EXPECT_EQ(program.wait(10s), 255);
        std::ifstream in(log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // Exactly one line is allowed, so additional messages from Qt would fail the test too. The
        // ASSERT also guards the access to lines[0] below.
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines.back());
        EXPECT_NE(lines[0].find("X display"), std::string::npos) << lines[0];
    }
}

} // namespace
