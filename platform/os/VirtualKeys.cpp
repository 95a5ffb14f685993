#include "platform/os/VirtualKeys.h"

#include <array>
#include <span>

namespace jt6os {
namespace {

struct KeyPair {
    uint32_t virtualKey;
    uint32_t keysym;
};

// Keys whose keysym is not computed from a range below. The first entry of a
// virtual key is the keysym it is grabbed as.
constexpr std::array kNamedKeys{
    KeyPair{vk::Back, 0xff08},      // BackSpace
    KeyPair{vk::Tab, 0xff09},       // Tab
    KeyPair{vk::Return, 0xff0d},    // Return
    KeyPair{vk::Pause, 0xff13},     // Pause
    KeyPair{vk::Escape, 0xff1b},    // Escape
    KeyPair{vk::Space, 0x0020},     // space
    KeyPair{vk::Prior, 0xff55},     // Prior (Page Up)
    KeyPair{vk::Next, 0xff56},      // Next (Page Down)
    KeyPair{vk::End, 0xff57},       // End
    KeyPair{vk::Home, 0xff50},      // Home
    KeyPair{vk::Left, 0xff51},      // Left
    KeyPair{vk::Up, 0xff52},        // Up
    KeyPair{vk::Right, 0xff53},     // Right
    KeyPair{vk::Down, 0xff54},      // Down
    KeyPair{vk::Print, 0xff61},     // Print
    KeyPair{vk::Snapshot, 0xff61},  // Print (the Print Screen key)
    KeyPair{vk::Insert, 0xff63},    // Insert
    KeyPair{vk::Delete, 0xffff},    // Delete
    KeyPair{vk::Apps, 0xff67},      // Menu
    KeyPair{vk::Multiply, 0xffaa},  // KP_Multiply
    KeyPair{vk::Add, 0xffab},       // KP_Add
    KeyPair{0x6C, 0xffac},          // KP_Separator
    KeyPair{vk::Subtract, 0xffad},  // KP_Subtract
    KeyPair{vk::Decimal, 0xffae},   // KP_Decimal
    KeyPair{vk::Divide, 0xffaf},    // KP_Divide
    KeyPair{vk::NumLock, 0xff7f},   // Num_Lock
    KeyPair{vk::Scroll, 0xff14},    // Scroll_Lock
    KeyPair{vk::Oem1, 0x003b},      // semicolon
    KeyPair{vk::OemPlus, 0x003d},   // equal
    KeyPair{vk::OemComma, 0x002c},  // comma
    KeyPair{vk::OemMinus, 0x002d},  // minus
    KeyPair{vk::OemPeriod, 0x002e}, // period
    KeyPair{vk::Oem2, 0x002f},      // slash
    KeyPair{vk::Oem3, 0x0060},      // grave
    KeyPair{vk::Oem4, 0x005b},      // bracketleft
    KeyPair{vk::Oem5, 0x005c},      // backslash
    KeyPair{vk::Oem6, 0x005d},      // bracketright
    KeyPair{vk::Oem7, 0x0027},      // apostrophe
};

// Keysyms that only name a key on the way back: the shifted symbols of a US
// keyboard and the keypad with NumLock off.
constexpr std::array kOtherKeysyms{
    KeyPair{vk::Oem1, 0x003a},      // colon
    KeyPair{vk::OemPlus, 0x002b},   // plus
    KeyPair{vk::OemComma, 0x003c},  // less
    KeyPair{vk::OemMinus, 0x005f},  // underscore
    KeyPair{vk::OemPeriod, 0x003e}, // greater
    KeyPair{vk::Oem2, 0x003f},      // question
    KeyPair{vk::Oem3, 0x007e},      // asciitilde
    KeyPair{vk::Oem4, 0x007b},      // braceleft
    KeyPair{vk::Oem5, 0x007c},      // bar
    KeyPair{vk::Oem6, 0x007d},      // braceright
    KeyPair{vk::Oem7, 0x0022},      // quotedbl
    KeyPair{vk::Key0 + 1, 0x0021},  // exclam
    KeyPair{vk::Key0 + 2, 0x0040},  // at
    KeyPair{vk::Key0 + 3, 0x0023},  // numbersign
    KeyPair{vk::Key0 + 4, 0x0024},  // dollar
    KeyPair{vk::Key0 + 5, 0x0025},  // percent
    KeyPair{vk::Key0 + 6, 0x005e},  // asciicircum
    KeyPair{vk::Key0 + 7, 0x0026},  // ampersand
    KeyPair{vk::Key0 + 8, 0x002a},  // asterisk
    KeyPair{vk::Key0 + 9, 0x0028},  // parenleft
    KeyPair{vk::Key0 + 0, 0x0029},  // parenright
    KeyPair{vk::Tab, 0xfe20},       // ISO_Left_Tab (Shift+Tab)
    KeyPair{vk::Return, 0xff8d},    // KP_Enter
    KeyPair{vk::Home, 0xff95},      // KP_Home
    KeyPair{vk::Left, 0xff96},      // KP_Left
    KeyPair{vk::Up, 0xff97},        // KP_Up
    KeyPair{vk::Right, 0xff98},     // KP_Right
    KeyPair{vk::Down, 0xff99},      // KP_Down
    KeyPair{vk::Prior, 0xff9a},     // KP_Prior
    KeyPair{vk::Next, 0xff9b},      // KP_Next
    KeyPair{vk::End, 0xff9c},       // KP_End
    KeyPair{0x0C, 0xff9d},          // KP_Begin (VK_CLEAR)
    KeyPair{vk::Insert, 0xff9e},    // KP_Insert
    KeyPair{vk::Delete, 0xff9f},    // KP_Delete
};

uint32_t VirtualKeyIn(std::span<const KeyPair> table, uint32_t keysym)
{
    for (const KeyPair& pair : table) {
        if (pair.keysym == keysym)
            return pair.virtualKey;
    }
    return 0;
}

constexpr uint32_t kKeysymDigit0 = 0x0030;
constexpr uint32_t kKeysymUpperA = 0x0041;
constexpr uint32_t kKeysymLowerA = 0x0061;
constexpr uint32_t kKeysymKp0 = 0xffb0;
constexpr uint32_t kKeysymF1 = 0xffbe;

} // namespace

uint32_t KeysymForVirtualKey(uint32_t virtualKey)
{
    if (virtualKey >= vk::Key0 && virtualKey <= vk::Key0 + 9)
        return kKeysymDigit0 + (virtualKey - vk::Key0);
    if (virtualKey >= vk::KeyA && virtualKey <= vk::KeyA + 25)
        return kKeysymLowerA + (virtualKey - vk::KeyA);
    if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad9)
        return kKeysymKp0 + (virtualKey - vk::Numpad0);
    if (virtualKey >= vk::F1 && virtualKey <= vk::F24)
        return kKeysymF1 + (virtualKey - vk::F1);
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.virtualKey == virtualKey)
            return pair.keysym;
    }
    return 0;
}

