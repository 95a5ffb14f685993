// The real program in the desktops a user meets: openbox alone (no
// compositor), openbox with xcompmgr, and a Wayland session (weston with
// Xwayland, QT_QPA_PLATFORM=wayland). Each test starts the environment of
// its own from scripts/stack, so it can end the session under the program.
#include "tests/e2e/shell/SniWatcher.h"
#include "tests/e2e/support/UserSession.h"
#include "tests/support/x11/XConnection.h"
#include "tests/support/x11/XProbe.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace std::chrono_literals;
using jt6test::ChildProcess;
using jt6test::runCommand;
using jt6test::UserSession;
using jt6test::WaitForShownWindow;
using jt6test::XProbe;
namespace fs = std::filesystem;

namespace {

constexpr auto kStartTimeout = 20s;
constexpr int kWidth = 357, kHeight = 500;
const char* const kLockName = "{264F6D43-436A-43F4-BB0E-E0B1FD683E75}.lock";

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One environment of scripts/stack, started for one test and stopped after it.
class DesktopStack {
public:
    explicit DesktopStack(std::string name) : name_(std::move(name))
    {
        std::string pattern = (fs::temp_directory_path() / "jt6-desktop.XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        int code = -1;
        runCommand({Script(), "start", dir_.string()}, &code);
        started_ = code == 0;
        std::ifstream env(dir_ / "env");
        for (std::string line; std::getline(env, line);)
            if (const std::size_t eq = line.find('='); eq != std::string::npos)
                vars_[line.substr(0, eq)] = line.substr(eq + 1);
    }
    ~DesktopStack()
    {
        runCommand({Script(), "stop", dir_.string()});
        fs::remove_all(dir_);
    }
    bool started() const { return started_ && !Var("DISPLAY").empty(); }
    std::string Var(const std::string& name) const
    {
        auto it = vars_.find(name);
        return it == vars_.end() ? std::string() : it->second;
    }
    // The variables the program is started with ("NAME=value").
    std::vector<std::string> Env() const
    {
        std::vector<std::string> env;
        for (const auto& [name, value] : vars_)
            if (name.rfind("JT6_STACK_", 0) != 0)
                env.push_back(name + "=" + value);
        return env;
    }
    bool compositing() const { return Var("JT6_STACK_COMPOSITOR") == "1"; }
    // Whether the screen's pixels can be read back through X.
    bool screen() const { return Var("JT6_STACK_SCREEN") != "0"; }
    // Whether synthetic pointer input works (Xwayland on a compositor without
    // a pointer device crashes on it).
    bool pointer() const { return Var("JT6_STACK_POINTER") != "0"; }
    void EndSession() const { kill(std::stoi(Var("JT6_STACK_SERVER_PID")), SIGTERM); }

private:
    std::string Script() const { return std::string(JT6_STACK_SCRIPTS) + "/" + name_; }
    std::string name_;
    fs::path dir_;
    bool started_ = false;
    std::map<std::string, std::string> vars_;
};

class DesktopE2ETest : public testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "desktop_e2e_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }
    void SetUp() override
    {
        ASSERT_TRUE(watcher_.ok()) << "needs the test stack's session bus";
        stack_ = std::make_unique<DesktopStack>(GetParam());
        ASSERT_TRUE(stack_->started()) << "the environment " << GetParam() << " did not start";
        // xdotool, xprop and the probes of this test look at the environment's display.
        setenv("DISPLAY", stack_->Var("DISPLAY").c_str(), 1);
        x_ = std::make_unique<XProbe>();
        ASSERT_TRUE(x_->Connected());
        session_ = std::make_unique<UserSession>(stack_->Env());
    }
    void TearDown() override
    {
        if (program_.running()) {
            program_.signal(SIGTERM);
            EXPECT_EQ(program_.wait(10s), 0);
        }
        x_.reset();
        stack_.reset();
    }

    // Starts the program and waits until its window shows and its loop runs
    // (the tray item answered a call); returns the window.
    std::uint32_t StartShown()
    {
        program_ = session_->start(JT6_PROGRAM);
        item_ = watcher_.waitForItem(kStartTimeout);
        EXPECT_FALSE(item_.empty()) << "no tray item registered";
        if (!item_.empty()) {
            EXPECT_TRUE(SniWatcher::callItem(item_, "SecondaryActivate"));
        }
        const std::uint32_t window = WaitForShownWindow(program_.pid());
        // The start's half second above all others ends first.
        if (window) {
            EXPECT_TRUE(x_->WaitState(window, "_NET_WM_STATE_ABOVE", false, 5s));
        }
        return window;
    }

