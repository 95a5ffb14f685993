#include "app/CommandLine.h"
#include "app/RemoteCommand.h"
#include "app/ShellState.h"
#include "app/Startup.h"
#include "board/SoundBoardState.h"

#include <cstdio>
#include <cstdlib>
#include <span>

int main(int argc, char** argv)
{
    const std::span<char* const> arguments(argv, argc > 0 ? std::size_t(argc) : 0);
    if (AsksForVersion(arguments))
        return WriteVersion(stdout) ? 0 : 1;
    // An action for the running instance ends here, but --play and --add
    // with none running, which start the program to play or add.
    const RemoteCommand command = ParseRemoteCommand(arguments);
    if (const std::optional<int> done = PerformRemoteCommand(command, stdout, stderr)) {
        // Without the static destructors: the D-Bus library's thread may still
        // be taking the bus daemon's last messages apart while they run, and
        // then writes warnings about types that have just gone. Nothing of an
        // action needs them; its output is flushed.
        std::fflush(nullptr);
        std::_Exit(*done);
    }
    const int code = RunShell(argc, argv, TheShellState(), command.sound, command.files);
    // A sound that still plays ends with the process.
    ReleaseBoardPlayer(TheSoundBoardState());
    return code;
}
