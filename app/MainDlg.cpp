/*
 * Runs the main window: OnWindowMessage hands each message to its handler, and the handlers work
 * on the tray icon, the board and the shared ShellState. Initialisation enters the window in the
 * shell, starts the board and leaves two things for later, the tray icon by a posted message and
 * AfterShown by a timer. The close button, WM_CLOSE and the exit command all end in Close. The
 * board is optional, so it is tested before use.
 */
#include "app/MainDlg.h"

#include "HidDevice/Presence/DevicePresence.h"
#include "app/ShellState.h"
#include "app/TipWnd.h"
#include "board/IUserSounds.h"
#include "platform/os/HidHotplug.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SDroppedFiles.h"
#include "platform/ui/SMenu.h"

using namespace SOUI;

CMainDlg::CMainDlg(ShellState& shell, std::unique_ptr<IMainBoard> board)
    : SHostWnd(kLayout), shell_(shell), board_(std::move(board))
{}

CMainDlg::~CMainDlg()
{
    // A virtual call made from the base destructor no longer reaches this class's overrides, so a
    // window that is still alive is destroyed here.
    if (IsWindow())
        DestroyWindow();
    // The pointer is cleared only while it names this window, so the entry of another one stays.
    if (shell_.mainWindow == this)
        shell_.mainWindow = nullptr;
}

void CMainDlg::ShowAtStart()
{
    ShowWindow(SW_SHOWNORMAL);
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    // OnTimer takes the topmost state away when this fires; without it the window would stay above
    // all others.
    SetTimer(kTopmostTimer, kTopmostMs);
}

void CMainDlg::ShowOnRequest()
{
    ShowWindow(SW_SHOWNORMAL);
    SetForegroundWindow();
}

void CMainDlg::Close()
{
    // Makes a second call harmless once the window is gone.
    if (!IsWindow())
        return;
    // Dialogs and menus end unchosen and the windows this one owns go
    // first, so that nothing they would do runs after the program ends.
    if (SApplication* app = SApplication::Instance()) {
        app->ExitAllModalLoops(IDCANCEL);
        app->DestroyWindowsOwnedBy(GetHwnd());
    }
    // The board is torn down while its window still exists; DestroyWindow comes last because the
    // steps before it use the window.
    if (board_)
        board_->TearDown();
    DestroyTip(shell_);
    // A new instance may start while this one is still going away.
    shell_.ReleaseInstance();
    AnimateHostWindow(kCloseAnimationMs, AW_HIDE | AW_CENTER);
    DestroyWindow();
}

bool CMainDlg::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (msg) {
    case WM_INITDIALOG: OnInitDialog(); return true;
    case WM_CLOSE: Close(); return true;
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return true;
    case WM_TIMER: OnTimer(wParam); return true;
    case WM_DEVICECHANGE: OnDeviceChange(wParam, lParam); return true;
    case WM_TRAY_CALLBACK: OnTrayNotify(lParam); return true;
    case kAddTrayMessage: OnAddTray(); return true;
    // Here wParam points to an SDroppedFiles, not to an HDROP as on Windows.
    case WM_DROPFILES: OnDropFiles(*reinterpret_cast<const SDroppedFiles*>(wParam)); return true;
    default: return SHostWnd::OnWindowMessage(msg, wParam, lParam, result);
    }
}

bool CMainDlg::HandleEvent(EventArgs& evt)
{
    // The close button is handled before the board sees the event, so the board cannot swallow it.
    if (evt.GetID() == EventCmd::EventID && evt.NameFrom() == "btn_close") {
        Close();
        evt.handled = true;
        return true;
    }
    return board_ && board_->OnBoardEvent(evt);
}

void CMainDlg::OnDestroyWindow()
{
    tray_.Remove();
    SHostWnd::OnDestroyWindow();
}