    fs::path SettingsPath() const { return session_->dataFolder() / "jt6config.ini"; }
    bool DumpWritten() const
    {
        for (const auto& e : fs::directory_iterator(session_->dataFolder()))
            if (e.path().extension() == ".dmp")
                return true;
        return false;
    }
    // Whether another process could take the instance lock now.
    bool LockFree() const
    {
        const std::string path = session_->env()[2].substr(std::string("XDG_RUNTIME_DIR=").size()) + "/" + kLockName;
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return true;
        const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
        close(fd);
        return free;
    }

    std::vector<std::uint32_t> VisibleWindows()
    {
        std::vector<std::uint32_t> ids;
        std::istringstream out(
            runCommand({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(program_.pid()), "--name", ""}));
        for (std::uint32_t id; out >> id;)
            ids.push_back(id);
        return ids;
    }
    // The window of the program that shows after `before`, or 0.
    std::uint32_t WaitForNewWindow(const std::vector<std::uint32_t>& before)
    {
        std::uint32_t shown = 0;
        EXPECT_TRUE(x_->WaitOnScreen(
            [&] {
                for (std::uint32_t id : VisibleWindows())
                    if (std::find(before.begin(), before.end(), id) == before.end())
                        shown = id;
                return shown != 0;
            },
            10s));
        return shown;
    }
    static void ClickAt(int x, int y, int button = 1)
    {
        runCommand(
            {"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
    }
    // Opens the hotkey dialog of the first sound (its menu's second item) and waits until it shows.
    void OpenHotkeyDialog(std::uint32_t window)
    {
        const XProbe::Rect area = x_->ScreenRect(window);
        std::vector<std::uint32_t> before = VisibleWindows();
        ClickAt(area.x + 101, area.y + 119, 3);
        const std::uint32_t menu = WaitForNewWindow(before);
        ASSERT_NE(menu, 0u) << "no context menu";
        const XProbe::Rect m = x_->ScreenRect(menu);
        before = VisibleWindows();
        ClickAt(m.x + 40, m.y + 5 + 13 + 26);
        ASSERT_NE(WaitForNewWindow(before), 0u) << "no hotkey dialog";
    }
    // Chooses "退出" from the tray menu.
    void ExitFromTray()
    {
        const std::vector<std::uint32_t> before = VisibleWindows();
        runCommand({"xdotool", "mousemove", "--sync", "200", "200"});
        ASSERT_TRUE(SniWatcher::callItem(item_, "ContextMenu", 200, 200));
        const std::uint32_t menu = WaitForNewWindow(before);
        ASSERT_NE(menu, 0u) << "no tray menu";
        const XProbe::Rect m = x_->ScreenRect(menu);
        ClickAt(m.x + 40, m.y + 5 + 26 + 13);
    }

    // Ends the program from the tray or by SIGTERM while a modal window is
    // open: it ends with 0, no dump and the settings file as `settings`.
    void ExpectExitWithModalOpen(bool fromTray, const std::string& settings)
    {
        if (fromTray)
            ExitFromTray();
        else
            program_.signal(SIGTERM);
        EXPECT_EQ(program_.wait(10s), 0);
        EXPECT_FALSE(DumpWritten());
        EXPECT_EQ(ReadBytes(SettingsPath()), settings);
        EXPECT_TRUE(watcher_.waitForItemGone(item_, 10s));
    }

    std::unique_ptr<DesktopStack> stack_;
    std::unique_ptr<XProbe> x_;
    SniWatcher watcher_;
    std::unique_ptr<UserSession> session_;
    ChildProcess program_;
    std::string item_;
};

TEST_P(DesktopE2ETest, ShowsAtItsSizeAndASecondStartShowsIt)
{
    program_ = session_->start(JT6_PROGRAM, {"-hide"});
    item_ = watcher_.waitForItem(kStartTimeout);
    ASSERT_FALSE(item_.empty());
    ChildProcess second = session_->start(JT6_PROGRAM);
    EXPECT_EQ(second.wait(10s), 0);
    const std::uint32_t window = WaitForShownWindow(program_.pid());
    ASSERT_NE(window, 0u) << "the second start did not show the window";
    const XProbe::Rect area = x_->ScreenRect(window);
    EXPECT_EQ(area.width, kWidth);
    EXPECT_EQ(area.height, kHeight);
    if (stack_->pointer())
        ExitFromTray();
    else
        program_.signal(SIGTERM);
    EXPECT_EQ(program_.wait(10s), 0);
}

TEST_P(DesktopE2ETest, TellsTheWindowManagerItsFixedSizeAndIcons)
{
    const std::uint32_t window = StartShown();
    ASSERT_NE(window, 0u);
    const std::string hints = runCommand({"xprop", "-id", std::to_string(window), "WM_NORMAL_HINTS"});
    EXPECT_NE(hints.find("minimum size: 357 by 500"), std::string::npos) << hints;
    EXPECT_NE(hints.find("maximum size: 357 by 500"), std::string::npos) << hints;
    // The icon in every size of the package (_NET_WM_ICON: width, height, pixels, ...).
    jt6test::XConnection c;
    ASSERT_TRUE(c.Connected());
    std::vector<std::uint32_t> icon;
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c.Get(), xcb_get_property(c.Get(), 0, window, c.Atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 0, 1u << 20),
            nullptr)) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        icon.assign(data, data + xcb_get_property_value_length(reply) / 4);
        std::free(reply);
    }
    std::vector<std::uint32_t> sizes;
    for (std::size_t at = 0; at + 2 <= icon.size(); at += 2 + std::size_t(icon[at]) * icon[at + 1]) {
        EXPECT_EQ(icon[at], icon[at + 1]);
        sizes.push_back(icon[at]);
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{16, 24, 32, 48, 64, 96, 128, 256}));

    // A maximise request. A window manager that honours the size hints
    // refuses it; one that takes it (weston) sets the state within the
    // wait, and the window then gives it up again.
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = c.Atom("_NET_WM_STATE");
    ev.data.data32[0] = 1; // add
    ev.data.data32[1] = c.Atom("_NET_WM_STATE_MAXIMIZED_VERT");
    ev.data.data32[2] = c.Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    ev.data.data32[3] = 1; // from an application
    xcb_send_event(c.Get(), 0, c.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c.Get());
    if (x_->WaitState(window, "_NET_WM_STATE_MAXIMIZED_VERT", true, 2s)) {
        EXPECT_TRUE(x_->WaitState(window, "_NET_WM_STATE_MAXIMIZED_VERT", false, 5s)) << "it stays maximised";
    }
    XProbe::Rect area;
    EXPECT_TRUE(x_->WaitOnScreen(
        [&] {
            area = x_->ScreenRect(window);
            return area.width == kWidth && area.height == kHeight;
        },
        5s))
        << area.width << " x " << area.height;
}

