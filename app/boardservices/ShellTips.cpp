/*
 * Passes tip requests to the shell's tip function while a live window is bound.
 */
#include "app/boardservices/ShellTips.h"

#include "app/TipWnd.h"

void CShellTips::ShowTipAtButton(int id, std::string_view text)
{
    if (mainWindow_ && mainWindow_->IsWindow())
        ::ShowTipAtButton(shell_, *mainWindow_, id, text);
}
