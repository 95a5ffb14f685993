#pragma once

#include "platform/ui/SGeometry.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace SOUI {

// A font as the markup describes it. Sizes are pixel heights.
struct SFontDesc {
    std::string face;
    int size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    friend bool operator==(const SFontDesc&, const SFontDesc&) = default;
};

// Applies a "font" attribute to `font`, which starts as the inherited font:
// comma-separated modifiers "face:<name>", "size:<n>", "adding:<+n|-n>" (adds
// to the size), "bold:<0|1>", "italic:<0|1>", "underline:<0|1>",
// "strike:<0|1>". Unknown modifiers are ignored; an empty value changes
// nothing.
void ApplyFontModifiers(SFontDesc& font, std::string_view spec);

// Text extents already measured, by text, font and wrapping width: layout asks
// for the same few strings many times, and the backend's measurement is the
// costly part. Holds at most kCapacity extents and starts over when full.
// Single-threaded, like the toolkit that owns it.
class STextExtentCache {
public:
    static constexpr std::size_t kCapacity = 4096;
    using Measure = std::function<CSize(std::string_view text, const SFontDesc& font, int maxWidth)>;

    // The extent of `text`: the one stored, or what `measure` gives, stored.
    CSize Get(std::string_view text, const SFontDesc& font, int maxWidth, const Measure& measure);
    std::size_t size() const { return extents_.size(); }

private:
    struct Key {
        std::string text;
        SFontDesc font;
        int maxWidth;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    std::unordered_map<Key, CSize, KeyHash> extents_;
};

} // namespace SOUI
