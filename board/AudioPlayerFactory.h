#pragma once

#include "platform/audio/QVAudio.h"

#include <functional>
#include <memory>

// The board's audio player together with the routine that releases it, so
// that a player is always released by the code that made it.
using BoardPlayer = std::unique_ptr<libQVAudio::QVAudio, void (*)(libQVAudio::QVAudio*)>;

// Makes the board's player; an empty BoardPlayer when none can be made (the
// next playback tries again). The shell supplies the real audio engine's.
using AudioPlayerFactory = std::function<BoardPlayer()>;
