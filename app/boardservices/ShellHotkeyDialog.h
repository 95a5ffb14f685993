#pragma once

#include "board/IHotkeyDialog.h"

namespace SOUI {
class SHostWnd;
}

// Adapts the board's IHotkeyDialog to the shell's hotkey input dialog
// (SInputHotKeyDlg), modal and owned by the main window it is bound to. The
// board controller binds it once the window exists (Bind); before that, or
// after the window is gone (Bind(nullptr)), Run shows nothing and reports
// Cancel.
class CShellHotkeyDialog final : public IHotkeyDialog {
public:
    void Bind(SOUI::SHostWnd* mainWindow) { mainWindow_ = mainWindow; }
    int Run(HotkeyCode initial, HotkeyCode& chosen) override;

private:
    SOUI::SHostWnd* mainWindow_ = nullptr;
};