TEST_P(DesktopE2ETest, SessionEndClosesWithZeroAndNoDump)
{
    // SIGHUP and SIGTERM first, the display server going away last (it ends the environment).
    for (const int how : {SIGHUP, SIGTERM, 0}) {
        SCOPED_TRACE(how == 0 ? "display server killed" : strsignal(how));
        ASSERT_NE(StartShown(), 0u);
        const std::string settings = ReadBytes(SettingsPath());
        ASSERT_FALSE(settings.empty());
        if (how == 0)
            stack_->EndSession();
        else
            program_.signal(how);
        EXPECT_EQ(program_.wait(10s), 0);
        EXPECT_FALSE(DumpWritten());
        EXPECT_TRUE(LockFree());
        EXPECT_EQ(ReadBytes(SettingsPath()), settings);
        EXPECT_TRUE(watcher_.waitForItemGone(item_, 10s));
    }
}

TEST_P(DesktopE2ETest, ExitWithTheHotkeyDialogOpenEndsTheProgram)
{
    if (!stack_->pointer())
        GTEST_SKIP() << "the dialog opens from a click, and this environment has no pointer device";
    for (const bool fromTray : {false, true}) {
        SCOPED_TRACE(fromTray ? "tray exit" : "SIGTERM");
        const std::uint32_t window = StartShown();
        ASSERT_NE(window, 0u);
        const std::string settings = ReadBytes(SettingsPath());
        OpenHotkeyDialog(window);
        ExpectExitWithModalOpen(fromTray, settings);
    }
}

// The colour of the desktop behind the window.
constexpr std::uint32_t kDesktop = 0x3366AA;

bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

void PaintDesktop()
{
    jt6test::XConnection c;
    const std::uint32_t colour = kDesktop;
    xcb_change_window_attributes(c.Get(), c.Root(), XCB_CW_BACK_PIXEL, &colour);
    xcb_clear_area(c.Get(), 0, c.Root(), 0, 0, 0, 0);
    xcb_flush(c.Get());
}

