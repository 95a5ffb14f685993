#pragma once

#include "platform/ui/SColor.h"

#include <string>
#include <string_view>

// Lookups the stock controls share while they read their markup (not part of
// the API).
namespace SOUI {

class SSkinObjBase;

namespace controls {

// The skin of that name in the application's UI definition, or nullptr.
SSkinObjBase* FindSkin(std::string_view name);
// A colour attribute ("@color/name" or a colour notation); false when bad.
bool ParseColorAttr(std::string_view value, SColor& out);
// "@string/name" resolved through the string table; other text as is.
std::string ResolveText(std::string_view value);
// Translates a text of a window in the translation context of its host.
std::string TranslateText(std::string_view context, std::string_view text);

} // namespace controls
} // namespace SOUI
