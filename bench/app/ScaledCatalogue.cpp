/*
 * Builds one table that repeats the built-in sounds JT6_BOARD_SCALE times and answers the
 * catalogue's lookups from it. Table() makes it at the first call; categories hold spans into
 * entries, and copied entries hold views into captions, so the table must stay unchanged and in
 * place afterwards. Clip lookups go past it to the built-in functions by resource name.
 */
#include "bench/app/ScaledCatalogue.h"

#include <deque>
#include <string>
#include <vector>

#ifndef JT6_BOARD_SCALE
#error "JT6_BOARD_SCALE: how many times the built-in sounds the board holds"
#endif

namespace {

struct ScaledTable {
    std::deque<std::string> captions; // stable addresses for the entries' views
    std::vector<SoundEntry> entries;
    std::vector<SoundCategory> categories;

    ScaledTable()
    {
        const auto builtIn = BuiltInCategories();
        std::vector<std::size_t> starts;
        for (const SoundCategory& category : builtIn) {
            starts.push_back(entries.size());
            for (int copy = 1; copy <= JT6_BOARD_SCALE; ++copy)
                for (const SoundEntry& entry : category.entries) {
                    if (copy == 1) {
                        entries.push_back(entry);
                        continue;
                    }
                    captions.push_back(std::string(entry.caption) + " " + std::to_string(copy));
                    entries.push_back({captions.back(), entry.resourceName});
                }
        }
        // Slices are cut once entries has its final size, since a growing vector moves its
        // elements and would leave earlier spans dangling. Two tabs of 2 and 3 sounds at scale 2
        // start at 0 and 4 and get the first ids 10000 and 10004.
        int firstId = kScaledFirstId;
        for (std::size_t i = 0; i < builtIn.size(); ++i) {
            const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : entries.size();
            const auto slice = std::span<const SoundEntry>(entries).subspan(starts[i], end - starts[i]);
            categories.push_back({builtIn[i].title, builtIn[i].scrollView, firstId, slice});
            firstId += static_cast<int>(slice.size());
        }
    }
};

const ScaledTable& Table()
{
    static const ScaledTable table;
    return table;
}

} // namespace

std::span<const SoundEntry> SoundCatalogue::Entries() { return Table().entries; }

std::span<const SoundCategory> SoundCatalogue::Categories() { return Table().categories; }

// Ids run without gaps in the order of entries, so 10004 is position 4; an id below kScaledFirstId
// or past the end gives null.
const SoundEntry* SoundCatalogue::EntryById(int id)
{
    const auto& entries = Table().entries;
    const int position = id - kScaledFirstId;
    return position >= 0 && position < static_cast<int>(entries.size()) ? &entries[std::size_t(position)] : nullptr;
}

std::string_view SoundCatalogue::ResourceNameById(int id)
{
    if (const SoundEntry* entry = EntryById(id))
        return entry->resourceName;
    return {};
}

// Clips are found by name, as the program finds them.
const SOUI::ResourceEntry* SoundCatalogue::FindClip(const SOUI::ResourcePack& pack, std::string_view resourceName)
{
    return BuiltInFindClip(pack, resourceName);
}

std::span<const unsigned char> SoundCatalogue::ClipBytes(const SOUI::ResourcePack& pack, std::string_view resourceName)
{
    return BuiltInClipBytes(pack, resourceName);
}
