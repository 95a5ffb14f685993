/*
 * Resolves text to a sound id by trying a decimal id, then a resource name, then a caption. 0
 * stands for no match in each helper, so FindSoundId can simply go on to its next reading. A
 * resource name on any entry thus wins over a caption on an earlier one.
 */
#include "board/SoundLookup.h"

#include "board/SoundCatalogue.h"
#include "platform/core/ResourcePack.h"
#include "platform/ui/SApplication.h"

#include <charconv>

namespace {

int IdOfNumber(std::string_view name)
{
    int id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The number must use up the whole text: "3602x" stops at the x and gives 0, so the text is
    // tried as a name instead.
    if (error != std::errc() || end != name.data() + name.size())
        return 0;
    // A well-formed number that is not in the catalogue also counts as no match.
    return SoundCatalogue::EntryById(id) ? id : 0;
}

// The id of each entry, walking the categories in board order.
template <typename Match>
int FindInCatalogue(Match&& matches)
{
    for (const SoundCategory& category : SoundCatalogue::Categories())
        for (std::size_t i = 0; i < category.entries.size(); ++i)
            if (matches(category.entries[i]))
                return category.firstId + static_cast<int>(i);
    return 0;
}

} // namespace

int FindSoundId(std::string_view name, const SOUI::ITextTranslator* english)
{
    if (name.empty())
        return 0;
    if (const int id = IdOfNumber(name))
        return id;
    if (const int id = FindInCatalogue([&](const SoundEntry& e) { return SOUI::EqualsNoCase(e.resourceName, name); }))
        return id;
    return FindInCatalogue([&](const SoundEntry& e) {
        if (e.caption == name)
            return true;
        const std::string translated = EnglishCaption(e.caption, english);
        return !translated.empty() && SOUI::EqualsNoCase(translated, name);
    });
}

std::string EnglishCaption(std::string_view caption, const SOUI::ITextTranslator* english)
{
    std::string out;
    if (!english || !english->Translate({}, caption, out))
        return {};
    return out;
}
