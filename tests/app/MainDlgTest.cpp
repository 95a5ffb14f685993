// The main window's frame offscreen: initialisation, the close path and its
// order, command, timer and tray routing, with a recording board.
#include "app/MainDlg.h"
#include "app/SInputHotKeyDlg.h"
#include "app/TipWnd.h"
#include "tests/app/ShellTestApp.h"

#include "board/IUserSounds.h"

#include "platform/core/WindowRegistry.h"
#include "platform/os/SingleInstance.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SDroppedFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace SOUI;
namespace fs = std::filesystem;

namespace {

// What the window and the shell looked like at one step of the close path.
struct Snapshot {
    bool windowAlive;
    bool visible;
    bool tipShown;
    // Also false when the shell has no instance object at all.
    bool lockHeld;
    // Live windows owned by the main window.
    int ownedWindows;
};

// Counts direct ownership only: a window owned by another owned window is not included. Handles
// without a host are skipped, and a null owner gives 0.
int OwnedWindows(const SHostWnd* owner)
{
    int count = 0;
    SApplication* app = SApplication::Instance();
    for (HWND h : WindowRegistry::Installed()->Handles())
        if (SHostWnd* host = app->HostFromHandle(h); host && owner && host->GetOwnerHwnd() == owner->GetHwnd())
            ++count;
    return count;
}

// Kept in the fixture and not in the board, because the tests read it after the window has been
// closed.
struct BoardLog {
    std::vector<std::string> calls;
    std::vector<std::pair<unsigned, unsigned>> commands;
    std::vector<UINT_PTR> timers;
    std::vector<std::string> events;
    Snapshot atTearDown{};
    SHostWnd* startedIn = nullptr;
    // One inner list for each AddFiles call, so the tests can tell one call with two files from
    // two calls with one.
    std::vector<std::vector<std::string>> added;
};

class RecordingBoard final : public IMainBoard, private IUserSounds {
public:
    // The window is passed as a reference to a pointer because the board is built first. The
    // fixture fills the pointer in afterwards, and it must be set before TearDown, which uses it
    // unchecked.
    RecordingBoard(BoardLog& log, ShellState& shell, SHostWnd*& window) : log_(log), shell_(shell), window_(window) {}
    void Start(SHostWnd& host) override
    {
        log_.calls.push_back("start");
        log_.startedIn = &host;
    }
    void TearDown() override
    {
        log_.calls.push_back("teardown");
        // The values follow the field order of Snapshot and are taken during the call, since the
        // tip, the lock and the window change right after it.
        log_.atTearDown = {window_->IsWindow(), window_->IsWindowVisible(), CurrentTip(shell_) != nullptr,
                           shell_.instance && shell_.instance->Held(), OwnedWindows(window_)};
    }
    bool OnBoardEvent(EventArgs& evt) override
    {
        // An event is noted as "id:name", the form the close button test searches for. Returning
        // false reports it as not handled.
        log_.events.push_back(std::to_string(evt.GetID()) + ":" + evt.NameFrom());
        return false;
    }
    void OnCommand(unsigned id, unsigned code) override { log_.commands.emplace_back(id, code); }
    bool OnTimer(UINT_PTR id) override
    {
        log_.timers.push_back(id);
        return true;
    }
    IUserSounds* UserSounds() override { return this; }

private:
    void AddFiles(std::vector<std::string> paths, std::function<void(std::vector<UserSoundAdded>)> done) override
    {
        log_.added.push_back(paths);
        // Completes at once with an empty result, so nothing is left pending when the test ends.
        done({});
    }

