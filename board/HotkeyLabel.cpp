#include "board/HotkeyLabel.h"

#include "platform/ui/SAccelerator.h"

namespace {

// The Windows (Meta, Super) key: the board's own codes never hold it, but a
// desktop that keeps the shortcuts in its settings may bind it.
constexpr uint32_t kWinModifier = 8;

} // namespace

std::string HotkeyText(HotkeyCode code)
{
    if (code == 0)
        return {};
    const uint32_t virtualKey = HotkeyVirtualKey(code);
    std::string text = SOUI::TranslateAccelKey(virtualKey, HotkeyModifiers(code));
    if (HotkeyModifiers(code) & kWinModifier)
        text.insert(text.size() - SOUI::GetAccelKeyName(virtualKey).size(), "Win+");
    return text;
}

std::string HotkeyLabel(const HotkeyAssignments& hotkeys, int32_t id) { return HotkeyText(hotkeys.CodeOf(id)); }
