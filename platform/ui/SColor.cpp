/*
 * Turns colour text into an SColor. ParseColor trims the text and chooses by its shape: a leading
 * # leads to HexDigits and a switch on the digit count, and the rest is lowercased and tried as
 * rgb( or rgba(, with Components reading the decimal parts. The result is written only after the
 * checks have passed, so a failed parse leaves the caller's colour unchanged.
 */
#include "platform/ui/SColor.h"

#include "platform/ui/TextParse.h"

#include <charconv>
#include <string>

namespace SOUI {

namespace {
bool HexDigits(std::string_view s, unsigned& out)
{
    if (s.empty())
        return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    // from_chars stops at the first character that is no hex digit, so the end is compared too;
    // otherwise "12g" would pass as 12.
    return ec == std::errc() && end == s.data() + s.size();
}

bool Components(std::string_view inner, int* parts, int count)
{
    int n = 0;
    while (n < count) {
        std::size_t comma = inner.find(',');
        std::string_view item = inner.substr(0, comma);
        int v = 0;
        // The range is checked while the value is still an int; narrowed to 8 bits first, 256
        // would become 0.
        if (!text::ParseInt(item, v) || v < 0 || v > 255)
            return false;
        parts[n++] = v;
        if (comma == std::string_view::npos)
            break;
        inner.remove_prefix(comma + 1);
    }
    return n == count;
}
} // namespace

bool ParseColor(std::string_view textIn, SColor& out)
{
    std::string_view s = text::Trim(textIn);
    if (s.size() > 1 && s.front() == '#') {
        std::string_view hex = s.substr(1);
        unsigned v = 0;
        if (!HexDigits(hex, v))
            return false;
        switch (hex.size()) {
        case 3:
            // Multiplying by 17 doubles a hex digit: 8 becomes 136, which is 0x88, and F becomes
            // 255.
            out = {std::uint8_t(((v >> 8) & 0xF) * 17), std::uint8_t(((v >> 4) & 0xF) * 17),
                   std::uint8_t((v & 0xF) * 17), 255};
            return true;
        case 6: out = {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), 255}; return true;
        case 8:
            out = {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
            return true;
        default: return false;
        }
    }
    std::string lower = text::ToLower(s);
    std::string_view l = lower;
    bool rgba = l.starts_with("rgba(");
    if ((rgba || l.starts_with("rgb(")) && l.back() == ')') {
        std::string_view inner = l.substr(rgba ? 5 : 4);
        inner.remove_suffix(1);
        // The preset 255 stays as the alpha for rgb(, which fills only the first three parts.
        int parts[4] = {0, 0, 0, 255};
        if (!Components(inner, parts, rgba ? 4 : 3))
            return false;
        out = {std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]), std::uint8_t(parts[3])};
        return true;
    }
    return false;
}

} // namespace SOUI
