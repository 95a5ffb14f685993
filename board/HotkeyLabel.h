#pragma once

#include "board/HotkeyAssignments.h"

#include <cstdint>
#include <string>

// The text under a sound button: empty when the id has no hotkey, otherwise
// the toolkit's accelerator text of its code ("Ctrl+Shift+F5", "Num 3").
std::string HotkeyLabel(const HotkeyAssignments& hotkeys, int32_t id);
// The accelerator text of one code; empty for 0 or a key without a name.
// The Windows key's flag (8) shows as "Win+" after the other modifiers.
std::string HotkeyText(HotkeyCode code);
