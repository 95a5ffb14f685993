#include "app/Startup.h"

#include "ClipsPack.h"
#include "ProgramInfo.h"
#include "app/CommandLine.h"
#include "app/DeviceKey.h"
#include "app/MainDlg.h"
#include "app/RemoteCommand.h"
#include "app/ShellState.h"
#include "app/TipWnd.h"
#include "app/ToolkitSetup.h"
#include "app/boardservices/RemoteBoard.h"
#include "app/boardservices/ShellBoard.h"
#include "board/BoardSettings.h"
#include "board/SoundBoardState.h"
#include "platform/core/WindowHandles.h"
#include "platform/os/CrashDump.h"
#include "platform/os/Folders.h"
#include "platform/os/RuntimeFolder.h"
#include "platform/os/TerminationSignals.h"

#include <span>

using namespace SOUI;

namespace {

constexpr int kStartFailed = -1;
constexpr int kActionFailed = 1;

bool BuildDeviceStack(ShellState& shell)
{
    // A backend given beforehand (a simulated device) is used as it is.
    if (!shell.hidBackend)
        shell.hidBackend = jt6os::CreateLinuxHidBackend();
    if (!shell.hidBackend)
        return false;
    shell.device = ConnectDeviceStack(*shell.hidBackend, shell.parameterController,
                                      static_cast<std::uint16_t>(shell.vendorId & 0xFFFFu),
                                      static_cast<std::uint16_t>(shell.productId & 0xFFFFu));
    return shell.device.builder != nullptr;
}

// Creates, shows and runs the main window; returns its exit code once it is
// destroyed: kStartFailed when the window cannot be created, kActionFailed
// when `playAtStart` cannot be played. The files of `addAtStart` are added
// once the board is up.
int RunMainWindowCycle(ShellState& shell, bool hidden, jt6os::TerminationSignals& signals, std::string_view playAtStart,
                       std::span<const std::string> addAtStart)
{
    auto board = std::make_unique<CShellBoard>(shell, TheSoundBoardState());
    CUIEventHandler& controller = board->Controller();
    COutputControl& output = board->Output();
    CMainDlg window(shell, std::move(board));
    if (!window.Create())
        return kStartFailed;
    window.SendMessage(WM_INITDIALOG);
    window.CenterWindow();
    if (hidden)
        window.ShowWindow(SW_HIDE);
    else
        window.ShowAtStart();
    SApplication& app = *shell.app;
    // Without the registration (logged) a device is still found at start-up.
    (void)RegisterHidNotification(shell.hidNotification, app, window.GetHwnd());
    // A device the link finds gone gets a removal notice of its own.
    if (shell.hidNotification && shell.device.builder)
        shell.device.builder->SetLostNotice(
            [notices = shell.hidNotification->GetRemovalNotices()](const std::string& path) { notices->Post(path); });

    int instanceWatch = 0;
    if (shell.instance && shell.instance->ListenFd() >= 0) {
        shell.instance->SetShowRequestHandler([&window] { window.ShowOnRequest(); });
        instanceWatch = app.WatchFd(shell.instance->ListenFd(), [&shell] { shell.instance->OnReadable(); });
    }
    int signalWatch = 0;
    if (signals.Fd() >= 0) {
        const HWND hwnd = window.GetHwnd();
        // Once the window is gone the loop ends anyway.
        signals.SetHandler([hwnd](int) { static_cast<void>(SOUI::PostMessage(hwnd, WM_CLOSE)); });
        signalWatch = app.WatchFd(signals.Fd(), [&signals] { signals.OnReadable(); });
    }

    int code = 0;
    CRemoteBoard remote(shell, TheSoundBoardState(), controller, output, window.GetHwnd());
    // Without the session bus (logged) the board is only controlled by hand.
    (void)remote.Publish();
    if (!playAtStart.empty()) {
        if (const jt6os::RemoteResult played = remote.Play(playAtStart); !played) {
            WriteActionError(stderr, played.message);
            static_cast<void>(SOUI::PostMessage(window.GetHwnd(), WM_CLOSE));
            code = kActionFailed;
        }
    }
    for (const std::string& file : addAtStart)
        remote.AddSound(file, [file](const jt6os::RemoteResult& added, std::uint32_t) {
            if (!added)
                WriteActionError(stderr, file + ": " + added.message);
        });

    app.Run(window.GetHwnd());

    app.UnwatchFd(signalWatch);
    app.UnwatchFd(instanceWatch);
    if (shell.instance)
        shell.instance->SetShowRequestHandler(nullptr);
    shell.hidNotification.reset();
    return code;
}

// The session ended under the running program (the X server went away):
// what outlives the process is released in shutdown's order, and nothing
// else runs; the windows went with the display and the settings file was
// written with the last change.
int EndWithLostDisplay(ShellState& shell)
{
    shell.ReleaseInstance();
    shell.device.manager = nullptr;
    shell.device.builder.reset();
    ReleaseBoardPlayer(TheSoundBoardState());
    return 0;
}

// Follows the order of the ShellState destructor while the record itself lives on. Resetting an
// empty pointer does nothing, so a failed start-up can come here with parts missing.
void Shutdown(ShellState& shell)
{
    shell.ReleaseInstance();
    shell.tipWindow.reset();
    shell.app.reset();
    shell.translators.reset();
    shell.DestroyDeviceStack();
}

} // namespace

int RunShell(int argc, char** argv, ShellState& shell, std::string_view playAtStart,
             std::span<const std::string> addAtStart)
{
    // Before any thread exists, so every thread leaves these signals to the loop.
    // A failure is logged; the signals then end the process as by default.
    (void)jt6os::TerminationSignals::BlockInThisThread();

    shell.programFolder = jt6os::ProgramFolder();
    shell.dataFolder = jt6os::PrepareDataFolder();
    // A failure is logged; the program runs without crash dumps.
    (void)jt6os::InstallCrashHandler(shell.dataFolder, jt6os::ExecutableName());

    shell.instance = std::make_unique<jt6os::SingleInstance>(shell.mutexName, jt6os::UserRuntimeFolder());
    if (shell.instance->Acquire() == jt6os::SingleInstance::Status::AlreadyRunning) {
        if (!playAtStart.empty() || !addAtStart.empty()) {
            // An instance that has not taken its bus name yet, or runs without the bus.
            WriteActionError(stderr, "the running board does not answer on the session bus; try again");
            return kActionFailed;
        }
        // An owner that does not answer is logged; this start ends either way,
        // since the running instance holds the lock.
        (void)shell.instance->RequestShow();
        return 0;
    }

    const bool hidden =
        !playAtStart.empty() || StartsHidden(std::span<char* const>(argv, argc > 0 ? std::size_t(argc) : 0));

    if (!InitToolkit(shell)) {
        Shutdown(shell);
        return kStartFailed;
    }

    shell.app->SetDisplayLostHandler([&shell] { return EndWithLostDisplay(shell); });

    LoadBoardSettings(TheSoundBoardState(), shell.dataFolder, jt6pack_Clips());

    const DeviceKey key = ReadDeviceKey(FindDeviceKeyFile(shell.programFolder, kProgramConfigFolder));
    shell.productId = key.productId;
    shell.vendorId = key.vendorId;

    if (!BuildDeviceStack(shell)) {
        Shutdown(shell);
        return kStartFailed;
    }

    jt6os::TerminationSignals signals;
    // A failure is logged and gives the signals their default action back.
    (void)signals.Open();
    const int code = RunMainWindowCycle(shell, hidden, signals, playAtStart, addAtStart);
    Shutdown(shell);
    return code;
}
