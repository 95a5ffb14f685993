#include "app/boardservices/ShellHotkeyDialog.h"

#include "app/SInputHotKeyDlg.h"
#include "platform/ui/SHostWnd.h"

using namespace SOUI;

int CShellHotkeyDialog::Run(HotkeyCode initial, HotkeyCode& chosen)
{
    if (!mainWindow_ || !mainWindow_->IsWindow())
        return IDCANCEL;
    SInputHotKeyDlg dialog(initial);
    // A dialog ended by the program's exit has no answer.
    if (dialog.DoModal(mainWindow_->GetHwnd()) != IDOK || !mainWindow_->IsWindow())
        return IDCANCEL;
    chosen = dialog.GetHotKey();
    return IDOK;
}
