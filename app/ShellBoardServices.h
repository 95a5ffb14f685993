#pragma once

#include "board/IDeviceKeyLoader.h"
#include "board/IHotkeyDialog.h"
#include "board/ITipShower.h"
#include "platform/core/Messages.h"

#include <cstdint>
#include <span>

struct ShellState;
struct SoundBoardState;
namespace SOUI {
class SHostWnd;
}

// The shell's side of the board's services. Each one acts for the main
// window it is bound to (Bind), which the board controller names once the
// window exists; before that, or after the window is gone (Bind(nullptr)),
// they show nothing.

// The hotkey input dialog, modal and owned by the main window.
class CShellHotkeyDialog final : public IHotkeyDialog {
public:
    void Bind(SOUI::SHostWnd* mainWindow) { mainWindow_ = mainWindow; }
    int Run(HotkeyCode initial, HotkeyCode& chosen) override;

private:
    SOUI::SHostWnd* mainWindow_ = nullptr;
};

// Tips above the main window's buttons, in the process's one tip window.
class CShellTips final : public ITipShower {
public:
    explicit CShellTips(ShellState& shell) : shell_(shell) {}
    void Bind(SOUI::SHostWnd* mainWindow) { mainWindow_ = mainWindow; }
    void ShowTipAtButton(int id, std::string_view text) override;

private:
    ShellState& shell_;
    SOUI::SHostWnd* mainWindow_ = nullptr;
};

// Loading a sound into a device key through the shell's device stack, with
// errors in message boxes owned by the main window.
class CShellKeyLoader final : public IDeviceKeyLoader {
public:
    CShellKeyLoader(ShellState& shell, const SoundBoardState& board) : shell_(shell), board_(board) {}
    void Bind(SOUI::HWND mainWnd) { mainWnd_ = mainWnd; }
    void LoadSoundIntoKey(int soundId, int keyNumber) override;

    // The clip of a sound id in the board's resources; empty for an id that
    // names no sound, a missing clip, or before the settings named the resources.
    static std::span<const std::uint8_t> FindClip(const SoundBoardState& board, int soundId);

private:
    ShellState& shell_;
    const SoundBoardState& board_;
    SOUI::HWND mainWnd_ = 0;
};
