/*
 * Applies a comma-separated list of modifiers to a font in place, from left to right, so each item
 * works on what the earlier ones left. Items without a colon, unknown keys and sizes that do not
 * parse leave the font unchanged.
 */
#include "platform/ui/SFont.h"

#include "platform/ui/TextParse.h"

namespace SOUI {

void ApplyFontModifiers(SFontDesc& font, std::string_view spec)
{
    while (!spec.empty()) {
        std::size_t comma = spec.find(',');
        std::string_view item = text::Trim(spec.substr(0, comma));
        // Without a further comma the rest becomes empty, which ends the loop.
        spec = comma == std::string_view::npos ? std::string_view{} : spec.substr(comma + 1);
        std::size_t colon = item.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string key = text::ToLower(text::Trim(item.substr(0, colon)));
        std::string_view value = text::Trim(item.substr(colon + 1));
        int n = 0;
        if (key == "face") {
            if (!value.empty())
                font.face = value;
        } else if (key == "size") {
            if (text::ParseInt(value, n) && n > 0)
                font.size = n;
        } else if (key == "adding") {
            // From size 12, "adding:-2" gives 10, while "adding:-12" would give 0 and is ignored.
            if (text::ParseInt(value, n) && font.size + n > 0)
                font.size += n;
        } else if (key == "bold") {
            font.bold = text::ParseBool(value);
        } else if (key == "italic") {
            font.italic = text::ParseBool(value);
        } else if (key == "underline") {
            font.underline = text::ParseBool(value);
        } else if (key == "strike") {
            font.strike = text::ParseBool(value);
        }
    }
}

} // namespace SOUI
