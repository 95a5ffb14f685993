/*
 * Keeps a text of "[section]" headers and "key=value" lines as a plain list of lines and edits it
 * in place, so comments, blank lines and the order of the other lines survive a change. Parse
 * decodes the bytes and remembers their encoding, which Serialize uses again. Lookups and edits
 * begin with FindSection and parse the lines afresh, so there is no index to keep in step. Names
 * match without regard to ASCII case or surrounding blanks.
 */
#include "platform/os/ProfileDocument.h"

namespace jt6os {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns a view into the same text, empty when it holds only blanks.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Folds A to Z by hand, so the result does not depend on the locale; other bytes must be equal.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The name of a "[name]" line, or nothing when the line is no section header.
// A header without its closing bracket names the rest of the line.
std::optional<std::string_view> HeaderName(std::string_view line)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line.remove_prefix(1);
    const std::size_t close = line.find(']');
    // Without a bracket, close is npos and substr takes the rest. "[ Main ] x" names "Main", and
    // "[]" is still a header, with an empty name.
    return Trim(line.substr(0, close));
}

// Both views point into the parsed line and last only as long as it is unchanged.
struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// The key and value of a "key=value" line; nothing for comments and for
// lines without "=".
std::optional<KeyLine> ParseKeyLine(std::string_view line)
{
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';')
        return std::nullopt;
    // The first "=" splits the line, so "a=b=c" has the key "a" and the value "b=c".
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return KeyLine{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

std::string JoinKeyValue(std::string_view key, std::string_view value)
{
    std::string line;
    line.reserve(key.size() + 1 + value.size());
    line.append(key).append("=").append(value);
    return line;
}

} // namespace

ProfileDocument::ProfileDocument(ProfileEncoding encoding) : encoding_(encoding) {}

ProfileDocument ProfileDocument::Parse(std::span<const unsigned char> bytes)
{
    ProfileText decoded = DecodeProfileBytes(bytes);
    ProfileDocument doc(decoded.encoding);
    const std::string& text = decoded.text;
    std::size_t start = 0;
    while (start < text.size()) {
        // CR, LF and CR LF each end one line: "a\r\n\r\nb" becomes "a", "" and "b". A break at the
        // very end adds no empty line.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            doc.lines_.emplace_back(text.substr(start));
            break;
        }
        doc.lines_.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return doc;
}

std::vector<unsigned char> ProfileDocument::Serialize() const
{
    // Every line is written with CR LF, the last one too, whichever breaks were read.
    std::string text;
    for (const std::string& line : lines_)
        text.append(line).append("\r\n");
    return EncodeProfileText(text, encoding_);
}

// Finds the first section of that name. The range runs from its header's index to one past its
// last line, which is the next header or the end of the document.
std::optional<ProfileDocument::Range> ProfileDocument::FindSection(std::string_view section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = HeaderName(lines_[i]);
        if (!name || !SameName(*name, Trim(section)))
            continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !HeaderName(lines_[end]))
            ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

// The first of several equal keys wins. The search starts below the header, so a header containing
// "=" is not taken for a key.
std::optional<std::size_t> ProfileDocument::FindKey(const Range& range, std::string_view key) const
{
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto kv = ParseKeyLine(lines_[i]);
        if (kv && SameName(kv->key, Trim(key)))
            return i;
    }
    return std::nullopt;
}

// The view points into the stored line, so it must not be used after the document is edited.
std::optional<std::string_view> ProfileDocument::Value(std::string_view section, std::string_view key) const
{
    const auto range = FindSection(section);
    if (!range)
        return std::nullopt;
    const auto at = FindKey(*range, key);
    if (!at)
        return std::nullopt;
    // Safe to dereference, because FindKey returns only lines that ParseKeyLine accepts.
    return ParseKeyLine(lines_[*at])->value;
}

// Lists the keys in document order, duplicates included, as views into the stored lines. A missing
// section and one without keys both give an empty list; HasSection tells them apart.
std::vector<std::pair<std::string_view, std::string_view>> ProfileDocument::Entries(std::string_view section) const
{
    std::vector<std::pair<std::string_view, std::string_view>> entries;
    const auto range = FindSection(section);
    if (!range)
        return entries;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (const auto kv = ParseKeyLine(lines_[i]))
            entries.emplace_back(kv->key, kv->value);
    }
    return entries;
}

bool ProfileDocument::HasSection(std::string_view section) const { return FindSection(section).has_value(); }

void ProfileDocument::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    key = Trim(key);
    const auto range = FindSection(section);
    if (!range) {
        // A new section goes at the end of the document, directly followed by its first key.
        lines_.push_back("[" + std::string(Trim(section)) + "]");
        lines_.push_back(JoinKeyValue(key, value));
        return;
    }
    // Replaces the first match, the one Value reads; the whole line is rewritten, without blanks
    // around "=".
    if (const auto at = FindKey(*range, key)) {
        lines_[*at] = JoinKeyValue(key, value);
        return;
    }
    // After the section's last line that is not blank, so that a blank line
    // before the next section stays where it is.
    std::size_t insertAt = range->end;
    // With the header at 0, keys at 1 and 2, a blank line at 3 and the next header at 4, the new
    // line goes in at 3. The lower bound keeps it below its own header.
    while (insertAt > range->header + 1 && Trim(lines_[insertAt - 1]).empty())
        --insertAt;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), JoinKeyValue(key, value));
}

bool ProfileDocument::RemoveKey(std::string_view section, std::string_view key)
{
    const auto range = FindSection(section);
    if (!range)
        return false;
    bool removed = false;
    // Going backwards, an erase shifts only lines already checked. The test comes before the
    // decrement, so the last index visited is header + 1. Duplicates go as well; otherwise Value
    // would find the next one.
    for (std::size_t i = range->end; i-- > range->header + 1;) {
        const auto kv = ParseKeyLine(lines_[i]);
        if (kv && SameName(kv->key, Trim(key))) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    return removed;
}

bool ProfileDocument::RemoveSection(std::string_view section)
{
    bool removed = false;
    // Erasing makes the range stale, so each pass searches again until no section of that name is
    // left. A pass removes at least the header, so the loop ends.
    while (const auto range = FindSection(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
        removed = true;
    }
    return removed;
}

} // namespace jt6os
