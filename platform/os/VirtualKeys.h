#pragma once

#include <cstdint>

// Windows virtual-key codes and their X11 keysyms.
//
// Hotkeys and key messages carry Windows virtual-key codes; the X server
// speaks keysyms. This module is the one table between the two.
namespace jt6os {

// The virtual-key codes the program names.
namespace vk {
constexpr uint32_t Back = 0x08;
constexpr uint32_t Tab = 0x09;
constexpr uint32_t Return = 0x0D;
constexpr uint32_t Pause = 0x13;
constexpr uint32_t Escape = 0x1B;
constexpr uint32_t Space = 0x20;
constexpr uint32_t Prior = 0x21;
constexpr uint32_t Next = 0x22;
constexpr uint32_t End = 0x23;
constexpr uint32_t Home = 0x24;
constexpr uint32_t Left = 0x25;
constexpr uint32_t Up = 0x26;
constexpr uint32_t Right = 0x27;
constexpr uint32_t Down = 0x28;
constexpr uint32_t Print = 0x2A;
constexpr uint32_t Snapshot = 0x2C;
constexpr uint32_t Insert = 0x2D;
constexpr uint32_t Delete = 0x2E;
constexpr uint32_t Key0 = 0x30; // '0'..'9' are 0x30..0x39
constexpr uint32_t KeyA = 0x41; // 'A'..'Z' are 0x41..0x5A
constexpr uint32_t Apps = 0x5D;
constexpr uint32_t Numpad0 = 0x60; // keypad digits are 0x60..0x69
constexpr uint32_t Numpad9 = 0x69;
constexpr uint32_t Multiply = 0x6A;
constexpr uint32_t Add = 0x6B;
constexpr uint32_t Subtract = 0x6D;
constexpr uint32_t Decimal = 0x6E;
constexpr uint32_t Divide = 0x6F;
constexpr uint32_t F1 = 0x70; // F1..F24 are 0x70..0x87
constexpr uint32_t F24 = 0x87;
constexpr uint32_t NumLock = 0x90;
constexpr uint32_t Scroll = 0x91;
constexpr uint32_t Oem1 = 0xBA;      // ;
constexpr uint32_t OemPlus = 0xBB;   // =
constexpr uint32_t OemComma = 0xBC;  // ,
constexpr uint32_t OemMinus = 0xBD;  // -
constexpr uint32_t OemPeriod = 0xBE; // .
constexpr uint32_t Oem2 = 0xBF;      // /
constexpr uint32_t Oem3 = 0xC0;      // `
constexpr uint32_t Oem4 = 0xDB;      // [
constexpr uint32_t Oem5 = 0xDC;      // backslash
constexpr uint32_t Oem6 = 0xDD;      // ]
constexpr uint32_t Oem7 = 0xDE;      // '
} // namespace vk

// The keysym of the key a virtual-key code names (the unshifted keysym of a
// US keyboard: XK_a for 'A', XK_semicolon for VK_OEM_1, XK_KP_3 for
// VK_NUMPAD3); 0 when the code names no key we map.
[[nodiscard]] uint32_t KeysymForVirtualKey(uint32_t virtualKey);

// The virtual-key code of the key that produced a keysym, as Windows would
// report it: letters of either case give 'A'..'Z', the shifted symbols of a
// US keyboard give the key they are on ('!' gives '1', ':' gives VK_OEM_1),
// and the keypad's navigation keysyms (NumLock off) give the navigation
// keys. 0 when the keysym is not in the table.
[[nodiscard]] uint32_t VirtualKeyForKeysym(uint32_t keysym);

// Whether the key only exists with NumLock on: the keypad digits and the
// keypad's decimal point, which are navigation keys and Delete otherwise.
bool IsNumLockKey(uint32_t virtualKey);

// The character a US keyboard layout gives for a punctuation key
// (VK_OEM_1 ';' ... VK_OEM_7 '\'', and the keypad's '-' and '/'); 0 for
// any other key.
[[nodiscard]] char UsCharacterForVirtualKey(uint32_t virtualKey);

} // namespace jt6os
