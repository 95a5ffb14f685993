#pragma once

#include "platform/os/ProfileText.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jt6os {

// A profile (INI) file in memory, edited the way the Windows profile functions
// edit one: "[section]" header lines and "key=value" lines; section and key
// names are matched without regard to ASCII case and without the blanks around
// them; every other line (comments, blank lines, lines before the first
// section, text that is no key) is kept as it stands. When a name occurs more
// than once, the first section of that name and the first key in it count.
class ProfileDocument {
public:
    explicit ProfileDocument(ProfileEncoding encoding = ProfileEncoding::Utf16Le);

    // A document from a file's bytes (see DecodeProfileBytes); lines may end in
    // CR LF, LF or CR.
    static ProfileDocument Parse(std::span<const unsigned char> bytes);
    // The file's bytes: the encoding's byte-order mark, then every line
    // followed by CR LF.
    std::vector<unsigned char> Serialize() const;

    ProfileEncoding Encoding() const { return encoding_; }

    // The value of a key, without the blanks around it, or nothing when the
    // section or the key does not exist. Views returned by Value and Entries
    // stay valid until the document changes.
    std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
    // Every key of a section with its value, in file order (empty when there
    // is no such section).
    std::vector<std::pair<std::string_view, std::string_view>> Entries(std::string_view section) const;
    bool HasSection(std::string_view section) const;

    // Replaces the key's value in place, or adds "key=value" after the last
    // key of the section, or adds the section at the end of the document.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of that key from the section; false when it had none.
    bool RemoveKey(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines; false when there
    // was none.
    bool RemoveSection(std::string_view section);

private:
    struct Range {
        std::size_t header; // index of the header line
        std::size_t end;    // one past the last line of the section
    };

    std::optional<Range> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;

    ProfileEncoding encoding_;
    std::vector<std::string> lines_;
};

} // namespace jt6os
