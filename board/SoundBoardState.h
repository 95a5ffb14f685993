#pragma once

#include "board/AudioPlayerFactory.h"
#include "board/HotkeyAssignments.h"
#include "board/UserSoundList.h"
#include "platform/core/ResourcePack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The board's process-wide record: it lives from before the main window to
// the end of the process, so a sound keeps playing and a new main window
// picks up its progress. Everything in it is used on the UI thread only.
struct SoundBoardState {
    // Full path of the settings file; empty when there is no data folder, and
    // then nothing is read or written.
    std::string settingsPath;
    // Where the clips are; set when the settings are loaded.
    std::optional<SOUI::ResourcePack> resources;
    // Made at the first playback, released at exit (ReleaseBoardPlayer).
    BoardPlayer player{nullptr, nullptr};

    int volume = 50;      // 0..100; the settings supply it
    int topMost = 0;      // read and written back; nothing else uses it
    int enableHotKey = 0; // nonzero: the global hotkeys are registered
    HotkeyAssignments hotkeys;

    // "My sounds" (UserSounds.h): the list, its file and the clips' folder
    // (both empty without a data folder), and whether the list file may be
    // written (not after it could not be read).
    UserSoundList userSounds;
    std::string userListPath;
    std::string userClipFolder;
    bool userListWritable = true;
    // The bytes of the user clip the player was last given: it plays them in place.
    std::vector<unsigned char> userClip;
    // The clip of a user sound on its way into a device key, and that sound's id.
    std::vector<unsigned char> deviceClip;
    int deviceClipId = 0;

    // The sound that plays: its length and the tick it started at, both 0
    // when nothing plays.
    uint32_t clipLength = 0;
    uint32_t startTick = 0;
    // The id of the sound that plays; 0 when none does (or it was played by name).
    int playingId = 0;
};

// The process's one record.
SoundBoardState& TheSoundBoardState();

// Releases the player at program exit (a sound that still plays ends).
void ReleaseBoardPlayer(SoundBoardState& state);
