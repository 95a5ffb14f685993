/*
 * Converts hotkeys between modifier flags plus a virtual-key code and the portal's trigger text,
 * with XKB keysyms as the step in between. Writing goes from virtual key to keysym to name, with
 * the modifiers put in front. Reading cuts the text at '+', takes the last part as the key and the
 * others as modifiers. TriggerBinds compares by reading the desktop's text first, so differences
 * in spelling or modifier order do not matter.
 */
#include "platform/os/PortalTriggers.h"

#include "platform/os/IGlobalHotkeys.h"
#include "platform/os/VirtualKeys.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace jt6os {
namespace {

// One spelling of a modifier. Several rows may share a flag: reading accepts each spelling,
// writing uses the first four rows.
struct ModifierName {
    std::string_view name;
    uint32_t flag;
};

// The portal's names first, in the order a trigger lists them; then the
// names Qt's key sequences use. "NUM" / "Num" marks a keypad key.
constexpr std::array kModifiers{
    ModifierName{"CTRL", hotkey_mod::Control},    ModifierName{"ALT", hotkey_mod::Alt},
    ModifierName{"SHIFT", hotkey_mod::Shift},     ModifierName{"LOGO", hotkey_mod::Win},
    ModifierName{"CONTROL", hotkey_mod::Control}, ModifierName{"META", hotkey_mod::Win},
    ModifierName{"SUPER", hotkey_mod::Win},
};
// Kept out of kModifiers because it has no hotkey_mod flag: it changes which key is meant.
constexpr std::string_view kKeypadModifier = "NUM";
// A flag outside this mask makes PortalTriggerForHotkey give up rather than write a trigger that
// lacks it.
constexpr uint32_t kKnownModifiers = hotkey_mod::Alt | hotkey_mod::Control | hotkey_mod::Shift | hotkey_mod::Win;

// Qt's names of keys whose XKB name differs.
struct KeyAlias {
    std::string_view qtName;
    uint32_t virtualKey;
};
constexpr std::array kQtKeyNames{
    KeyAlias{"Esc", vk::Escape},     KeyAlias{"Enter", vk::Return},      KeyAlias{"PgUp", vk::Prior},
    KeyAlias{"PgDown", vk::Next},    KeyAlias{"Ins", vk::Insert},        KeyAlias{"Del", vk::Delete},
    KeyAlias{"Backspace", vk::Back}, KeyAlias{"ScrollLock", vk::Scroll}, KeyAlias{"NumLock", vk::NumLock},
    KeyAlias{"Menu", vk::Apps},
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes must match first, since std::equal reads as many characters from b as a has. The
    // casts keep std::toupper defined for negative chars.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The parts of a trigger. A part holds at least one character, so in
// "Ctrl++" the last part is the key '+'.
std::vector<std::string_view> SplitTrigger(std::string_view trigger)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start < trigger.size()) {
        // Searching from start + 1 keeps a '+' that opens a part. In "Ctrl++" the first part ends
        // at 4, the next starts at 5 and is "+".
        size_t end = trigger.find('+', start + 1);
        if (end == std::string_view::npos)
            end = trigger.size();
        parts.push_back(trigger.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The virtual key a Qt or XKB key name stands for; the keypad modifier turns
// a digit into a keypad digit and the operators into the keypad's.
uint32_t VirtualKeyForName(std::string_view name, bool keypad)
{
    for (const KeyAlias& alias : kQtKeyNames) {
        if (EqualsIgnoringCase(alias.qtName, name))
            return alias.virtualKey;
    }
    // A printable ASCII character is its own keysym ("+", "1" in Qt's text).
    const bool character = name.size() == 1 && name[0] > 0x20 && name[0] < 0x7f;
    // xkbcommon needs a terminated string, which a string_view does not promise.
    const std::string text(name);
    xkb_keysym_t keysym = character ? xkb_keysym_t(name[0]) : xkb_keysym_from_name(text.c_str(), XKB_KEYSYM_NO_FLAGS);
    // The exact spelling goes first because some keysym names differ only in case.
    if (keysym == XKB_KEY_NoSymbol)
        keysym = xkb_keysym_from_name(text.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
    if (keysym == XKB_KEY_NoSymbol)
        return 0;
    uint32_t virtualKey = VirtualKeyForKeysym(keysym);
    if (keypad) {
        // Relies on both digit ranges being consecutive: with "Num+3", Key0 + 3 becomes Numpad0 +
        // 3. Keys without a keypad counterpart here keep their code.
        if (virtualKey >= vk::Key0 && virtualKey <= vk::Key0 + 9)
            return vk::Numpad0 + (virtualKey - vk::Key0);
        switch (keysym) {
        case XKB_KEY_asterisk: return vk::Multiply;
        case XKB_KEY_plus: return vk::Add;
        case XKB_KEY_minus: return vk::Subtract;
        case XKB_KEY_period: return vk::Decimal;
        case XKB_KEY_slash: return vk::Divide;
        default: break;
        }
    }
    return virtualKey;
}

} // namespace

std::string PortalTriggerForHotkey(uint32_t modifiers, uint32_t virtualKey)
{
    const uint32_t keysym = KeysymForVirtualKey(virtualKey);
    if ((modifiers & ~kKnownModifiers) || keysym == 0)
        return {};
    char name[64] = {};
    if (xkb_keysym_get_name(keysym, name, sizeof name) <= 0)
        return {};
    std::string trigger;
    // Stops before the alias rows, which would write a flag's name a second time. The table's
    // order decides the text: Shift and Control with F5 give "CTRL+SHIFT+F5".
    for (size_t i = 0; i < 4; ++i) {
        if (modifiers & kModifiers[i].flag) {
            trigger += kModifiers[i].name;
            trigger += '+';
        }
    }
    return trigger + name;
}

// The output arguments are written only on success.
bool HotkeyForPortalTrigger(std::string_view trigger, uint32_t& modifiers, uint32_t& virtualKey)
{
    const std::vector<std::string_view> parts = SplitTrigger(trigger);
    if (parts.empty())
        return false;
    uint32_t flags = 0;
    bool keypad = false;
    // Everything before the last part must be a modifier, so "CTRL+a+b" fails at "a". A repeated
    // modifier is harmless, as the flags are ORed.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (EqualsIgnoringCase(parts[i], kKeypadModifier)) {
            keypad = true;
            continue;
        }
        auto modifier = std::find_if(kModifiers.begin(), kModifiers.end(),
                                     [&](const ModifierName& m) { return EqualsIgnoringCase(m.name, parts[i]); });
        if (modifier == kModifiers.end())
            return false;
        flags |= modifier->flag;
    }
    const uint32_t key = VirtualKeyForName(parts.back(), keypad);
    if (key == 0)
        return false;
    modifiers = flags;
    virtualKey = key;
    return true;
}

bool TriggerBinds(std::string_view reported, uint32_t modifiers, uint32_t virtualKey)
{
    uint32_t reportedModifiers = 0;
    uint32_t reportedKey = 0;
    if (!HotkeyForPortalTrigger(reported, reportedModifiers, reportedKey) || reportedModifiers != modifiers)
        return false;
    if (reportedKey == virtualKey)
        return true;
    // The leniency runs one way: Numpad0 + 1 asked for and Key0 + 1 reported is a match, the
    // reverse is not.
    if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad9)
        return reportedKey == vk::Key0 + (virtualKey - vk::Numpad0);
    return virtualKey == vk::Decimal && reportedKey == vk::OemPeriod;
}

} // namespace jt6os