void CMainDlg::OnInitDialog()
{
    tray_.Init(GetHwnd());
    AcceptFileDrops(true);
    // The flag is true only when the message was really queued; OnAddTray relies on it.
    trayPending_ = PostMessage(kAddTrayMessage);
    // Set before the board starts, so code run by Start can already find the window in the shell.
    shell_.mainWindow = this;
    if (board_)
        board_->Start(*this);
    SetTimer(kShownTimer, kShownMs);
}

void CMainDlg::OnAddTray()
{
    // Lets one message through for each successful post, so a repeated one does not add the icon
    // again.
    if (!trayPending_)
        return;
    trayPending_ = false;
    // Without a tray icon (logged) the program runs on with its window.
    (void)tray_.Add();
}

void CMainDlg::OnCommand(unsigned id, unsigned code)
{
    // Ids 7 and 10 count only with code 0, so a control's notification with the same id neither
    // shows nor closes the window. Exit is posted, not called, so the board below still gets the
    // command before the close path runs.
    if (code == 0) {
        if (id == kCmdShowWindow)
            ShowWindow(SW_SHOWNORMAL);
        else if (id == kCmdExit)
            PostMessage(WM_CLOSE);
    }
    if (board_)
        board_->OnCommand(id, code);
}

void CMainDlg::OnTimer(UINT_PTR id)
{
    if (id == kTopmostTimer) {
        // A window timer repeats until it is killed, so this one ends itself on its first tick.
        // The return keeps the shell's own timer from the board.
        KillTimer(kTopmostTimer);
        SetWindowPos(HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
        return;
    }
    if (id == kShownTimer) {
        KillTimer(kShownTimer);
        if (board_)
            board_->AfterShown();
        return;
    }
    if (board_)
        board_->OnTimer(id);
}

void CMainDlg::OnTrayNotify(LPARAM mouseMessage)
{
    if (mouseMessage == WM_LBUTTONDOWN) {
        // Minimized and hidden both count as away, so a click brings the window back from either;
        // a click on a visible window hides it.
        if (IsIconic() || !IsWindowVisible()) {
            SetForegroundWindow();
            ShowWindow(SW_SHOWNORMAL);
        } else {
            ShowWindow(SW_HIDE);
        }
    } else if (mouseMessage == WM_RBUTTONDOWN) {
        OpenTrayMenu();
    }
}

void CMainDlg::OpenTrayMenu()
{
    SMenu menu;
    if (!menu.LoadMenu(kTrayMenu))
        return;
    if (board_)
        board_->PrepareTrayMenu(menu);
    // The Win32 rule for tray menus: the owner must be in the foreground first, or the menu may
    // stay open when the user clicks elsewhere.
    SetForegroundWindow();
    const CPoint pt = GetCursorPos();
    // The chosen item comes back as WM_COMMAND: 7 or 10, or one of the board's.
    menu.TrackPopupMenu(0, pt.x, pt.y, GetHwnd());
}

// Without a board, or with one that returns no UserSounds, the drop is ignored.
void CMainDlg::OnDropFiles(const SDroppedFiles& dropped)
{
    // The board tells of every refused file itself.
    if (IUserSounds* sounds = board_ ? board_->UserSounds() : nullptr)
        sounds->AddFiles(dropped.paths, [](const std::vector<UserSoundAdded>&) {});
}

void CMainDlg::OnDeviceChange(WPARAM eventCode, LPARAM data)
{
    // Without a builder the notice is dropped. The ids are held in 32 bits but compared as 16-bit
    // USB ids, so 0x134B7 from data.dat counts as 0x34B7.
    if (!shell_.device.builder)
        return;
    ::OnDeviceChange(*shell_.device.builder, static_cast<std::uint16_t>(shell_.vendorId & 0xFFFFu),
                     static_cast<std::uint16_t>(shell_.productId & 0xFFFFu), eventCode,
                     reinterpret_cast<const jt6os::HidDeviceBroadcast*>(data));
}
