/*
 * Unpacks a hotkey code into the input control and packs the user's choice back into it.
 * OnInitDialog fills the control from the stored code; on OK, HandleEvent tests the control's
 * combination with TakesTypingKey and either shows the hint and keeps the dialog open, or stores
 * the new code and ends. The stored code changes on that accepted path alone, so a cancel leaves
 * the caller's value.
 */
#include "app/SInputHotKeyDlg.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/SHotKeyCtrl.h"

using namespace SOUI;

bool SInputHotKeyDlg::TakesTypingKey(unsigned vk, unsigned modifiers)
{
    // Shift is not in this mask: Shift+A still counts as typing and is refused, while Ctrl+A
    // passes.
    if (modifiers & (MOD_CONTROL | MOD_ALT | MOD_WIN))
        return false;
    const bool letterOrDigit = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
    const bool punctuation = (vk >= VK_OEM_1 && vk <= VK_OEM_3) || (vk >= VK_OEM_4 && vk <= VK_OEM_7);
    switch (vk) {
    case VK_SPACE:
    case VK_RETURN:
    case VK_TAB:
    case VK_BACK:
    case VK_ESCAPE: return true;
    default: return letterOrDigit || punctuation;
    }
}

SInputHotKeyDlg::SInputHotKeyDlg(std::uint32_t hotkey) : SHostDialog(kLayout), hotkey_(hotkey) {}

void SInputHotKeyDlg::OnInitDialog()
{
    SHostDialog::OnInitDialog();
    titleText_ = FindChildByName("txt_title");
    if (titleText_ && !title_.empty())
        titleText_->SetWindowText(title_);
    hint_ = FindChildByName("txt_hotkey_hint");
    if (hint_)
        hint_->SetVisible(false);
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
        if (hotkeyInput_ && TakesTypingKey(hotkeyInput_->GetVKey(), hotkeyInput_->GetModifiers())) {
            if (hint_) {
                SApplication* app = SApplication::Instance();
                hint_->SetWindowText(app ? app->Translate(GetTranslationContext(), kTypingKeyHint) : kTypingKeyHint);
                hint_->SetVisible(true);
            }
            hotkeyInput_->SetFocus();
        } else {
            // MOD_CONTROL (2) with 'A' (0x41) packs to 0x00020041. Without the control, the code
            // keeps its starting value and OK still ends the dialog.
            if (hotkeyInput_)
                hotkey_ = (std::uint32_t(hotkeyInput_->GetModifiers()) << 16) + hotkeyInput_->GetVKey();
            EndDialog(IDOK);
        }
    } else if (name == "btnCancel" || name == "btn_close") {
        EndDialog(IDCANCEL);
    } else {
        return SHostDialog::HandleEvent(evt);
    }
    evt.handled = true;
    return true;
}
