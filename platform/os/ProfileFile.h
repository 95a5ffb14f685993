#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The profile (INI) file operations the program relies on, with the meaning
// the Windows profile functions give them. Files are UTF-16LE with a
// byte-order mark and CR LF line ends; a UTF-16BE file (mark FE FF) stays
// UTF-16BE, and files without a mark are read as UTF-8 or ASCII (as a file
// written by hand) and keep that encoding when written.
// Section and key names are matched without regard to case; everything else
// in a file is kept. Each write reads the file, changes it and replaces it
// atomically (see StoreProfile); a file that exists but cannot be read is
// never replaced, and the write fails.
namespace jt6os {

// GetPrivateProfileIntW: the key's value read as a decimal number (leading
// blanks, an optional sign, then digits up to the first other character:
// "12abc" is 12, "0x1234" is 0, "abc" is 0), or `defaultValue` when the
// file, the section or the key is missing or the value is empty.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue, const std::string& path);

// GetPrivateProfileStringW: the key's value without the blanks around it and
// without one pair of enclosing quotes ('...' or "..."), or `defaultValue`.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    const std::string& path);

// WritePrivateProfileStringW: writes key=value into the section, creating the
// section and the file as needed (a new file is UTF-16LE with its mark). No
// key deletes the whole section; a key with no value deletes the key.
[[nodiscard]] bool WritePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
                                             std::optional<std::string_view> value, const std::string& path);

// GetPrivateProfileStructW: fills `out` from a value of 2 * (out.size() + 1)
// hexadecimal digits, the bytes followed by their sum modulo 256. Fails, and
// leaves `out` alone, when the key is missing or the value has the wrong
// length, a character that is no hex digit or a wrong sum.
[[nodiscard]] bool GetPrivateProfileStruct(std::string_view section, std::string_view key, std::span<unsigned char> out,
                                           const std::string& path);

// WritePrivateProfileStructW: writes the bytes as upper-case hexadecimal
// digits followed by their checksum byte.
[[nodiscard]] bool WritePrivateProfileStruct(std::string_view section, std::string_view key,
                                             std::span<const unsigned char> data, const std::string& path);

// The parts of the above that work on a value's text, for callers that read
// a document once and take many values from it.

// The number at the start of `text` by the rules of GetPrivateProfileInt
// (wrapping modulo 2^32 as the Windows function does); nothing when `text`
// does not start with a number.
[[nodiscard]] std::optional<int> ParseProfileInt(std::string_view text);
// The value without one pair of enclosing quotes.
std::string_view StripProfileQuotes(std::string_view value);
// The struct value text of `data`.
std::string EncodeProfileStruct(std::span<const unsigned char> data);
// Decodes a struct value into `out`; false (and `out` untouched) when the
// text is not exactly such a value for out.size() bytes.
[[nodiscard]] bool DecodeProfileStruct(std::string_view text, std::span<unsigned char> out);

} // namespace jt6os
