// The profile parser and editor: a document read from any bytes writes out
// as a file that reads back as the same document, and edits through the
// editor are found again after a write and a read.
#include "QuietLog.h"
#include "platform/os/ProfileDocument.h"
#include "platform/os/ProfileFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdlib>

using jt6os::ProfileDocument;

namespace {

// Names and values the editor must find again exactly: letters and digits.
std::string PlainText(FuzzedDataProvider& in, std::size_t longest)
{
    // The result may be empty, since the provider may give no characters; the caller sorts that
    // case out.
    std::string s = in.ConsumeRandomLengthString(longest);
    // Each byte picks one of nine letters or digits by its remainder. The cast comes first because
    // char may be signed and a negative remainder would index before the string: byte 0xFF is 255,
    // 255 % 9 is 3, so it becomes 'X'.
    for (char& c : s)
        c = "abcXYZ019"[static_cast<unsigned char>(c) % 9];
    return s;
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Returns the bytes it checked, so that a caller can parse the same file again.
std::vector<unsigned char> StableWrite(const ProfileDocument& doc)
{
    const std::vector<unsigned char> once = doc.Serialize();
    const ProfileDocument again = ProfileDocument::Parse(once);
    Require(again.Encoding() == doc.Encoding());
    Require(again.Serialize() == once);
    return once;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    jt6fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // The three texts are drawn before the rest is taken as the file, so one input fixes both the
    // document and the edit made to it.
    const std::string section = PlainText(in, 8);
    const std::string key = PlainText(in, 8);
    const std::string value = PlainText(in, 16);
    const int edit = in.ConsumeIntegralInRange(0, 3);
    const std::vector<unsigned char> file = in.ConsumeRemainingBytes<unsigned char>();

    ProfileDocument doc = ProfileDocument::Parse(file);
    StableWrite(doc);
    for (const auto& [name, text] : doc.Entries(section)) {
        (void)jt6os::ParseProfileInt(text);
        std::array<unsigned char, 8> record{};
        (void)jt6os::DecodeProfileStruct(jt6os::StripProfileQuotes(text), record);
        // Only presence is required here, not that the lookup gives this entry's text.
        Require(doc.Value(section, name).has_value());
    }

    // Empty names take part in the lookups above but not in the edits.
    if (section.empty() || key.empty())
        return 0;
    switch (edit) {
    case 0: doc.SetValue(section, key, value); break;
    case 1: (void)doc.RemoveKey(section, key); break;
    case 2: (void)doc.RemoveSection(section); break;
    default: {
        // The record is the first 8 characters of the value, padded with zeros: "abc" gives three
        // letters and five zero bytes.
        std::array<unsigned char, 8> record{};
        for (std::size_t i = 0; i < value.size() && i < record.size(); ++i)
            record[i] = static_cast<unsigned char>(value[i]);
        doc.SetValue(section, key, jt6os::EncodeProfileStruct(record));
        std::array<unsigned char, 8> back{};
        Require(jt6os::DecodeProfileStruct(*doc.Value(section, key), back) && back == record);
        break;
    }
    }
    const ProfileDocument reread = ProfileDocument::Parse(StableWrite(doc));
    // Edit 3 has no check of its own below: its value was decoded from the edited document above.
    const std::optional<std::string_view> found = reread.Value(section, key);
    if (edit == 0)
        Require(found == std::optional<std::string_view>(value));
    else if (edit == 1 || edit == 2)
        Require(!found.has_value());
    // Removing a section must take the section itself away, not just the key looked up above.
    if (edit == 2)
        Require(!reread.HasSection(section));
    return 0;
}
