#pragma once

#include "board/UIEventHandler.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"

// The toolkit as the program sets it up, for offscreen board tests: the
// program's controls, the UI resource package, the named ids, the UI
// definition and the English translation as the current language.
namespace jt6test {

SOUI::SApplication& BoardTestApp();

// The part of the main window that concerns the board: built from
// "LAYOUT:XML_MAINWND"; its events, commands and timers go to `board`.
class BoardHost : public SOUI::SHostWnd {
public:
    BoardHost() : SHostWnd("LAYOUT:XML_MAINWND") {}
    CUIEventHandler* board = nullptr;

protected:
    bool OnWindowMessage(SOUI::UINT msg, SOUI::WPARAM wParam, SOUI::LPARAM lParam, SOUI::LRESULT& result) override;
    bool HandleEvent(SOUI::EventArgs& evt) override { return board && board->OnBoardEvent(evt); }
};

} // namespace jt6test
