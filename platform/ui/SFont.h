#pragma once

#include <string>
#include <string_view>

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

} // namespace SOUI
