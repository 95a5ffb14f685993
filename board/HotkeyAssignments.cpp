/*
 * Edits and queries the map from id to code, with 0 meaning no hotkey both in arguments and in
 * results.
 */
#include "board/HotkeyAssignments.h"

HotkeyCode HotkeyAssignments::CodeOf(int32_t id) const
{
    const auto it = map_.find(id);
    return it == map_.end() ? 0 : it->second;
}

bool HotkeyAssignments::Set(int32_t id, HotkeyCode code)
{
    if (code == 0)
        return Remove(id);
    // An existing entry is left alone here, so its old code can still be compared below; setting
    // the same code again returns false.
    const auto [it, inserted] = map_.try_emplace(id, code);
    if (inserted)
        return true;
    const bool changed = it->second != code;
    it->second = code;
    return changed;
}

bool HotkeyAssignments::Remove(int32_t id) { return map_.erase(id) != 0; }

bool HotkeyAssignments::CodeInUse(HotkeyCode code, int32_t id) const
{
    if (code == 0)
        return false;
    for (const auto& [otherId, otherCode] : map_) {
        if (otherId != id && otherCode == code)
            return true;
    }
    return false;
}
