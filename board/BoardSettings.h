#pragma once

#include "board/HotkeyAssignments.h"
#include "platform/core/ResourcePack.h"

#include <string>
#include <string_view>

struct SoundBoardState;

// The board's settings file "jt6config.ini" in the per-user data folder: a
// UTF-16LE profile file with the sections "HotKey" (key "count", then keys
// "0", "1", ... holding {id, code} records in ascending id) and "Config"
// (keys "Volume", "TopMost", "EnableHotKey"). Other sections and keys are
// kept. Every write replaces the file atomically (through a symbolic link to
// its target, keeping the target's mode and the file's encoding, UTF-16LE or
// UTF-16BE); a file that exists but cannot be read, and a file without write
// permission, is never replaced: the change stays in memory and one line is
// logged. Write failures are logged, not shown. Only a regular file is read;
// anything else at the path is logged and treated as unreadable.

inline constexpr std::string_view kSettingsFileName = "jt6config.ini";

// Defaults of a key that is missing (or holds no number).
inline constexpr int kDefaultVolume = 76;
inline constexpr int kDefaultTopMost = 0;
inline constexpr int kDefaultEnableHotKey = 0;

// The settings file in `dataFolder`; empty when there is no data folder.
std::string BoardSettingsPath(std::string_view dataFolder);

// Loads the settings once at start-up, before the main window exists, and
// sets the resources the clips are played from. Temporary files that a save
// killed half-way left next to the file are removed first (the caller holds
// the single-instance lock). Always succeeds:
// - no file yet: the first-start settings (ids 3600..3607 on keypad 1..8,
//   volume 76, hotkeys on) are used and written as a new file;
// - a file that cannot be read: logged; it reads as if every key were
//   missing and is left as it is;
// - a readable file: what can be read is used. An assignment whose value is
//   no valid record or whose code is 0 is skipped (and logged); a value that
//   is no number takes the key's default (and is logged); a volume outside
//   0..100 is brought into range. A "count" of 0 or less loads no assignment;
//   a missing or unreadable "count" loads every numbered assignment there is,
//   so that the next save does not throw them away.
// Without a data folder nothing is read or written and the first-start
// settings are used in memory. Then the list of "My sounds" is read
// (LoadUserSounds); the hotkeys of those sounds are saved with that list and
// never written to this file.
void LoadBoardSettings(SoundBoardState& state, std::string_view dataFolder, const SOUI::ResourcePack& resources);

// Rewrites section "HotKey" from the assignments and the three "Config" keys
// from the state, in one atomic replacement of the file.
[[nodiscard]] bool SaveBoardSettings(const SoundBoardState& state);

// Writes "Config" "Volume" alone (after each change of the volume slider).
[[nodiscard]] bool WriteVolumeSetting(const SoundBoardState& state);
// Writes "Config" "EnableHotKey" alone (after each change of the switch).
[[nodiscard]] bool WriteHotkeySwitchSetting(const SoundBoardState& state);

// Edits of the assignments that reach the file. A nonzero code stores or
// replaces the id's code and saves; a code of 0 removes the id's entry and
// saves, and does nothing when the id had none.
void SetHotkeyCode(SoundBoardState& state, int32_t id, HotkeyCode code);
// Removes the id's entry and saves; does nothing (and writes nothing) when
// the id had none.
void RemoveHotkeyCode(SoundBoardState& state, int32_t id);
