// An instance of the player for the routing test to kill: it turns the
// virtual microphone on at the server the environment names, writes 1 (or 0
// when it could not) to its standard output, and waits to be killed.
#include "platform/audio/PulsePlayer.h"

#include <unistd.h>

int main()
{
    libQVAudio::PulsePlayer player;
    const char made = player.SetVirtualMicrophone(true) ? 1 : 0;
    if (::write(STDOUT_FILENO, &made, 1) != 1)
        return 1;
    ::pause();
    return 0;
}
