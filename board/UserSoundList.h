#pragma once

#include "board/HotkeyAssignments.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The user's own sounds of the "My sounds" tab and the file that lists them.
//
// Ids: 6000-6999, a range of their own. The built-in sounds hold 3600-4409
// (their hotkeys are registered under the same ids), the board's controls,
// menu commands and timers use 100-102, 1004, 3325, 3500-5102 and 5220-5243,
// and the add button of the tab is kAddButtonId (5250). A hotkey of a user
// sound is registered under the sound's id too, which fits the 16 bits of a
// hotkey message.
//
// The list file "mysounds.ini" in the data folder is a UTF-8 profile file of
// the program's own, apart from jt6config.ini (which this tab never changes):
// section "MySounds", key "Format" (1), then one key per sound, in the order
// of the tab:
//   <id>=<hotkey code>|<clip file>|<caption>
// The clip file is a bare name in the folder "sounds/" next to the list.

inline constexpr int kFirstUserSoundId = 6000;
inline constexpr int kLastUserSoundId = 6999;
inline constexpr int kAddButtonId = 5250;
inline constexpr std::string_view kUserSoundListFileName = "mysounds.ini";
inline constexpr std::string_view kUserClipFolderName = "sounds";

constexpr bool IsUserSoundId(int id) { return id >= kFirstUserSoundId && id <= kLastUserSoundId; }

struct UserSound {
    int id = 0;
    std::string caption;
    std::string file; // bare file name in sounds/
    HotkeyCode hotkey = 0;

    bool operator==(const UserSound&) const = default;
};

// The sounds in tab order; ids unique.
class UserSoundList {
public:
    const std::vector<UserSound>& Sounds() const { return sounds_; }
    bool empty() const { return sounds_.empty(); }
    std::size_t size() const { return sounds_.size(); }

    [[nodiscard]] const UserSound* Find(int id) const;
    [[nodiscard]] UserSound* Find(int id);
    // The id for a new sound: one above the highest in use, else the lowest
    // free one (ids of removed sounds come back only once the range is used
    // up); nothing when all 1000 are taken.
    [[nodiscard]] std::optional<int> NextId() const;
    // Appends the sound; false when its id is outside the range or taken.
    [[nodiscard]] bool Add(UserSound sound);
    // Removes the sound; false when there is none of that id.
    bool Remove(int id);

private:
    std::vector<UserSound> sounds_;
};

// A caption as the list stores it: control characters become blanks, the
// blanks around it go, and an empty result becomes `fallback`.
std::string CleanCaption(std::string_view caption, std::string_view fallback);
// The caption a file gets: its name without folder and extension, cleaned.
std::string CaptionFromPath(std::string_view path);
// Whether `name` can be a clip file name of the list: a bare name of
// letters, digits, '.', '_' and '-', not starting with '.'.
[[nodiscard]] bool IsClipFileName(std::string_view name);

enum class UserSoundListStatus {
    Loaded,     // read; every entry was good
    Missing,    // no file: an empty list
    Damaged,    // read, but some entries were not: the good ones are in the list
    Unreadable, // something is there that cannot be read: an empty list
};

struct UserSoundListLoad {
    UserSoundListStatus status = UserSoundListStatus::Missing;
    UserSoundList list;
    std::string error; // what was wrong, for the log
};

// Reads the list file at `path`.
[[nodiscard]] UserSoundListLoad LoadUserSoundList(const std::string& path);
// Replaces the list file at `path` atomically (the settings file's way: a
// temporary file renamed over it). False, with `error` set, when it failed;
// the old file is then untouched.
[[nodiscard]] bool StoreUserSoundList(const std::string& path, const UserSoundList& list, std::string* error = nullptr);
// Moves a damaged list file aside, to "<path>.damaged" (or ".damaged-2", ...
// when that exists), so that the next save does not lose what it held.
// Returns the new path, or empty when it could not be moved.
std::string KeepDamagedList(const std::string& path);
