#pragma once

#include "platform/core/Messages.h"
#include "platform/ui/SEvents.h"

class IUserSounds;
namespace SOUI {
class SHostWnd;
class SMenu;
} // namespace SOUI

// What the main window asks of the sound board it shows (the board
// controller). Every call comes from the UI thread, in the main window's life:
// Start once after the window exists, then events, commands and timers
// (AfterShown once the window has shown), then TearDown first thing in the
// close path.
class IMainBoard {
public:
    virtual ~IMainBoard() = default;
    // Builds the board inside `host` and starts its hotkeys.
    virtual void Start(SOUI::SHostWnd& host) = 0;
    // Ends what must not outlive the window (the global hotkeys).
    virtual void TearDown() = 0;
    // A toolkit event of the window other than the close button's; true when handled.
    virtual bool OnBoardEvent(SOUI::EventArgs& evt) = 0;
    // Every WM_COMMAND of the window: the command id and notification code.
    virtual void OnCommand(unsigned id, unsigned code) = 0;
    // A window timer other than the shell's own; true when the board handled it.
    virtual bool OnTimer(SOUI::UINT_PTR id) = 0;
    // Where files dropped on the window go; null for a board without them.
    virtual IUserSounds* UserSounds() = 0;
    // The tray menu is loaded and about to show: the board adds its items.
    virtual void PrepareTrayMenu(SOUI::SMenu& menu) { (void)menu; }
    // The window has shown (or the program runs hidden) and the loop runs:
    // what would slow down the first paint starts now.
    virtual void AfterShown() {}
};
