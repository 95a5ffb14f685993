/*
 * Pairs each engine player with the engine's own release function.
 */
#include "app/boardservices/EngineAudioPlayerFactory.h"

AudioPlayerFactory EngineAudioPlayerFactory()
{
    return [] { return BoardPlayer(libQVAudio::CreateAudioPlayer().release(), &libQVAudio::ReleasePlayer); };
}
