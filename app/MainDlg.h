#pragma once

#include "app/IMainBoard.h"
#include "app/SShellNotifyIcon.h"
#include "platform/ui/SHostWnd.h"

#include <memory>

struct ShellState;
namespace SOUI {
struct SDroppedFiles;
}

// The main window, from "LAYOUT:XML_MAINWND": the frame around the sound
// board, its tray icon and its close path. Closing it always ends the program.
//
// Window messages: WM_INITDIALOG initialises (ShellState's main window, board
// start) and posts kAddTrayMessage, which adds the tray icon once the message
// loop runs, so that the window shows without waiting for the desktop's
// notification area; WM_CLOSE runs the close path; WM_COMMAND acts only
// with notification code 0 (7 shows the window, 10 closes it) and goes to the
// board with its id and code; WM_TIMER 1011 ends the start-up "always on top",
// WM_TIMER 1012, 300 ms after the start, tells the board that the window has
// shown; other timers go to the board; WM_DEVICECHANGE goes to the device
// presence logic; the tray callback toggles the window (left click) or opens
// the tray menu (right click), with the board's items added. Files dropped on
// the window (WM_DROPFILES) are added to the board's own sounds.
class CMainDlg : public SOUI::SHostWnd {
public:
    static constexpr const char* kLayout = "LAYOUT:XML_MAINWND";
    static constexpr const char* kTrayMenu = "smenu:menu_tray";
    static constexpr SOUI::UINT_PTR kTopmostTimer = 1011;
    static constexpr unsigned kTopmostMs = 500;
    static constexpr SOUI::UINT_PTR kShownTimer = 1012;
    static constexpr unsigned kShownMs = 300;
    static constexpr unsigned kCloseAnimationMs = 200;
    static constexpr unsigned kCmdShowWindow = 7;
    static constexpr unsigned kCmdExit = 10;
    static constexpr SOUI::UINT kAddTrayMessage = SOUI::WM_APP + 1;

    // `shell` is borrowed; `board` may be null (a window without a board).
    CMainDlg(ShellState& shell, std::unique_ptr<IMainBoard> board);
    ~CMainDlg() override;

    // Shows the window above all others for half a second after a normal start.
    void ShowAtStart();
    // Brings the window back on a request of a second instance: shown,
    // restored and in the foreground.
    void ShowOnRequest();
    // The close path: modal loops ended and owned windows destroyed, board
    // teardown, tip, instance lock, hide, destroy.
    void Close();

    bool HasTrayIcon() const { return tray_.IsAdded(); }

protected:
    bool OnWindowMessage(SOUI::UINT msg, SOUI::WPARAM wParam, SOUI::LPARAM lParam, SOUI::LRESULT& result) override;
    bool HandleEvent(SOUI::EventArgs& evt) override;
    void OnDestroyWindow() override;

private:
    void OnInitDialog();
    void OnAddTray();
    void OnCommand(unsigned id, unsigned code);
    void OnTimer(SOUI::UINT_PTR id);
    void OnTrayNotify(SOUI::LPARAM mouseMessage);
    void OnDeviceChange(SOUI::WPARAM eventCode, SOUI::LPARAM data);
    void OnDropFiles(const SOUI::SDroppedFiles& dropped);
    void OpenTrayMenu();

    ShellState& shell_;
    SShellNotifyIcon tray_;
    bool trayPending_ = false;
    std::unique_ptr<IMainBoard> board_;
};
