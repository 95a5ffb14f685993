#pragma once

#include "app/IMainBoard.h"
#include "app/boardservices/BoardPrompt.h"
#include "app/boardservices/OutputControl.h"
#include "app/boardservices/OutputMenu.h"
#include "app/boardservices/ShellHotkeyDialog.h"
#include "app/boardservices/ShellKeyLoader.h"
#include "app/boardservices/ShellTips.h"
#include "app/boardservices/ShellUserSoundDialogs.h"
#include "app/boardservices/ToolkitContextMenu.h"
#include "board/AudioPlayerFactory.h"
#include "board/UIEventHandler.h"
#include "platform/core/SteadyClock.h"

#include <memory>

struct ShellState;
struct SoundBoardState;

// Adapts the board controller (CUIEventHandler on "LAYOUT:XML_MAINWND") to
// the main window's IMainBoard, and wires it to the shell's implementations
// of the board's services (this folder): message boxes, the hotkey input
// dialog, tips, the toolkit's context menu, loading into device keys through
// the shell's device stack, the steady clock, the real audio engine and the
// desktop's global hotkeys. It also owns the output choice (OutputControl.h),
// applied to each player the engine makes, and its tray-menu items.
class CShellBoard final : public IMainBoard {
public:
    CShellBoard(ShellState& shell, SoundBoardState& board);

    void Start(SOUI::SHostWnd& host) override;
    void TearDown() override;
    bool OnBoardEvent(SOUI::EventArgs& evt) override;
    void OnCommand(unsigned id, unsigned code) override;
    bool OnTimer(SOUI::UINT_PTR id) override;
    IUserSounds* UserSounds() override;
    void PrepareTrayMenu(SOUI::SMenu& menu) override;
    void AfterShown() override;

    CUIEventHandler& Controller() { return *controller_; }
    COutputControl& Output() { return output_; }

private:
    // A player of the engine with the output choice applied.
    BoardPlayer MakePlayer();
    // The board's player's routing; with `make`, the player is made (at the
    // board's volume) when there is none yet.
    libQVAudio::IOutputRouting* Routing(bool make);

    SoundBoardState& board_;
    COutputControl output_;
    COutputMenu outputMenu_;
    CBoardPrompt prompt_;
    CShellHotkeyDialog hotkeyDialog_;
    CShellTips tips_;
    ToolkitContextMenu contextMenu_;
    CShellKeyLoader keyLoader_;
    CShellUserSoundDialogs userSoundDialogs_;
    SOUI::SteadyClock clock_;
    // Last, so it goes first: it borrows every service above.
    std::unique_ptr<CUIEventHandler> controller_;
};
