#pragma once

#include "board/AudioPlayerFactory.h"

// Adapts the board's AudioPlayerFactory to the audio engine (platform/audio):
// each player is made with CreateAudioPlayer and released with ReleasePlayer.
AudioPlayerFactory EngineAudioPlayerFactory();
