#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What became of one file handed to IUserSounds::AddFiles.
struct UserSoundAdded {
    // The file as it was given.
    std::string path;
    // The new sound's id on "My sounds"; 0 when the file was refused.
    std::uint32_t id = 0;
    // Why the file was refused, as the message box names it; empty when added.
    std::string error;
};

// Adding the user's own sound files to the board's "My sounds" tab, for every
// way a file comes in (the add button, a drop on the window, the command
// line, the remote-control interface). The board controller implements it:
// app/ reaches it through CUIEventHandler::UserSounds() once the handler
// exists (before or after Start; files added before Start appear when the
// tab is built). UI thread only.
class IUserSounds {
public:
    virtual ~IUserSounds() = default;
    // Imports the files off the UI thread (the board stays usable, with a
    // progress indication), adds a button for each on "My sounds", and shows
    // one message box naming every refused file and why. `done` runs on the
    // UI thread once all are handled, one entry per file in order, before that
    // message box shows; it may be empty. An empty list calls `done` with an empty result at once.
    virtual void AddFiles(std::vector<std::string> paths, std::function<void(std::vector<UserSoundAdded>)> done) = 0;
};