    BoardLog& log_;
    ShellState& shell_;
    SHostWnd*& window_;
};

// The main window, noting what is left when its native window goes.
class ObservedMainDlg final : public CMainDlg {
public:
    ObservedMainDlg(ShellState& shell, std::unique_ptr<IMainBoard> board)
        : CMainDlg(shell, std::move(board)), shell_(shell)
    {}
    Snapshot atDestroy{};
    bool destroyed = false;

protected:
    void OnDestroyWindow() override
    {
        // The state is noted before the base class runs, so its own clean-up cannot change what is
        // recorded. The first value is simply true, as the native window still exists during this
        // call.
        destroyed = true;
        atDestroy = {true, IsWindowVisible(), CurrentTip(shell_) != nullptr, shell_.instance && shell_.instance->Held(),
                     OwnedWindows(this)};
        CMainDlg::OnDestroyWindow();
    }

private:
    ShellState& shell_;
};

class MainDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Shell().app);
        // mkdtemp writes the generated name over the X characters, so it needs a modifiable
        // string. A folder of its own keeps the lock apart from a running program and from other
        // tests.
        std::string pattern = (fs::temp_directory_path() / "jt6-maindlg.XXXXXX").string();
        runtime_ = mkdtemp(pattern.data());
        Shell().instance = std::make_unique<jt6os::SingleInstance>("maindlg-test", runtime_.string());
        // The lock must really be held here, or the close path test could not tell that closing
        // releases it.
        ASSERT_EQ(Shell().instance->Acquire(), jt6os::SingleInstance::Status::Acquired);

        // windowPtr_ is still null at this point. The board keeps a reference to it and sees the
        // value assigned just below.
        window_ =
            std::make_unique<ObservedMainDlg>(Shell(), std::make_unique<RecordingBoard>(log_, Shell(), windowPtr_));
        windowPtr_ = window_.get();
        ASSERT_NE(window_->Create(), 0u);
        // Sent by hand once the native window exists; this is what makes the window start its
        // board.
        window_->SendMessage(WM_INITDIALOG);
    }
    void TearDown() override
    {
        // The window goes first, as its board still refers to the log and the shell. The lock is
        // released before the folder it was created in is removed.
        window_.reset();
        DestroyTip(Shell());
        Shell().instance.reset();
        fs::remove_all(runtime_);
    }
    static ShellState& Shell() { return TestShell(); }

    fs::path runtime_;
    BoardLog log_;
    SHostWnd* windowPtr_ = nullptr;
    // Declared after the log and the pointer its board refers to, so it would also be destroyed
    // before them.
    std::unique_ptr<ObservedMainDlg> window_;
};

TEST_F(MainDlgTest, InitialisationRegistersTheWindowAndStartsTheBoardInIt)
{
    EXPECT_EQ(Shell().mainWindow, window_.get());
    // Comparing the whole list also shows that the board was started just once.
    EXPECT_EQ(log_.calls, std::vector<std::string>{"start"});
    EXPECT_EQ(log_.startedIn, window_.get());
    EXPECT_EQ(window_->GetTitle(), "VELKOR JT6");
    EXPECT_EQ(window_->GetClientRect().Width(), 357);
    EXPECT_EQ(window_->GetClientRect().Height(), 500);
}

TEST_F(MainDlgTest, IconsComeInEverySizeOfThePackageAndTheLargeOneIs32)
{
    const SResProvider& res = Shell().app->Resources();
    // The number after the colon picks one size out of the icon.
    const SImagePtr small = res.LoadIcon("ICON_LOGO:16");
    const SImagePtr big = res.LoadIcon("ICON_LOGO:32");
    ASSERT_TRUE(small && big);
    EXPECT_EQ(small->Width(), 16);
    EXPECT_EQ(big->Width(), 32);
    std::vector<int> sizes;
    for (const SImagePtr& img : res.LoadIconSizes(*window_->GetHostAttribute("bigIcon")))
        sizes.push_back(img->Width());
    // The list is compared as a whole, so a missing, additional or reordered size fails.
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 96, 128, 256}));
}

