#pragma once

#include "platform/core/Messages.h"
#include "platform/ui/SGeometry.h"

#include <string_view>

// Runs a context menu for the board; the shell implements it with the
// toolkit's popup menu.
class IContextMenu {
public:
    virtual ~IContextMenu() = default;
    // Loads the menu resource `address` ("smenu:menu_mood_hotkey") and runs it
    // modally at the screen point, owned by `owner`. The chosen item's id
    // reaches the owner as WM_COMMAND (notification code 0) before the call
    // returns. Returns that id, or 0 when the menu was dismissed or could not
    // be loaded.
    [[nodiscard]] virtual SOUI::UINT Run(std::string_view address, SOUI::CPoint screenPt, SOUI::HWND owner) = 0;
};
