/*
 * Runs a host window modally: DoModal creates it, blocks in the application's nested loop and
 * returns the code that EndDialog stored. Buttons, Escape and WM_CLOSE all end in EndDialog, which
 * only records the code and stops the loop; DoModal itself then restores the owner and destroys
 * the window. running_ spans the whole run, inLoop_ just the nested loop.
 */
#include "platform/ui/SHostDialog.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/UiLog.h"

namespace SOUI {

SHostDialog::SHostDialog(std::string_view layoutName) : SHostWnd(layoutName) {}

SHostDialog::~SHostDialog()
{
    if (running_)
        EndDialog(IDCANCEL);
}

int SHostDialog::DoModal(HWND owner)
{
    SApplication* app = SApplication::Instance();
    if (!app || running_ || IsWindow()) {
        SOUI_LOG_ERROR("a modal dialog cannot run: no application, or it is running already");
        return -1;
    }
    if (!owner || !app->IsLiveHandle(owner))
        owner = app->GetActiveWindow();
    owner_ = owner;
    if (!Create(owner)) {
        SOUI_LOG_ERROR("the dialog window could not be created: " + GetLayoutName());
        return -1;
    }
    // Set before WM_INITDIALOG so that OnInitDialog can call EndDialog; the loop is then skipped
    // and the dialog is never shown. IDCANCEL stands if the loop stops without EndDialog.
    running_ = true;
    ended_ = false;
    code_ = IDCANCEL;
    SendMessage(WM_INITDIALOG, 0, 0);

    SHostWnd* ownerWnd = app->HostFromHandle(owner);
    // An owner that was already disabled is left alone, here and after the run.
    const bool disableOwner = ownerWnd && ownerWnd->IsWindowEnabled();
    if (disableOwner)
        ownerWnd->EnableWindow(false);
    if (!ended_) {
        CenterWindow();
        ShowWindow(SW_SHOWNORMAL);
        inLoop_ = true;
        app->RunModalLoop();
        inLoop_ = false;
    }
    running_ = false;

    // The owner may have gone while the dialog ran.
    ownerWnd = app->HostFromHandle(owner);
    if (disableOwner && ownerWnd)
        ownerWnd->EnableWindow(true);
    if (IsWindow()) {
        ShowWindow(SW_HIDE);
        DestroyWindow();
    }
    if (ownerWnd && ownerWnd->IsWindowVisible())
        ownerWnd->SetForegroundWindow();
    return code_;
}

bool SHostDialog::EndDialog(int code)
{
    if (!running_ || ended_)
        return false;
    ended_ = true;
    code_ = code;
    if (SApplication* app = SApplication::Instance(); app && inLoop_)
        app->ExitModalLoop(code);
    return true;
}

void SHostDialog::OnInitDialog() {}

bool SHostDialog::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (msg == WM_INITDIALOG) {
        OnInitDialog();
        result = 1;
        return true;
    }
    // Taken here during a run, because the default handling would destroy the window while the
    // loop still runs.
    if (msg == WM_CLOSE && running_) {
        EndDialog(IDCANCEL);
        result = 0;
        return true;
    }
    return SHostWnd::OnWindowMessage(msg, wParam, lParam, result);
}

bool SHostDialog::DefaultHandleEvent(EventArgs& evt)
{
    if (evt.GetID() == EventCmd::EventID && (evt.IdFrom() == IDOK || evt.IdFrom() == IDCANCEL)) {
        EndDialog(evt.IdFrom());
        return true;
    }
    return SHostWnd::DefaultHandleEvent(evt);
}

bool SHostDialog::OnUnhandledKey(UINT vk, UINT modifiers)
{
    if (modifiers == 0 && vk == VK_ESCAPE && running_) {
        EndDialog(IDCANCEL);
        return true;
    }
    if (modifiers == 0 && vk == VK_RETURN) {
        SWindow* ok = FindChildByID(IDOK);
        if (ok && ok->IsVisible(true) && !ok->IsDisabled(true)) {
            // Raised as a click, so HandleEvent sees it before DefaultHandleEvent ends the dialog.
            EventCmd evt(ok);
            ok->FireEvent(evt);
            return true;
        }
    }
    return SHostWnd::OnUnhandledKey(vk, modifiers);
}

} // namespace SOUI
