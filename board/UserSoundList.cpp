/*
 * Converts the user's sounds between memory and profile entries, and holds them in tab order under
 * unique ids. Loading sends each entry through ParseEntry and then Add, and carries on past a bad
 * one, so that entry alone is lost. Storing writes the same fields in the same order, so
 * ParseEntry and StoreUserSoundList must change together. A damaged file is only reported by the
 * load; moving it aside with KeepDamagedList is a separate step, to be taken before the next store
 * replaces the file.
 */
#include "board/UserSoundList.h"

#include "platform/core/ResourcePack.h"
#include "platform/os/ProfileDocument.h"
#include "platform/os/ProfileStorage.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::string_view kSection = "MySounds";
constexpr std::string_view kFormatKey = "Format"; // "1": the entries below
constexpr char kSeparator = '|';

// Accepts plain decimal digits only: from_chars takes no sign or leading blank here, reports a
// value above 4294967295 as an error, and the end test refuses trailing text such as "65x".
std::optional<std::uint32_t> ParseUnsigned(std::string_view text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// One "<id>=<hotkey>|<file>|<caption>" entry, or why it is not one.
std::optional<UserSound> ParseEntry(std::string_view key, std::string_view value, std::string& why)
{
    const auto id = ParseUnsigned(key);
    // An id too large for int turns negative in the cast (4294967295 becomes -1) and so fails the
    // range test as well.
    if (!id || !IsUserSoundId(static_cast<int>(*id))) {
        why = "the key \"" + std::string(key) + "\" is no sound id";
        return std::nullopt;
    }
    const std::size_t first = value.find(kSeparator);
    // Only the first two separators split the value, so a caption may contain '|' itself. In
    // "65|sound-6000.wav|Bell" they stand at 2 and 17: the hotkey is 65, the file is the 14
    // characters from 3, the caption starts at 18.
    const std::size_t second = first == std::string_view::npos ? first : value.find(kSeparator, first + 1);
    if (second == std::string_view::npos) {
        why = "sound " + std::string(key) + " has no hotkey, file and caption";
        return std::nullopt;
    }
    const auto hotkey = ParseUnsigned(value.substr(0, first));
    const std::string_view file = value.substr(first + 1, second - first - 1);
    if (!hotkey || !IsClipFileName(file)) {
        why = "sound " + std::string(key) + " has a bad hotkey or file name";
        return std::nullopt;
    }
    UserSound sound;
    sound.id = static_cast<int>(*id);
    sound.hotkey = *hotkey;
    sound.file = std::string(file);
    sound.caption = CleanCaption(value.substr(second + 1), file);
    return sound;
}

} // namespace

const UserSound* UserSoundList::Find(int id) const
{
    const auto it = std::find_if(sounds_.begin(), sounds_.end(), [id](const UserSound& s) { return s.id == id; });
    return it == sounds_.end() ? nullptr : &*it;
}

UserSound* UserSoundList::Find(int id)
{
    // Casting const away is sound here because this overload runs only on a list that is not
    // const.
    return const_cast<UserSound*>(static_cast<const UserSoundList&>(*this).Find(id));
}

std::optional<int> UserSoundList::NextId() const
{
    // Starting one below the range makes an empty list yield 6000. With 6000 and 6003 in use the
    // result is 6004; the gap at 6001 is not looked for until 6999 is taken.
    int highest = kFirstUserSoundId - 1;
    for (const UserSound& s : sounds_)
        highest = std::max(highest, s.id);
    if (highest < kLastUserSoundId)
        return highest + 1;
    for (int id = kFirstUserSoundId; id <= kLastUserSoundId; ++id)
        if (!Find(id))
            return id;
    return std::nullopt;
}

bool UserSoundList::Add(UserSound sound)
{
    if (!IsUserSoundId(sound.id) || Find(sound.id))
        return false;
    sounds_.push_back(std::move(sound));
    return true;
}

bool UserSoundList::Remove(int id)
{
    const auto it = std::find_if(sounds_.begin(), sounds_.end(), [id](const UserSound& s) { return s.id == id; });
    if (it == sounds_.end())
        return false;
    sounds_.erase(it);
    return true;
}

