/*
 * Reads and changes single INI values by path, and converts a value's text to and from numbers and
 * checksummed hex. Reads go through ReadValue, which loads and parses the whole file anew, so
 * nothing is shared between calls. A write loads the document, edits it in memory and stores it
 * whole. The text helpers touch no file and can be used on a document that the caller has loaded
 * once.
 */
#include "platform/os/ProfileFile.h"

#include "platform/os/ProfileStorage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace jt6os {

namespace {

// Accepts both letter cases, although EncodeProfileStruct writes only upper case; -1 marks any
// other character.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value of a key, quotes stripped, or nothing when the file cannot be
// read or has no such key.
std::optional<std::string> ReadValue(std::string_view section, std::string_view key, const std::string& path)
{
    const ProfileLoad load = LoadProfile(path);
    if (load.status != ProfileLoadStatus::Loaded)
        return std::nullopt;
    const auto value = load.document.Value(section, key);
    if (!value)
        return std::nullopt;
    // Copied into a string because the view points into load.document, which is destroyed on
    // return.
    return std::string(StripProfileQuotes(*value));
}

} // namespace

std::optional<int> ParseProfileInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Unsigned, so a long number wraps modulo 2^32 instead of overflowing a signed type:
    // "4294967295" comes out as -1.
    uint32_t value = 0;
    const std::size_t firstDigit = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        value = value * 10u + static_cast<uint32_t>(text[i++] - '0');
    // "abc" and a bare "-" end here, while "0x1234" has the digit 0 and yields 0.
    if (i == firstDigit)
        return std::nullopt;
    return static_cast<int>(negative ? 0u - value : value);
}

std::string_view StripProfileQuotes(std::string_view value)
{
    // The size test keeps a single quote character from serving as both ends; a pair of different
    // quotes is left in place.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string EncodeProfileStruct(std::span<const unsigned char> data)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * (data.size() + 1));
    unsigned sum = 0;
    for (const unsigned char b : data) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
        sum += b;
    }
    // Only the low eight bits of the sum are written: the bytes FF 02 add up to 0x101 and give
    // "FF0201".
    text += kDigits[(sum >> 4) & 0x0F];
    text += kDigits[sum & 0x0F];
    return text;
}

bool DecodeProfileStruct(std::string_view text, std::span<unsigned char> out)
{
    // The exact length also keeps the digit indexes below within the text; a one-byte struct needs
    // four characters.
    if (text.size() != 2 * (out.size() + 1))
        return false;
    // Decoded into a scratch buffer, so `out` is written only once the digits and the checksum
    // have passed.
    std::vector<unsigned char> bytes(out.size() + 1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[i] = static_cast<unsigned char>(hi << 4 | lo);
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i < out.size(); ++i)
        sum += bytes[i];
    if ((sum & 0xFF) != bytes.back())
        return false;
    std::copy(bytes.begin(), bytes.end() - 1, out.begin());
    return true;
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue, const std::string& path)
{
    const auto value = ReadValue(section, key, path);
    // Quotes are already stripped, so a value of "" counts as empty and gives the default, whereas
    // text without a number gives 0.
    if (!value || value->empty())
        return defaultValue;
    return ParseProfileInt(*value).value_or(0);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    const std::string& path)
{
    return ReadValue(section, key, path).value_or(std::string(defaultValue));
}

bool WritePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
                               std::optional<std::string_view> value, const std::string& path)
{
    ProfileLoad load = LoadProfile(path);
    // A missing file goes on with an empty document and is created by the store; an unreadable one
    // must stop here, or its content would be replaced unseen.
    if (load.status == ProfileLoadStatus::Unreadable)
        return false;
    ProfileDocument& doc = load.document;
    if (!key) {
        // Deleting what is not there is a success without a store, so the file is neither
        // rewritten nor created.
        if (!doc.RemoveSection(section))
            return true;
    } else if (!value) {
        if (!doc.RemoveKey(section, *key))
            return true;
    } else {
        doc.SetValue(section, *key, *value);
    }
    return StoreProfile(path, doc);
}

bool GetPrivateProfileStruct(std::string_view section, std::string_view key, std::span<unsigned char> out,
                             const std::string& path)
{
    const auto value = ReadValue(section, key, path);
    return value && DecodeProfileStruct(*value, out);
}

bool WritePrivateProfileStruct(std::string_view section, std::string_view key, std::span<const unsigned char> data,
                               const std::string& path)
{
    return WritePrivateProfileString(section, key, EncodeProfileStruct(data), path);
}

} // namespace jt6os
