#pragma once

#include "platform/ui/SColor.h"
#include "platform/ui/TextParse.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

// Lookups the stock controls share while they read their markup (not part of
// the API).
namespace SOUI {

class SSkinObjBase;

namespace controls {

// The skin of that name in the application's UI definition, or nullptr.
SSkinObjBase* FindSkin(std::string_view name);
// The same, logging "<what> not in the skin table: <name>" when there is none.
SSkinObjBase* FindSkinLogged(std::string_view name, std::string_view what);
// A colour attribute ("@color/name" or a colour notation); false when bad.
[[nodiscard]] bool ParseColorAttr(std::string_view value, SColor& out);
// "@string/name" resolved through the string table; other text as is.
std::string ResolveText(std::string_view value);
// Translates a text of a window in the translation context of its host.
std::string TranslateText(std::string_view context, std::string_view text);

// Entry functions for attribute tables (SAttributeTable.h) that parse a value
// of one kind and hand it to the typed setter `Set` of the object's class:
//   {"hotTrack", controls::SetFlag<&SListBox::SetHotTrack>}
// A value that does not parse is refused and the setter is not called.
template <auto Set>
bool SetBool(auto& object, std::string_view value, bool)
{
    (object.*Set)(text::ParseBool(value));
    return true;
}
// On for any value but empty and "0" (text::ParseFlag).
template <auto Set>
bool SetFlag(auto& object, std::string_view value, bool)
{
    (object.*Set)(text::ParseFlag(value));
    return true;
}
// A whole number of at least `Min`; a setter that returns bool may refuse it.
template <auto Set, int Min = std::numeric_limits<int>::min()>
bool SetInt(auto& object, std::string_view value, bool)
{
    int n = 0;
    if (!text::ParseInt(value, n) || n < Min)
        return false;
    if constexpr (std::is_same_v<decltype((object.*Set)(n)), bool>)
        return (object.*Set)(n);
    else
        (object.*Set)(n);
    return true;
}
// An opacity: a number 0..255.
template <auto Set>
bool SetAlpha(auto& object, std::string_view value, bool)
{
    int n = 0;
    if (!text::ParseInt(value, n) || n < 0 || n > 255)
        return false;
    (object.*Set)(static_cast<std::uint8_t>(n));
    return true;
}
// A colour attribute (ParseColorAttr).
template <auto Set>
bool SetColor(auto& object, std::string_view value, bool)
{
    SColor color;
    if (!ParseColorAttr(value, color))
        return false;
    (object.*Set)(color);
    return true;
}

} // namespace controls
} // namespace SOUI
