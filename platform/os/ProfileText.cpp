/*
 * Converts the bytes of a profile file to UTF-8 text and back, with the byte-order mark deciding
 * the encoding. DecodeProfileBytes drops the mark and EncodeProfileText writes it anew. UTF-8
 * content is copied unchecked both ways; only UTF-16 is converted, through AppendUtf8 in one
 * direction and NextCodePoint in the other. Those two must agree on unpaired surrogates, which
 * both let through as three-byte sequences, or such units would not survive a rewrite.
 */
#include "platform/os/ProfileText.h"

#include <cstdint>

namespace jt6os {

namespace {

// The size of the value picks one to four bytes; U+20AC, for example, becomes E2 82 AC. Surrogate
// values are not rejected, because the decoder passes unpaired ones in.
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Byte order is applied only here, so the mark 0xFEFF comes out as FF FE or FE FF by the same
// route as the text.
void AppendUnit(std::vector<unsigned char>& out, uint16_t unit, bool bigEndian)
{
    const auto low = static_cast<unsigned char>(unit & 0xFF);
    const auto high = static_cast<unsigned char>(unit >> 8);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
}

// Reads one code point of generalised UTF-8 at text[i], moving i past it.
// A byte that starts no valid sequence yields U+FFFD and moves one byte.
uint32_t NextCodePoint(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    // The smallest value that needs this many bytes. It exposes overlong forms: C0 80 decodes to
    // 0, which is below 0x80, and is refused.
    uint32_t least = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    // i + extra is the index of the last byte the sequence needs. A text ending in E2 82 fails
    // here, and each of the two bytes becomes its own U+FFFD.
    if (i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        // Only the lead byte is skipped, so a valid character behind it is not lost: E2 41 42
        // gives U+FFFD, "A", "B".
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Surrogates pass on purpose: ED A0 80 returns 0xD800, which goes back into the file as the
    // unit it came from.
    if (cp < least || cp > 0x10FFFF) {
        ++i;
        return 0xFFFD;
    }
    i += 1 + extra;
    return cp;
}

} // namespace

ProfileText DecodeProfileBytes(std::span<const unsigned char> bytes)
{
    ProfileText result;
    const bool littleEndian = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool bigEndian = bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (littleEndian || bigEndian) {
        result.encoding = littleEndian ? ProfileEncoding::Utf16Le : ProfileEncoding::Utf16Be;
        // The division drops an odd last byte: a 7-byte file has 5 bytes after the mark and so 2
        // units.
        const std::size_t units = (bytes.size() - 2) / 2;
        // Place of the high byte within a unit; the low byte takes the other place, which 3 -
        // highByte works out in unitAt.
        const std::size_t highByte = littleEndian ? 1 : 0;
        const auto unitAt = [&](std::size_t u) {
            return static_cast<uint16_t>(bytes[2 + 2 * u + highByte] << 8 | bytes[3 + 2 * u - highByte]);
        };
        result.text.reserve(units);
        for (std::size_t u = 0; u < units; ++u) {
            const uint16_t unit = unitAt(u);
            // A high surrogate is joined only with a low one right after it: D83D DE00 gives
            // 0x10000 + 0xF400 + 0x200 = U+1F600. Otherwise the unit is written by itself and the
            // next one is examined afresh.
            if (unit >= 0xD800 && unit < 0xDC00 && u + 1 < units) {
                const uint16_t low = unitAt(u + 1);
                if (low >= 0xDC00 && low < 0xE000) {
                    AppendUtf8(result.text, 0x10000 + ((unit - 0xD800u) << 10) + (low - 0xDC00u));
                    ++u;
                    continue;
                }
            }
            AppendUtf8(result.text, unit);
        }
        return result;
    }
    std::size_t skip = 0;
    result.encoding = ProfileEncoding::Utf8;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        result.encoding = ProfileEncoding::Utf8WithBom;
        skip = 3;
    }
    result.text.assign(reinterpret_cast<const char*>(bytes.data()) + skip, bytes.size() - skip);
    return result;
}

std::vector<unsigned char> EncodeProfileText(std::string_view text, ProfileEncoding encoding)
{
    std::vector<unsigned char> out;
    if (encoding != ProfileEncoding::Utf16Le && encoding != ProfileEncoding::Utf16Be) {
        out.reserve(3 + text.size());
        if (encoding == ProfileEncoding::Utf8WithBom) {
            for (const unsigned char b : {0xEF, 0xBB, 0xBF})
                out.push_back(b);
        }
        for (const char c : text)
            out.push_back(static_cast<unsigned char>(c));
        return out;
    }
    const bool bigEndian = encoding == ProfileEncoding::Utf16Be;
    // Enough for any text, since no sequence yields more units than it has bytes: four bytes make
    // two units, and a bad byte makes one.
    out.reserve(2 + 2 * text.size());
    AppendUnit(out, 0xFEFF, bigEndian);
    for (std::size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodePoint(text, i);
        // Reverses the joining done by the decoder: U+1F600 less 0x10000 is 0xF600, whose upper
        // bits give D83D and whose low ten bits give DE00.
        if (cp >= 0x10000) {
            AppendUnit(out, static_cast<uint16_t>(0xD800 + ((cp - 0x10000) >> 10)), bigEndian);
            AppendUnit(out, static_cast<uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)), bigEndian);
        } else {
            AppendUnit(out, static_cast<uint16_t>(cp), bigEndian);
        }
    }
    return out;
}

} // namespace jt6os
