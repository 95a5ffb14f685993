/*
 * Shows the board's messages in a toolkit message box without an owner.
 */
#include "app/boardservices/BoardPrompt.h"

#include "platform/ui/SMessageBox.h"

void CBoardPrompt::ShowMessage(std::string_view text, std::string_view caption)
{
    SOUI::SMessageBox(0, text, caption, SOUI::MB_OK);
}
