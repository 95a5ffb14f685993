/*
 * Edits an inherited font according to a comma-separated attribute, and remembers measured text
 * extents. ApplyFontModifiers changes the given description in place. STextExtentCache::Get builds
 * a key from text, font and wrapping width, and calls `measure` when no entry equals it. The hash
 * mixes in all fields that the key's equality compares.
 */
#include "platform/ui/SFont.h"

#include "platform/ui/TextParse.h"

#include <functional>

namespace SOUI {

void ApplyFontModifiers(SFontDesc& font, std::string_view spec)
{
    // Items apply from left to right, so order counts: from any start, "size:20,adding:-4" gives
    // 16 while "adding:-4,size:20" gives 20.
    while (!spec.empty()) {
        std::size_t comma = spec.find(',');
        std::string_view item = text::Trim(spec.substr(0, comma));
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
            // A change that would bring the size to 0 or below is dropped, not clamped: -12 leaves
            // size 12 as it is.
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

std::size_t STextExtentCache::KeyHash::operator()(const Key& key) const
{
    const SFontDesc& f = key.font;
    std::size_t h = std::hash<std::string>{}(key.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(f.face));
    mix(std::size_t(f.size));
    mix(std::size_t(f.bold) | std::size_t(f.italic) << 1 | std::size_t(f.underline) << 2 | std::size_t(f.strike) << 3);
    mix(std::size_t(unsigned(key.maxWidth)));
    return h;
}

CSize STextExtentCache::Get(std::string_view text, const SFontDesc& font, int maxWidth, const Measure& measure)
{
    // A width of 0 or below means no wrapping, whatever its value.
    Key key{std::string(text), font, maxWidth > 0 ? maxWidth : 0};
    if (const auto found = extents_.find(key); found != extents_.end())
        return found->second;
    // Checked on a miss, before inserting, so the map stays within kCapacity. Extents are returned
    // by value, so clearing invalidates no caller's result.
    if (extents_.size() >= kCapacity)
        extents_.clear();
    const CSize extent = measure(text, font, maxWidth);
    extents_.emplace(std::move(key), extent);
    return extent;
}

} // namespace SOUI