TEST_P(DesktopE2ETest, CornersAndShadowAreTransparentOrAbsent)
{
    if (!stack_->screen())
        GTEST_SKIP() << "the screen of this environment cannot be read back through X";
    PaintDesktop();
    const std::uint32_t window = StartShown();
    ASSERT_NE(window, 0u);
    const XProbe::Rect r = x_->ScreenRect(window);
    // The corner pixel, a pixel of the bottom shadow margin and the panel's centre.
    auto pixel = [&](int x, int y) {
        const std::vector<std::uint32_t> p = x_->Grab({r.x + x, r.y + y, 1, 1});
        return p.empty() ? 0u : p[0];
    };
    // What is behind: the desktop left of the window (a compositor may draw its own).
    std::uint32_t desktop = 0, corner = 0, shadow = 0;
    EXPECT_TRUE(x_->WaitOnScreen(
        [&] {
            desktop = pixel(-3, r.height / 2);
            corner = pixel(0, 0);
            shadow = pixel(r.width / 2, r.height - 3);
            return Near(corner, desktop, 8) && (stack_->compositing() ? shadow != desktop : shadow == desktop);
        },
        10s))
        << std::hex << "desktop " << desktop << ", corner " << corner << ", shadow " << shadow;
    EXPECT_FALSE(Near(pixel(r.width / 2, r.height / 2), desktop, 8));
}

TEST_P(DesktopE2ETest, FollowsACompositorStartingAndStopping)
{
    if (stack_->compositing() || !stack_->screen())
        GTEST_SKIP() << "needs an X screen without a compositor";
    PaintDesktop();
    const std::uint32_t window = StartShown();
    ASSERT_NE(window, 0u);
    const XProbe::Rect r = x_->ScreenRect(window);
    // Whether the shadow margin differs from the desktop left of the window.
    std::uint32_t desktop = 0, shadow = 0;
    auto shadowShows = [&] {
        const std::vector<std::uint32_t> left = x_->Grab({r.x - 3, r.y + r.height / 2, 1, 1});
        const std::vector<std::uint32_t> margin = x_->Grab({r.x + r.width / 2, r.y + r.height - 3, 1, 1});
        desktop = left.empty() ? 0 : left[0];
        shadow = margin.empty() ? 0 : margin[0];
        return shadow != desktop;
    };
    ASSERT_TRUE(x_->WaitOnScreen([&] { return !shadowShows(); }, 10s));
    ChildProcess compositor;
    ASSERT_TRUE(compositor.start({"/usr/bin/xcompmgr"}));
    EXPECT_TRUE(x_->WaitOnScreen(shadowShows, 10s)) << "no shadow with the compositor";
    compositor.signal(SIGTERM);
    EXPECT_TRUE(compositor.wait(10s).has_value());
    EXPECT_TRUE(x_->WaitOnScreen([&] { return !shadowShows(); }, 10s))
        << std::hex << "a shadow without a compositor: " << shadow << " on " << desktop;
}

TEST_P(DesktopE2ETest, ExitWithTheMessageBoxOpenEndsTheProgram)
{
    if (!stack_->pointer())
        GTEST_SKIP() << "the message box opens from a click, and this environment has no pointer device";
    // No sound server: a click on a sound opens the message box about the playback device.
    session_ = std::make_unique<UserSession>([&] {
        std::vector<std::string> env = stack_->Env();
        env.push_back("SDL_AUDIODRIVER=pulseaudio");
        env.push_back("PULSE_SERVER=unix:/nonexistent/pulse");
        return env;
    }());
    for (const bool fromTray : {false, true}) {
        SCOPED_TRACE(fromTray ? "tray exit" : "SIGTERM");
        const std::uint32_t window = StartShown();
        ASSERT_NE(window, 0u);
        const std::string settings = ReadBytes(SettingsPath());
        const XProbe::Rect area = x_->ScreenRect(window);
        const std::vector<std::uint32_t> before = VisibleWindows();
        ClickAt(area.x + 101, area.y + 119);
        ASSERT_NE(WaitForNewWindow(before), 0u) << "no message box";
        ExpectExitWithModalOpen(fromTray, settings);
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, DesktopE2ETest,
                         testing::Values("openbox", "openbox-xcompmgr", "weston-xwayland"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