TEST_F(MainDlgTest, ClosePathRunsBoardTipLockHideDestroyInThatOrder)
{
    // Window and tip have to be showing first; otherwise the later checks for hidden and gone
    // would pass without the close path doing anything.
    window_->ShowAtStart();
    ShowTip(Shell(), 100, 100, "tip", 3000);
    window_->PostMessage(WM_CLOSE);
    Shell().app->ProcessPendingEvents();

    // Exactly one teardown: destroying the window must not tear the board down a second time.
    ASSERT_EQ(log_.calls, (std::vector<std::string>{"start", "teardown"}));
    // The board went first, while everything else was still in place.
    EXPECT_TRUE(log_.atTearDown.windowAlive);
    EXPECT_TRUE(log_.atTearDown.visible);
    EXPECT_TRUE(log_.atTearDown.tipShown);
    EXPECT_TRUE(log_.atTearDown.lockHeld);
    // By the time the window is destroyed the tip is gone, the lock is free
    // and the window is hidden.
    ASSERT_TRUE(window_->destroyed);
    EXPECT_FALSE(window_->atDestroy.tipShown);
    EXPECT_FALSE(window_->atDestroy.lockHeld);
    EXPECT_FALSE(window_->atDestroy.visible);
    // Only the native window is gone. The object lives on until TearDown, which is why its
    // snapshot can still be read.
    EXPECT_FALSE(window_->IsWindow());
    EXPECT_FALSE(window_->HasTrayIcon());

    // A new instance can take the lock now.
    jt6os::SingleInstance next("maindlg-test", runtime_.string());
    EXPECT_EQ(next.Acquire(), jt6os::SingleInstance::Status::Acquired);
}

TEST_F(MainDlgTest, CloseWhileADialogRunsEndsItUnchosenBeforeTheBoardGoes)
{
    window_->ShowAtStart();
    // The close arrives while the hotkey dialog runs (the tray's exit, SIGTERM).
    SInputHotKeyDlg dialog(0x00020041);
    // Posted before DoModal, the message waits in the queue and is handled by the dialog's own
    // loop, just as a close arriving while the dialog is open.
    window_->PostMessage(WM_CLOSE);
    EXPECT_EQ(dialog.DoModal(window_->GetHwnd()), IDCANCEL);
    EXPECT_EQ(Shell().app->ModalDepth(), 0);

    ASSERT_EQ(log_.calls, (std::vector<std::string>{"start", "teardown"}));
    // The dialog is owned by the main window, so a count of 0 shows it had gone before the board's
    // teardown began.
    EXPECT_EQ(log_.atTearDown.ownedWindows, 0) << "the dialog was still there when the board went";
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_FALSE(window_->IsWindow());
}

TEST_F(MainDlgTest, CloseButtonCommandClosesWithoutReachingTheBoard)
{
    window_->ShowWindow(SW_SHOWNORMAL);
    // The button's rectangle is needed for the click point, so the layout is brought up to date
    // first.
    window_->UpdateLayout();
    SWindow* close = window_->FindChildByName("btn_close");
    ASSERT_NE(close, nullptr);
    window_->InjectClick(close->GetWindowRect().CenterPoint());

    // No events are processed in between: the button closes the window within the click, unlike
    // the exit command, which posts WM_CLOSE.
    EXPECT_FALSE(window_->IsWindow());
    EXPECT_EQ(log_.calls.back(), "teardown");
    // Its hover and press events reach the board; its command does not.
    for (const std::string& event : log_.events)
        EXPECT_NE(event, std::to_string(EventCmd::EventID) + ":btn_close");
}

