#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The command-line actions that control the running instance over the
// session bus (SessionBusClient.h):
//
//   --play SOUND        plays a sound (an id, a resource name or a caption)
//   --stop              stops what plays
//   --volume N          sets the volume, 0..100
//   --list              prints every sound, one line each, tab-separated
//   --load-key SOUND K  loads a sound into device key K (1..3 or A..C)
//   --add FILE...       adds sound files to "My sounds" (every argument after it)
//   --help              prints the options
//
// One action per start; every other argument is left to the program as
// before. An action exits 0 when done, or 1 after one line on standard error
// (--add: one line for each file that was refused).
struct RemoteCommand {
    enum class Action { None, Help, Play, Stop, Volume, List, LoadKey, Add, Invalid };
    Action action = Action::None;
    std::string sound;              // Play, LoadKey
    unsigned number = 0;            // Volume: 0..100; LoadKey: the key, 1..3
    std::string error;              // Invalid: what is wrong with the command line
    std::vector<std::string> files; // Add: absolute paths, made so against the working folder
};

// Reads the arguments after the program name.
[[nodiscard]] RemoteCommand ParseRemoteCommand(std::span<char* const> arguments);

// Performs `command` against the running instance and gives the process's exit
// code; nothing for Action::None, and for Play and Add when no instance runs:
// the program then starts (hidden for Play) and plays command.sound or adds
// command.files itself.
[[nodiscard]] std::optional<int> PerformRemoteCommand(const RemoteCommand& command, std::FILE* out, std::FILE* err);

// Writes the one line of a failed action: "velkor-jt6: <message>".
void WriteActionError(std::FILE* err, const std::string& message);
