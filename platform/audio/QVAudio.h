#pragma once

#include "platform/audio/OutputRouting.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace libQVAudio {

// Format of the bytes handed to OpenMemoryClip.
enum class ClipFormat { Wave };

// What the player knows of the open clip.
struct ClipInfo {
    uint32_t lengthMs = 0;   // playing time in milliseconds
    uint32_t sampleRate = 0; // frames per second
    uint16_t channels = 0;
    uint32_t frames = 0; // frames in the clip
};

// The audio player: plays one in-memory clip at a time on the default output
// device, with a volume. Every call comes from the UI thread; the player
// produces its output on a thread of its own. Operations return nonzero on
// success and 0 on failure.
class QVAudio {
public:
    virtual ~QVAudio() = default;

    // Volume 0..100 for each channel (above 100 counts as 100); scales samples by
    // (10^(v/100) - 1) / 9. Holds for every later clip and for the one that plays.
    virtual int SetOutputVolume(int left, int right) = 0;
    // Opens a complete clip of `size` bytes at `data`. copy = the player may keep a
    // decoded copy; growing (a buffer still being filled) is not supported. Closes
    // and silences a clip that is still open. `data` must stay valid while the clip
    // is open.
    virtual int OpenMemoryClip(bool copy, bool growing, const void* data, std::size_t size, ClipFormat format) = 0;
    virtual int GetClipInfo(ClipInfo& info) = 0;
    // Starts output of the open clip and returns once output has started.
    virtual int StartPlayback() = 0;
    // Stops output at once, rewinds, and returns when output has ended.
    virtual int StopPlayback() = 0;
    // Releases the open clip.
    virtual int CloseClip() = 0;
    // The player's routing controls; nullptr for a player without them.
    virtual IOutputRouting* Routing() { return nullptr; }
};

// Destroys a player made by CreateAudioPlayer.
void ReleasePlayer(QVAudio* player);

struct PlayerDeleter {
    void operator()(QVAudio* player) const { ReleasePlayer(player); }
};
using PlayerPtr = std::unique_ptr<QVAudio, PlayerDeleter>;

// Makes the process's player; nullptr when no player can be made.
PlayerPtr CreateAudioPlayer();

} // namespace libQVAudio