std::string CleanCaption(std::string_view caption, std::string_view fallback)
{
    std::string out;
    // The cast keeps UTF-8 bytes from 0x80 up from comparing as negative and being blanked. A line
    // break must go because an entry is a single line.
    for (const char c : caption)
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? ' ' : c;
    const std::size_t begin = out.find_first_not_of(' ');
    if (begin == std::string::npos)
        return std::string(fallback);
    // The tail is cut first so that `begin` still points at the right character. "\tHorn \n"
    // becomes " Horn  " and then "Horn".
    out.erase(out.find_last_not_of(' ') + 1);
    out.erase(0, begin);
    return out;
}

std::string CaptionFromPath(std::string_view path)
{
    const std::filesystem::path p{std::string(path)};
    std::string stem = p.stem().string();
    // A path that ends in a slash has neither stem nor file name, and gets the caption "?". For
    // ".mp3" the stem is the whole name.
    if (stem.empty())
        stem = p.filename().string();
    return CleanCaption(stem, "?");
}

bool IsClipFileName(std::string_view name)
{
    // Refusing a leading dot rules out "." and "..". As '/' is refused below, a name cannot lead
    // out of the clip folder, and without '|' it cannot shift the fields of its entry.
    if (name.empty() || name.front() == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
               || c == '-';
    });
}

UserSoundListLoad LoadUserSoundList(const std::string& path)
{
    UserSoundListLoad result;
    const jt6os::ProfileLoad load = jt6os::LoadProfile(path);
    if (load.status == jt6os::ProfileLoadStatus::Missing)
        return result;
    if (load.status == jt6os::ProfileLoadStatus::Unreadable) {
        result.status = UserSoundListStatus::Unreadable;
        result.error = load.error;
        return result;
    }
    result.status = UserSoundListStatus::Loaded;
    if (!load.document.HasSection(kSection)) {
        result.status = UserSoundListStatus::Damaged;
        result.error = "no section [" + std::string(kSection) + "]";
        return result;
    }
    // `why` stays empty for a good entry. Any reason marks the whole load Damaged but leaves the
    // sounds already added in place; of two entries with one id the first wins.
    for (const auto& [key, value] : load.document.Entries(kSection)) {
        if (SOUI::EqualsNoCase(key, kFormatKey))
            continue;
        std::string why;
        std::optional<UserSound> sound = ParseEntry(key, value, why);
        if (sound && !result.list.Add(std::move(*sound)))
            why = "sound " + std::string(key) + " is listed twice";
        if (!why.empty()) {
            result.status = UserSoundListStatus::Damaged;
            if (!result.error.empty())
                result.error += "; ";
            result.error += why;
        }
    }
    return result;
}

bool StoreUserSoundList(const std::string& path, const UserSoundList& list, std::string* error)
{
    jt6os::ProfileDocument doc(jt6os::ProfileEncoding::Utf8);
    doc.SetValue(kSection, kFormatKey, "1");
    for (const UserSound& s : list.Sounds()) {
        std::string value = std::to_string(s.hotkey);
        value += kSeparator;
        value += s.file;
        value += kSeparator;
        // Cleaned again on the way out, since a caption can be set in the list without passing
        // CleanCaption.
        value += CleanCaption(s.caption, s.file);
        doc.SetValue(kSection, std::to_string(s.id), value);
    }
    return jt6os::StoreProfile(path, doc, error);
}

std::string KeepDamagedList(const std::string& path)
{
    std::error_code ec;
    // Tries ".damaged", then ".damaged-2" up to ".damaged-99", and gives up with an empty result
    // when all are taken.
    for (int n = 1; n < 100; ++n) {
        std::string aside = path + ".damaged";
        if (n > 1)
            aside += "-" + std::to_string(n);
        // symlink_status does not follow links, so a dangling link counts as taken too; the rename
        // would otherwise replace it.
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec)))
            continue;
        std::filesystem::rename(path, aside, ec);
        return ec ? std::string() : aside;
    }
    return {};
}
