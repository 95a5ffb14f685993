#pragma once

#include "platform/core/ResourcePack.h"

#include <span>
#include <string_view>

// The board's 61 built-in sounds. One table, in a fixed order, names every
// sound by its caption and by the clip it plays; its order fixes the five
// tabs, the order of the buttons in each tab and every button's id. That id
// (3600-3608 Host, 3800-3809 MC, 4000-4015 Humor, 4200-4215 Human,
// 4400-4409 Living) is the sound's key everywhere: its button, its global
// hotkey and its hotkey assignment in the settings file.

// One built-in sound.
struct SoundEntry {
    // The button's caption, in Chinese; also the key under which the English
    // translation table holds the English caption.
    std::string_view caption;
    // Lower-case name of the clip: the name of a "WAVE" resource, matched
    // without regard to case.
    std::string_view resourceName;
};

// One tab of the board: a contiguous slice of the table.
struct SoundCategory {
    std::string_view title;      // tab title, "Host" ... "Living"
    std::string_view scrollView; // name of the tab's scroll view in the main window's layout
    int firstId;                 // id of the slice's first sound; the entry at position i has firstId + i
    std::span<const SoundEntry> entries;
};

// The resource type of every clip.
inline constexpr std::string_view kClipResourceType = "WAVE";

class SoundCatalogue {
public:
    // All 61 entries in table order.
    static std::span<const SoundEntry> Entries();
    // The five categories in tab order.
    static std::span<const SoundCategory> Categories();

    // The entry of a button id, or nullptr for an id outside the five slices.
    [[nodiscard]] static const SoundEntry* EntryById(int id);
    // The clip name of a button id; empty for an id that names no sound.
    [[nodiscard]] static std::string_view ResourceNameById(int id);

    // The "WAVE" resource of that name in `pack` (case-insensitive), or
    // nullptr. Its bytes are used in place.
    [[nodiscard]] static const SOUI::ResourceEntry* FindClip(const SOUI::ResourcePack& pack,
                                                             std::string_view resourceName);
    // The clip's bytes, in place; empty when the clip is missing or empty.
    [[nodiscard]] static std::span<const unsigned char> ClipBytes(const SOUI::ResourcePack& pack,
                                                                  std::string_view resourceName);
};
