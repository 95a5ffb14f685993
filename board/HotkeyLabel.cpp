#include "board/HotkeyLabel.h"

#include "platform/ui/SAccelerator.h"

std::string HotkeyText(HotkeyCode code)
{
    if (code == 0)
        return {};
    return SOUI::TranslateAccelKey(HotkeyVirtualKey(code), HotkeyModifiers(code));
}

std::string HotkeyLabel(const HotkeyAssignments& hotkeys, int32_t id) { return HotkeyText(hotkeys.CodeOf(id)); }
