#pragma once

#include <cstdint>
#include <string>

// What the current keyboard layout puts on a key, for showing key
// combinations to the user.
namespace jt6os {

// The character the current keyboard layout gives the key of a punctuation
// virtual-key code (VK_OEM_1 ... VK_OEM_7, the keypad's '-' and '/'),
// unshifted, as UTF-8; empty for any other key or when the layout has no
// such key. Under X11 it reads the server's keyboard mapping at each call, so
// it follows layout changes; without X11 it answers from a US layout.
std::string KeyboardCharacterForVirtualKey(uint32_t virtualKey);

} // namespace jt6os
