#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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

// A combination the desktop binds to an id; a virtual key of 0 when nothing
// fires the id or the desktop's combination has no virtual-key name.
struct HotkeyCombination {
    uint32_t modifiers = 0;
    uint32_t virtualKey = 0;
    bool operator==(const HotkeyCombination&) const = default;
};

// Told on the UI thread, from its event loop, that the desktop bound the
// registered `id` anew (see DesktopBinding).
using BindingListener = std::function<void(int id)>;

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

    // Where the desktop decides which combination fires an id (a desktop
    // that keeps the program's shortcuts in its own settings): what it binds
    // to `id`, as of the last registration of `id` or the desktop's last
    // change, when that is not the combination `id` was registered with.
    // Registered ids fire on it; an id the desktop refused has a combination
    // without a key. Nothing where the id fires as registered or where the
    // service cannot tell (an X11 grab another program holds).
    virtual std::optional<HotkeyCombination> DesktopBinding(int id) const
    {
        static_cast<void>(id);
        return std::nullopt;
    }

    // Where the desktop can bind registered ids anew at any time (its
    // shortcut settings), `listener` hears of it; an empty one stops that.
    virtual void SetBindingListener(BindingListener listener) { static_cast<void>(listener); }
};

} // namespace jt6os
