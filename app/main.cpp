#include "app/CommandLine.h"
#include "app/ShellState.h"
#include "app/Startup.h"
#include "board/SoundBoardState.h"

#include <cstdio>
#include <span>

int main(int argc, char** argv)
{
    if (AsksForVersion(std::span<char* const>(argv, argc > 0 ? std::size_t(argc) : 0)))
        return WriteVersion(stdout) ? 0 : 1;
    const int code = RunShell(argc, argv, TheShellState());
    // A sound that still plays ends with the process.
    ReleaseBoardPlayer(TheSoundBoardState());
    return code;
}
