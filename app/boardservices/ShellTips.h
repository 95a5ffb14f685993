#pragma once

#include "board/ITipShower.h"

struct ShellState;
namespace SOUI {
class SHostWnd;
}

// Adapts the board's ITipShower to the process's one tip window (CTipWnd),
// placed above the buttons of the main window it is bound to. The board
// controller binds it once the window exists (Bind); before that, or after
// the window is gone (Bind(nullptr)), it shows nothing.
class CShellTips final : public ITipShower {
public:
    explicit CShellTips(ShellState& shell) : shell_(shell) {}
    void Bind(SOUI::SHostWnd* mainWindow) { mainWindow_ = mainWindow; }
    void ShowTipAtButton(int id, std::string_view text) override;

private:
    ShellState& shell_;
    SOUI::SHostWnd* mainWindow_ = nullptr;
};
