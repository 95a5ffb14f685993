// The program's own sound table under another class name, so that a board
// executable of the benchmarks can put a larger table of its own in its place
// (ScaledCatalogue.cpp) and still read the 61 built-in sounds.
#define SoundCatalogue BuiltInSoundCatalogue
#include "board/SoundCatalogue.cpp"
#undef SoundCatalogue

#include "bench/app/ScaledCatalogue.h"

std::span<const SoundCategory> BuiltInCategories() { return BuiltInSoundCatalogue::Categories(); }

const SOUI::ResourceEntry* BuiltInFindClip(const SOUI::ResourcePack& pack, std::string_view resourceName)
{
    return BuiltInSoundCatalogue::FindClip(pack, resourceName);
}

std::span<const unsigned char> BuiltInClipBytes(const SOUI::ResourcePack& pack, std::string_view resourceName)
{
    return BuiltInSoundCatalogue::ClipBytes(pack, resourceName);
}
