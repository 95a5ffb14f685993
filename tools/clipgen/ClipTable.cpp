/*
 * Builds the clip table from the CLIP entries of ClipList.def and renders an entry by running its
 * recipe and then mastering the result.
 */
#include "tools/clipgen/ClipTable.h"

#include "tools/clipgen/Mastering.h"
#include "tools/clipgen/Recipes.h"

#include <cctype>

namespace clipgen {

namespace {
// Each entry becomes one row, with its name turned into a string and its recipe into a function
// pointer.
constexpr ClipSpec kClips[] = {
#define CLIP(id, name, caption, english, recipe) {id, #name, caption, english, &recipe},
#include "tools/clipgen/ClipList.def"
#undef CLIP
};
} // namespace

std::span<const ClipSpec> clipTable() { return kClips; }

std::string resourceName(const ClipSpec& clip)
{
    std::string upper(clip.name);
    // std::toupper is undefined for negative values, hence the cast through unsigned char.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

Signal renderClip(const ClipSpec& clip)
{
    Rng rng(static_cast<std::uint64_t>(clip.id));
    Signal s = clip.recipe(rng);
    master(s);
    return s;
}

} // namespace clipgen
