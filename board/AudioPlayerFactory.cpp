/*
 * Supplies players that carry their own release routine, for the engine's allocations.
 */
#include "board/AudioPlayerFactory.h"

AudioPlayerFactory EngineAudioPlayerFactory()
{
    return [] { return BoardPlayer(libQVAudio::CreateAudioPlayer().release(), &libQVAudio::ReleasePlayer); };
}
