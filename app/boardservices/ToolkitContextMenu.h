#pragma once

#include "board/IContextMenu.h"

// Adapts the board's IContextMenu to the toolkit's popup menu (SMenu): the
// menu resource is loaded and tracked modally; a menu that does not load is
// logged and counts as dismissed.
class ToolkitContextMenu final : public IContextMenu {
public:
    [[nodiscard]] SOUI::UINT Run(std::string_view address, SOUI::CPoint screenPt, SOUI::HWND owner) override;
};
