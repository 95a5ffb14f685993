#pragma once

#include "platform/ui/SHostWnd.h"

namespace SOUI {

// A modal dialog built from a layout ("LAYOUT:XML_HOTKEYDLG").
//
// DoModal creates the window owned by `owner` (without one, the active
// window is the owner), sends it WM_INITDIALOG, disables the owner, shows
// the dialog centred and runs a nested message loop, which keeps serving
// the other windows' timers, posted messages and fd watches, until EndDialog.
// Then the dialog is destroyed and the owner enabled and activated again.
// A click on a control with id IDOK (1) or IDCANCEL (2), or closing the
// window (WM_CLOSE, IDCANCEL), ends the dialog with that id. Escape (without
// modifiers) that no control uses ends it with IDCANCEL; Return that no
// control uses clicks the visible, enabled control with id IDOK.
class SHostDialog : public SHostWnd {
public:
    explicit SHostDialog(std::string_view layoutName = {});
    ~SHostDialog() override;

    // Returns the code given to EndDialog, or -1 (logged) when the window
    // could not be created or a dialog of this object is already running.
    int DoModal(HWND owner = 0);
    // Ends the modal run with `code`; false when the dialog is not running.
    bool EndDialog(int code);
    bool IsModalRunning() const { return running_; }
    bool IsDialog() const override { return true; }
    // The owner of the running (or last) modal run.
    HWND GetOwnerHwnd() const { return owner_; }

protected:
    bool OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool DefaultHandleEvent(EventArgs& evt) override;
    bool OnUnhandledKey(UINT vk, UINT modifiers) override;
    // Called with WM_INITDIALOG, after the controls exist and before the
    // dialog shows. The default does nothing.
    virtual void OnInitDialog();

private:
    bool running_ = false;
    bool ended_ = false;
    bool inLoop_ = false;
    int code_ = 0;
    HWND owner_ = 0;
};

} // namespace SOUI
