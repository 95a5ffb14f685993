#pragma once

#include "platform/core/Messages.h"

#include <string>

namespace SOUI {

// The display text of a key with modifiers: "Ctrl+", "Shift+" and "Alt+"
// (MOD_CONTROL, MOD_SHIFT, MOD_ALT) in that order, then the key's name:
// "Enter", "ESC", "Space", "PageUp", "PageDown", "End", "Home", "Left",
// "Up", "Right", "Down", "Print", "Insert", "Delete", digits and capital
// letters as themselves, "Num 0".."Num 9", "Num *", "Num +", "Num Del",
// "F1".."F12", and for the punctuation keys the character the keyboard
// layout gives them (SApplication::SetKeyCharLookup; a US layout without
// one) when it is one of ' , - . / ; = [ \ ] `. Other keys have no name.
std::string TranslateAccelKey(UINT vk, UINT modifiers);
// The key's name alone, empty when it has none.
std::string GetAccelKeyName(UINT vk);
// The punctuation character of a key on a US layout, or 0.
char32_t UsLayoutKeyChar(UINT vk);

} // namespace SOUI
