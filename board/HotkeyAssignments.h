#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

// A global hotkey: modifier flags in the high 16 bits (1 Alt, 2 Ctrl,
// 4 Shift) and the Windows virtual-key code in the low 16 bits.
using HotkeyCode = uint32_t;

inline constexpr uint32_t kHotkeyAlt = 1;
inline constexpr uint32_t kHotkeyCtrl = 2;
inline constexpr uint32_t kHotkeyShift = 4;

inline constexpr HotkeyCode MakeHotkeyCode(uint32_t modifiers, uint32_t virtualKey)
{
    return modifiers << 16 | (virtualKey & 0xFFFF);
}
inline constexpr uint32_t HotkeyModifiers(HotkeyCode code) { return code >> 16; }
inline constexpr uint32_t HotkeyVirtualKey(HotkeyCode code) { return code & 0xFFFF; }

// Which sound each global hotkey plays: button id -> code, iterated in
// ascending id, at most one code per id, never a code of 0. Two ids may hold
// the same code when the settings file says so; the board's own editing
// refuses that through CodeInUse. The map does not save itself: the settings
// functions (BoardSettings.h) wrap the edits that must reach the file.
class HotkeyAssignments {
public:
    using Map = std::map<int32_t, HotkeyCode>;

    // The id's code, or 0 when it has none.
    HotkeyCode CodeOf(int32_t id) const;
    // Stores or replaces the id's code; a code of 0 removes the id instead.
    // Returns whether the map changed.
    bool Set(int32_t id, HotkeyCode code);
    // Removes the id's entry; false when it had none.
    bool Remove(int32_t id);
    // Whether code is not 0 and an id other than `id` holds it.
    bool CodeInUse(HotkeyCode code, int32_t id) const;

    std::size_t size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }
    Map::const_iterator begin() const { return map_.begin(); }
    Map::const_iterator end() const { return map_.end(); }
    void Clear() { map_.clear(); }

private:
    Map map_;
};
