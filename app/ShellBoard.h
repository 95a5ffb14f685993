#pragma once

#include "app/BoardPrompt.h"
#include "app/MainBoard.h"
#include "app/ShellBoardServices.h"
#include "board/UIEventHandler.h"
#include "board/IContextMenu.h"
#include "platform/core/SteadyClock.h"

#include <memory>

struct ShellState;
struct SoundBoardState;

// The main window's sound board: the board controller (CUIEventHandler on
// "LAYOUT:XML_MAINWND") with the program's own services: message boxes,
// the hotkey input dialog, tips, the toolkit's context menu, loading into
// device keys through the shell's device stack, the steady clock, the real
// audio engine and the desktop's global hotkeys.
class CShellBoard final : public IMainBoard {
public:
    CShellBoard(ShellState& shell, SoundBoardState& board);

    void Start(SOUI::SHostWnd& host) override;
    void TearDown() override;
    bool OnBoardEvent(SOUI::EventArgs& evt) override;
    void OnCommand(unsigned id, unsigned code) override;
    bool OnTimer(SOUI::UINT_PTR id) override;

    CUIEventHandler& Controller() { return *controller_; }

private:
    CBoardPrompt prompt_;
    CShellHotkeyDialog hotkeyDialog_;
    CShellTips tips_;
    ToolkitContextMenu contextMenu_;
    CShellKeyLoader keyLoader_;
    SOUI::SteadyClock clock_;
    // Last, so it goes first: it borrows every service above.
    std::unique_ptr<CUIEventHandler> controller_;
};
