/*
 * Turns the ini text on disk into a map of sections and answers lookups from that snapshot, so a
 * later write by the program shows only in a new Read. Section and key names are lower-cased both
 * when stored and when looked up, while values keep their case. Numbers and hotkey records are
 * decoded on demand, and text that does not parse is left out.
 */
#include "tests/e2e/board/SettingsFile.h"

#include "tests/e2e/support/UserSession.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    // Text of nothing but blanks has no first position and gives an empty string.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// An 8-byte {id, code} record followed by its byte sum, as 18 hex digits.
std::optional<std::pair<int32_t, uint32_t>> DecodeRecord(const std::string& text)
{
    // The exact length keeps the index 2 * i + 1 below, at most 17, inside the text.
    if (text.size() != 18)
        return std::nullopt;
    unsigned char bytes[9];
    for (int i = 0; i < 9; ++i) {
        const int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    unsigned sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += bytes[i];
    // The sum counts modulo 256: id 3607 with code 0x68 is 170E000068000000, whose bytes add up to
    // 8D, the last two digits.
    if ((sum & 0xFF) != bytes[8])
        return std::nullopt;
    // Low byte first; each byte is widened to unsigned before the shift, so a high byte of 0x80 or
    // more cannot reach a sign bit.
    const auto word = [&](int at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16
               | uint32_t(bytes[at + 3]) << 24;
    };
    return std::pair{int32_t(word(0)), word(4)};
}

} // namespace

std::optional<SettingsFile> SettingsFile::Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened reads as empty and ends here; the even size keeps raw[i + 1] in
    // range below.
    if (raw.size() < 2 || raw[0] != '\xFF' || raw[1] != '\xFE' || raw.size() % 2 != 0)
        return std::nullopt;
    // Every character the board writes is ASCII.
    std::string text;
    for (std::size_t i = 2; i < raw.size(); i += 2) {
        if (raw[i + 1] != 0 || static_cast<unsigned char>(raw[i]) >= 0x80)
            return std::nullopt;
        text += raw[i];
    }
    SettingsFile file;
    std::string section;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line = Trim(line);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = Lower(line.substr(1, line.size() - 2));
            // Enters the section even if no key follows; a repeated header adds to the same
            // section.
            file.sections_[section];
        } else if (const auto eq = line.find('='); eq != std::string::npos) {
            // Splits at the first '=', so a value may contain more of them; a repeated key keeps
            // its last value.
            file.sections_[section][Lower(Trim(line.substr(0, eq)))] = Trim(line.substr(eq + 1));
        }
    }
    return file;
}

std::optional<std::string> SettingsFile::value(const std::string& section, const std::string& key) const
{
    const auto s = sections_.find(Lower(section));
    if (s == sections_.end())
        return std::nullopt;
    const auto k = s->second.find(Lower(key));
    return k == s->second.end() ? std::nullopt : std::optional(k->second);
}

std::optional<int> SettingsFile::number(const std::string& section, const std::string& key) const
{
    const std::optional<std::string> text = value(section, key);
    if (!text || text->empty())
        return std::nullopt;
    try {
        // Takes leading digits and ignores what follows them; no digits or an overflow throws,
        // which gives nothing.
        return std::stoi(*text);
    } catch (...) {
        return std::nullopt;
    }
}

std::map<int32_t, uint32_t> SettingsFile::hotkeys() const
{
    std::map<int32_t, uint32_t> codes;
    const auto s = sections_.find("hotkey");
    if (s == sections_.end())
        return codes;
    // The id comes from the record, not from its key; a record with a bad length, digit or
    // checksum is skipped.
    for (const auto& [key, text] : s->second)
        if (key != "count")
            if (const auto record = DecodeRecord(text))
                codes[record->first] = record->second;
    return codes;
}

bool WaitForSettings(const std::filesystem::path& path, const std::function<bool(const SettingsFile&)>& check,
                     std::chrono::milliseconds timeout)
{
    return jt6test::WaitForFolder(
        path.parent_path(),
        [&] {
            // Reads afresh at each check; a file that is missing or does not decode counts as not
            // yet.
            const std::optional<SettingsFile> file = SettingsFile::Read(path);
            return file && check(*file);
        },
        timeout);
}
