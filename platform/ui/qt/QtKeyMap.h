#pragma once

#include <QtCore/Qt>

namespace SOUI::qt {

// The Windows virtual-key code of a Qt key event's key, 0 for keys without
// one. Keypad keys carry Qt::KeypadModifier: with NumLock on they are digits
// (VK_NUMPAD0..9), with it off the navigation keys they stand for.
unsigned VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers);
// MOD_ALT / MOD_CONTROL / MOD_SHIFT / MOD_WIN of Qt modifiers.
unsigned ModifiersFromQt(Qt::KeyboardModifiers modifiers);

} // namespace SOUI::qt
