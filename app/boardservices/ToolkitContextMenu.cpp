/*
 * Loads a popup menu by its address and tracks it at a screen point, returning 0 in place of a
 * command when loading fails.
 */
#include "app/boardservices/ToolkitContextMenu.h"

#include "board/BoardLog.h"
#include "platform/ui/SMenu.h"

#include <string>

SOUI::UINT ToolkitContextMenu::Run(std::string_view address, SOUI::CPoint screenPt, SOUI::HWND owner)
{
    SOUI::SMenu menu;
    if (!menu.LoadMenu(address)) {
        JT6_BOARD_ERROR("the context menu " + std::string(address) + " did not load");
        return 0;
    }
    return menu.TrackPopupMenu(0, screenPt.x, screenPt.y, owner);
}
