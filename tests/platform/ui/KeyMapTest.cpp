/*
 * Checks the translation of Qt key codes and modifiers into Windows virtual keys and hotkey
 * modifier flags. Each table row goes through VirtualKeyFromQt by itself, with no application or
 * window needed, and one combined value goes through ModifiersFromQt.
 */
#include "platform/core/Messages.h"
#include "platform/ui/qt/QtKeyMap.h"

#include <gtest/gtest.h>

using namespace SOUI;

// A virtual key names the key and not the character: Shift with '&' still gives '7'. The keypad
// modifier turns Key_3 into VK_NUMPAD3, and a key without a counterpart gives 0.
TEST(KeyMap, QtKeysBecomeWindowsVirtualKeys)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        unsigned vk;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A'},
        {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
        {Qt::Key_7, Qt::NoModifier, '7'},
        {Qt::Key_Ampersand, Qt::ShiftModifier, '7'},
        {Qt::Key_F1, Qt::NoModifier, VK_F1},
        {Qt::Key_F24, Qt::NoModifier, VK_F24},
        {Qt::Key_3, Qt::KeypadModifier, VK_NUMPAD3},
        {Qt::Key_Asterisk, Qt::KeypadModifier, VK_MULTIPLY},
        {Qt::Key_Period, Qt::KeypadModifier, VK_DECIMAL},
        // Keypad without NumLock reports navigation keys.
        {Qt::Key_Home, Qt::KeypadModifier, VK_HOME},
        {Qt::Key_Space, Qt::NoModifier, VK_SPACE},
        {Qt::Key_Return, Qt::NoModifier, VK_RETURN},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE},
        {Qt::Key_PageUp, Qt::NoModifier, VK_PRIOR},
        {Qt::Key_Semicolon, Qt::NoModifier, VK_OEM_1},
        {Qt::Key_Question, Qt::ShiftModifier, VK_OEM_2},
        {Qt::Key_BracketRight, Qt::NoModifier, VK_OEM_6},
        {Qt::Key_Apostrophe, Qt::NoModifier, VK_OEM_7},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qt::VirtualKeyFromQt(c.key, c.mods), c.vk) << "Qt key 0x" << std::hex << c.key;
    EXPECT_EQ(qt::ModifiersFromQt(Qt::ControlModifier | Qt::ShiftModifier), MOD_CONTROL | MOD_SHIFT);
}
