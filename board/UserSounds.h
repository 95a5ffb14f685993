#pragma once

#include "board/UserSoundList.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SoundBoardState;

inline constexpr std::string_view kMissingClipText = "声音文件不存在";
inline constexpr std::string_view kDamagedClipText = "声音文件已损坏";

// The stored side of "My sounds", on the board's record: the list file
// (UserSoundList.h) and the clips in "sounds/" of the data folder. The
// hotkeys of user sounds live in the record's assignments with the built-in
// ones, so one conflict rule and one registration cover all sounds; they are
// saved to the list file, never to jt6config.ini. UI thread only.

// Reads the list at start-up, after the settings (LoadBoardSettings calls it).
// A damaged list is moved aside (KeepDamagedList) and logged, and what could
// be read of it is written as the new list; an unreadable one is left alone,
// logged, and not written during this run. Without a data folder there are
// no user sounds and nothing is stored.
void LoadUserSounds(SoundBoardState& state, std::string_view dataFolder);
// Writes the list (with the record's hotkeys of the user sounds). Failures
// are logged.
[[nodiscard]] bool SaveUserSounds(SoundBoardState& state);

// The full path of a sound's clip file.
std::string UserClipPath(const SoundBoardState& state, const UserSound& sound);

// Stores an imported clip (a complete WAV file) as a new sound captioned
// `caption`: the clip goes to sounds/ (written to a temporary file and renamed
// into place), then the list is saved. Returns the new id, or nothing with
// `error` set; nothing stays behind on failure.
[[nodiscard]] std::optional<int> AddUserSound(SoundBoardState& state, std::string_view caption,
                                              std::span<const std::uint8_t> wave, std::string& error);
// Removes the sound, its hotkey and its clip file, and saves the list; false
// for an id that names no user sound.
bool RemoveUserSound(SoundBoardState& state, int id);
// Gives the sound a new caption (cleaned; an empty one changes nothing) and
// saves the list; false when nothing changed.
bool RenameUserSound(SoundBoardState& state, int id, std::string_view caption);

// Why the sound's clip cannot be played, in the program's words (the tooltip
// of its disabled button: kMissingClipText or kDamagedClipText), or nothing
// when its file is there and looks like a WAV file.
[[nodiscard]] std::optional<std::string> UserClipProblem(const SoundBoardState& state, int id);
// The clip's bytes, or nothing with `error` set.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadUserClip(const SoundBoardState& state, int id,
                                                                    std::string& error);
