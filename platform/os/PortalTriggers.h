#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Hotkey combinations as the GlobalShortcuts portal writes them.
//
// A trigger is a '+'-separated list of modifiers followed by one key named by
// its XKB keysym: "CTRL+SHIFT+F5", "ALT+a", "KP_3". Desktops report what they
// bound in their own words as well, so reading also takes Qt's key-sequence
// text ("Ctrl+Shift+F5", "Num+3", "Meta+A").
namespace jt6os {

// The trigger of a combination (hotkey_mod flags and a virtual-key code);
// empty when the modifiers hold an unknown flag or the key has no keysym.
std::string PortalTriggerForHotkey(uint32_t modifiers, uint32_t virtualKey);

// Reads a trigger back into modifiers and a virtual-key code. False for an
// empty trigger, an unknown modifier or key, or more than one key.
[[nodiscard]] bool HotkeyForPortalTrigger(std::string_view trigger, uint32_t& modifiers, uint32_t& virtualKey);

// Whether a trigger a desktop reports as bound is the combination asked for.
// Desktops that do not tell the keypad from the main keys (KDE Plasma reports
// "1" for KP_1, and its "1" fires for both keys) bind a keypad digit or point
// as the main key.
[[nodiscard]] bool TriggerBinds(std::string_view reported, uint32_t modifiers, uint32_t virtualKey);

} // namespace jt6os