uint32_t VirtualKeyForKeysym(uint32_t keysym)
{
    if (keysym >= kKeysymDigit0 && keysym <= kKeysymDigit0 + 9)
        return vk::Key0 + (keysym - kKeysymDigit0);
    if (keysym >= kKeysymLowerA && keysym <= kKeysymLowerA + 25)
        return vk::KeyA + (keysym - kKeysymLowerA);
    if (keysym >= kKeysymUpperA && keysym <= kKeysymUpperA + 25)
        return vk::KeyA + (keysym - kKeysymUpperA);
    if (keysym >= kKeysymKp0 && keysym <= kKeysymKp0 + 9)
        return vk::Numpad0 + (keysym - kKeysymKp0);
    if (keysym >= kKeysymF1 && keysym <= kKeysymF1 + (vk::F24 - vk::F1))
        return vk::F1 + (keysym - kKeysymF1);
    if (uint32_t named = VirtualKeyIn(kNamedKeys, keysym))
        return named;
    return VirtualKeyIn(kOtherKeysyms, keysym);
}

bool IsNumLockKey(uint32_t virtualKey)
{
    return (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad9) || virtualKey == vk::Decimal;
}

char UsCharacterForVirtualKey(uint32_t virtualKey)
{
    switch (virtualKey) {
    case vk::Oem1: return ';';
    case vk::OemPlus: return '=';
    case vk::OemComma: return ',';
    case vk::OemMinus: return '-';
    case vk::OemPeriod: return '.';
    case vk::Oem2: return '/';
    case vk::Oem3: return '`';
    case vk::Oem4: return '[';
    case vk::Oem5: return '\\';
    case vk::Oem6: return ']';
    case vk::Oem7: return '\'';
    case vk::Subtract: return '-';
    case vk::Divide: return '/';
    default: return 0;
    }
}

} // namespace jt6os
