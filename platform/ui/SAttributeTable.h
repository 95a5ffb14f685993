#pragma once

#include "platform/core/ResourcePack.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The markup attributes of a class, declared once in a table: each entry ties
// a name to a function that parses the value and hands it to a typed setter,
// and says whether a taken value needs the window laid out or repainted.
//
//   bool SButton::SetAttribute(std::string_view name, std::string_view value, bool loading)
//   {
//       static constexpr SAttributeEntry<SButton> kAttributes[] = {
//           {"accel", [](SButton& b, std::string_view v, bool) { b.SetAccel(v); return true; }},
//           {"animateStep", [](SButton& b, std::string_view v, bool) { ... return true; }},
//       };
//       if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
//           return *taken;
//       return SWindow::SetAttribute(name, value, loading);
//   }
//
// The table lives inside SetAttribute, so its functions may use the class's
// private members; it is a constant array, built at compile time. A lookup
// scans it comparing names without regard to case and allocates nothing.
namespace SOUI {

// What the object does once an entry took a value outside loading (while an
// object is built from markup, layout and painting wait for the end).
enum class AttrEffect : std::uint8_t {
    None,
    Repaint,         // the window repaints
    Relayout,        // the window's host lays out again
    RelayoutRepaint, // both, layout first
};

template <class T>
struct SAttributeEntry {
    std::string_view name;
    // Parses `value` and sets it on `object`; false for a value it does not
    // accept (the function logs what deserves a log). `loading` is
    // SetAttribute's flag, for the few attributes that act on it themselves.
    bool (*set)(T& object, std::string_view value, bool loading);
    AttrEffect effect = AttrEffect::None;
};

// The entry named `name` (without regard to case), or nullptr.
template <class T, std::size_t N>
constexpr const SAttributeEntry<T>* FindAttribute(const SAttributeEntry<T> (&table)[N], std::string_view name)
{
    for (const SAttributeEntry<T>& entry : table)
        if (EqualsNoCase(entry.name, name))
            return &entry;
    return nullptr;
}

// The table step of a SetAttribute: std::nullopt when `table` has no entry
// `name` (SetAttribute then asks its base class), else whether the entry took
// the value. A value taken outside loading has the entry's effect applied
// through object.ApplyAttributeEffect (SWindow); objects without one (skins,
// layout parameters) have no effects.
template <class T, std::size_t N>
std::optional<bool> SetFromTable(const SAttributeEntry<T> (&table)[N], T& object, std::string_view name,
                                 std::string_view value, bool loading)
{
    const SAttributeEntry<T>* entry = FindAttribute(table, name);
    if (!entry)
        return std::nullopt;
    if (!entry->set(object, value, loading))
        return false;
    if constexpr (requires { object.ApplyAttributeEffect(entry->effect); })
        if (!loading && entry->effect != AttrEffect::None)
            object.ApplyAttributeEffect(entry->effect);
    return true;
}

} // namespace SOUI
