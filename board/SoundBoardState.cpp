/*
 * Hands out one static record and empties the player of a record passed in.
 */
#include "board/SoundBoardState.h"

namespace {
SoundBoardState g_soundBoardState;
}

SoundBoardState& TheSoundBoardState() { return g_soundBoardState; }

void ReleaseBoardPlayer(SoundBoardState& state) { state.player.reset(); }
