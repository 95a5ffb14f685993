#pragma once

#include <cstdint>
#include <functional>
#include <string>

// System-wide hotkeys: key combinations that reach the program while any
// other program has the keyboard focus.
//
// Combinations are named as on Windows: a virtual-key code (VirtualKeys.h)
// and modifier flags. A service is created and used on the UI thread, and it
// must be destroyed before the QGuiApplication it was created under.
namespace jt6os {

// Modifier flags of a combination.
namespace hotkey_mod {
constexpr uint32_t Alt = 1;
constexpr uint32_t Control = 2;
constexpr uint32_t Shift = 4;
constexpr uint32_t Win = 8;
} // namespace hotkey_mod

// Receives a pressed hotkey on the UI thread: its registration id and the
// modifiers and virtual key it was registered with. It may register and
// unregister hotkeys, but must not destroy the service that calls it.
using HotkeySink = std::function<void(int id, uint32_t modifiers, uint32_t virtualKey)>;

// The text a desktop shows for the hotkey of `id` in its shortcut settings
// (services whose desktop lists the program's shortcuts ask for it).
using HotkeyDescriber = std::function<std::string(int id)>;

class IGlobalHotkeys {
public:
    virtual ~IGlobalHotkeys() = default;

    // Whether the desktop session lets the program hold global hotkeys at all.
    virtual bool Available() const = 0;

    // Takes the combination for `id`. Fails when the service is unavailable,
    // when `id` is already registered, when the modifiers hold a flag other
    // than the four above, when the key has no place on the keyboard, or when
    // the combination is held by another id or another program. A failed
    // registration leaves nothing behind.
    [[nodiscard]] virtual bool Register(int id, uint32_t modifiers, uint32_t virtualKey) = 0;

    // Releases the combination of `id`; false when `id` is not registered.
    // Once it returns, other programs can take the combination.
    [[nodiscard]] virtual bool Unregister(int id) = 0;
};

} // namespace jt6os
