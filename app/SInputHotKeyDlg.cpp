#include "app/SInputHotKeyDlg.h"

#include "platform/ui/SHotKeyCtrl.h"

using namespace SOUI;

SInputHotKeyDlg::SInputHotKeyDlg(std::uint32_t hotkey) : SHostDialog(kLayout), hotkey_(hotkey) {}

void SInputHotKeyDlg::OnInitDialog()
{
    SHostDialog::OnInitDialog();
    titleText_ = FindChildByName("txt_title");
    if (titleText_ && !title_.empty())
        titleText_->SetWindowText(title_);
    hotkeyInput_ = FindChildByName<SHotKeyCtrl>("txt_hotkey_input");
    if (hotkeyInput_) {
        hotkeyInput_->SetHotKey(LOWORD(hotkey_), HIWORD(hotkey_));
        SetFocusWnd(hotkeyInput_);
    }
}

bool SInputHotKeyDlg::HandleEvent(EventArgs& evt)
{
    if (evt.GetID() != EventCmd::EventID)
        return SHostDialog::HandleEvent(evt);
    const std::string& name = evt.NameFrom();
    if (name == "btnOK") {
        if (hotkeyInput_)
            hotkey_ = (std::uint32_t(hotkeyInput_->GetModifiers()) << 16) + hotkeyInput_->GetVKey();
        EndDialog(IDOK);
    } else if (name == "btnCancel" || name == "btn_close") {
        EndDialog(IDCANCEL);
    } else {
        return SHostDialog::HandleEvent(evt);
    }
    evt.handled = true;
    return true;
}
