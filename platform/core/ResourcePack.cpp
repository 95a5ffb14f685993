/*
 * Looks resources up by a linear scan of the pack, so the first of two entries that differ only in
 * case wins. Only A to Z are folded, by hand, so the locale never affects a match.
 */
#include "platform/core/ResourcePack.h"

namespace SOUI {

namespace {
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

const ResourceEntry* FindResource(const ResourcePack& pack, std::string_view type, std::string_view name)
{
    for (const ResourceEntry& entry : pack.all())
        if (EqualsNoCase(entry.type, type) && EqualsNoCase(entry.name, name))
            return &entry;
    return nullptr;
}

} // namespace SOUI
