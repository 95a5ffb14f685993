#include "app/ShellState.h"
#include "app/Startup.h"
#include "board/SoundBoardState.h"

int main(int argc, char** argv)
{
    const int code = RunShell(argc, argv, TheShellState());
    // A sound that still plays ends with the process.
    ReleaseBoardPlayer(TheSoundBoardState());
    return code;
}
