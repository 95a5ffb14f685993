#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jt6os {

// How the bytes of a profile (INI) file encode its text.
enum class ProfileEncoding {
    Utf16Le,     // byte-order mark FF FE, then UTF-16LE: the form the program writes
    Utf16Be,     // byte-order mark FE FF, then UTF-16BE: kept as it is when rewritten
    Utf8,        // no mark: UTF-8 or plain ASCII, as a file written by hand
    Utf8WithBom, // mark EF BB BF, then UTF-8
};

// A profile file's text as the program handles it: UTF-8, with the encoding
// the file had so that a rewrite keeps it.
struct ProfileText {
    ProfileEncoding encoding = ProfileEncoding::Utf16Le;
    std::string text;
};

// Decodes a file's bytes. UTF-8 files are taken byte for byte, so bytes that
// are not UTF-8 survive a rewrite unchanged. UTF-16 code units that do not
// pair up are kept as three-byte sequences of their own (generalised UTF-8),
// so they too survive a rewrite; a lone final byte of a UTF-16 file is dropped.
ProfileText DecodeProfileBytes(std::span<const unsigned char> bytes);

// The bytes of `text` in `encoding`, with its byte-order mark where it has one.
std::vector<unsigned char> EncodeProfileText(std::string_view text, ProfileEncoding encoding);

} // namespace jt6os
