#pragma once

#include <cstdint>
#include <string_view>

namespace SOUI {

// A straight (not premultiplied) RGBA colour. Alpha 0 means "no colour": a
// window does not fill a background or draw text with it.
struct SColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr bool IsValid() const { return a != 0; }
    // 0xAARRGGBB.
    constexpr std::uint32_t ToArgb() const
    {
        return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
    }
    friend constexpr bool operator==(const SColor&, const SColor&) = default;
};

constexpr SColor RGBA(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) { return {r, g, b, a}; }

// Parses the colour notations of the markup: "#rgb", "#rrggbb", "#rrggbbaa"
// (alpha last), "rgb(r,g,b)" and "rgba(r,g,b,a)" with decimal parts. Returns
// false and leaves `out` alone for anything else. References to the colour
// table ("@color/name") are resolved by the UI definition, not here.
[[nodiscard]] bool ParseColor(std::string_view text, SColor& out);

} // namespace SOUI
