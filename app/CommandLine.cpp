/*
 * Scans the arguments for the two start options and prints the version line. Both scans leave out
 * the first argument, the program's name, and pass over null entries.
 */
#include "app/CommandLine.h"

#include "ProgramInfo.h"
#include "app/ShellState.h"

#include <string_view>

namespace {

constexpr std::string_view kVersionOption = "--version";

std::span<char* const> AfterProgramName(std::span<char* const> arguments)
{
    // An empty span stays as it is, because subspan(1) on it would be undefined.
    return arguments.subspan(arguments.empty() ? 0 : 1);
}

} // namespace

bool StartsHidden(std::span<char* const> arguments)
{
    // "-hide" holds no blank, so a search of each argument finds what a search
    // of the whole command line would.
    for (char* const argument : AfterProgramName(arguments))
        if (argument && std::string_view(argument).find(kStartHiddenOption) != std::string_view::npos)
            return true;
    return false;
}

bool AsksForVersion(std::span<char* const> arguments)
{
    for (char* const argument : AfterProgramName(arguments))
        if (argument && std::string_view(argument) == kVersionOption)
            return true;
    return false;
}

bool WriteVersion(std::FILE* out)
{
    const int written = std::fprintf(out, "%.*s %.*s\n", int(kProgramName.size()), kProgramName.data(),
                                     int(kProgramVersion.size()), kProgramVersion.data());
    // The output may be buffered, so a full disk can show only at the flush.
    return written > 0 && std::fflush(out) == 0;
}