TEST_F(MainDlgTest, CommandsActOnlyWithNotificationCodeZeroAndAllReachTheBoard)
{
    // Hidden first, so that the show command has a visible effect.
    window_->ShowWindow(SW_HIDE);
    // The low word carries the id and the high word the notification code, here 1, so the window
    // must not act on it.
    window_->SendMessage(WM_COMMAND, MAKEWPARAM(CMainDlg::kCmdShowWindow, 1));
    EXPECT_FALSE(window_->IsWindowVisible());
    window_->SendMessage(WM_COMMAND, MAKEWPARAM(CMainDlg::kCmdShowWindow, 0));
    EXPECT_TRUE(window_->IsWindowVisible());

    window_->SendMessage(WM_COMMAND, MAKEWPARAM(CMainDlg::kCmdExit, 1));
    // Pending events are run so that a WM_CLOSE posted by mistake would take effect before the
    // check.
    Shell().app->ProcessPendingEvents();
    EXPECT_TRUE(window_->IsWindow());

    // Only the low word is the id: high bits above the code change nothing.
    window_->SendMessage(WM_COMMAND, MAKEWPARAM(101, 0) | (WPARAM(1) << 40));
    window_->SendMessage(WM_COMMAND, MAKEWPARAM(CMainDlg::kCmdExit, 0));
    EXPECT_TRUE(window_->IsWindow()) << "exit posts WM_CLOSE";
    Shell().app->ProcessPendingEvents();
    EXPECT_FALSE(window_->IsWindow());

    // 7 is the show command and 10 the exit. The ones the window ignored and the ones it carried
    // out are both passed on. Bit 40 lies above the code in bits 16 to 31, so that command arrives
    // as plain {101, 0}.
    const std::vector<std::pair<unsigned, unsigned>> expected{{7, 1}, {7, 0}, {10, 1}, {101, 0}, {10, 0}};
    EXPECT_EQ(log_.commands, expected);
}

TEST_F(MainDlgTest, TopmostTimerEndsAlwaysOnTopAndOtherTimersGoToTheBoard)
{
    window_->ShowAtStart();
    EXPECT_TRUE(window_->IsWindowVisible());
    EXPECT_TRUE(window_->IsTopmost());
    // The timer message is sent directly, so the test need not wait for the real timer.
    window_->SendMessage(WM_TIMER, CMainDlg::kTopmostTimer);
    EXPECT_FALSE(window_->IsTopmost());
    EXPECT_TRUE(window_->IsWindowVisible());
    // The window keeps its own timer to itself; only the other id below is passed on.
    EXPECT_TRUE(log_.timers.empty());

    window_->SendMessage(WM_TIMER, 1004);
    EXPECT_EQ(log_.timers, std::vector<UINT_PTR>{1004});
}

TEST_F(MainDlgTest, TrayLeftClickTogglesAndRestoresAMinimisedWindow)
{
    // The mouse message travels in the last parameter of the tray callback.
    auto tray = [this](LPARAM mouse) { window_->SendMessage(WM_TRAY_CALLBACK, 100, mouse); };
    window_->ShowWindow(SW_SHOWNORMAL);
    tray(WM_LBUTTONDOWN);
    EXPECT_FALSE(window_->IsWindowVisible());
    tray(WM_LBUTTONDOWN);
    EXPECT_TRUE(window_->IsWindowVisible());

    // A minimised window is the special case: a plain toggle would hide it, but the click has to
    // bring it back.
    window_->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(window_->IsIconic());
    tray(WM_LBUTTONDOWN);
    EXPECT_FALSE(window_->IsIconic());
    EXPECT_TRUE(window_->IsWindowVisible());

    // Other mouse messages leave the window as it is.
    tray(WM_MOUSEMOVE);
    // The toggle hangs on the button going down. If the release counted too, one click would hide
    // the window and show it again.
    tray(WM_LBUTTONUP);
    EXPECT_TRUE(window_->IsWindowVisible());
}

} // namespace

TEST_F(MainDlgTest, DroppedFilesGoToTheBoardsOwnSoundsInTheirOrder)
{
    // The names are deliberately not in alphabetical order, so sorting them on the way would show.
    const SDroppedFiles dropped{{"/home/u/b.flac", "/home/u/a.wav"}};
    // The message carries only a pointer to this local object. That works because SendMessage
    // returns after the message has been handled.
    window_->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&dropped));
    // A single inner list: both files arrive in one call.
    EXPECT_EQ(log_.added, (std::vector<std::vector<std::string>>{{"/home/u/b.flac", "/home/u/a.wav"}}));
}
