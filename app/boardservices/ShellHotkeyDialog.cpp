#include "app/boardservices/ShellHotkeyDialog.h"

#include "app/SInputHotKeyDlg.h"
#include "platform/ui/SHostWnd.h"

using namespace SOUI;

int CShellHotkeyDialog::Run(HotkeyCode initial, HotkeyCode& chosen)
{
    if (!mainWindow_ || !mainWindow_->IsWindow())
        return IDCANCEL;
    SInputHotKeyDlg dialog(initial);
    if (dialog.DoModal(mainWindow_->GetHwnd()) != IDOK)
        return IDCANCEL;
    chosen = dialog.GetHotKey();
    return IDOK;
}
