#include "app/CommandLine.h"

#include "app/ShellState.h"

#include <string_view>

bool StartsHidden(std::span<char* const> arguments)
{
    // "-hide" holds no blank, so a search of each argument finds what a search
    // of the whole command line would.
    for (char* const argument : arguments.subspan(arguments.empty() ? 0 : 1))
        if (argument && std::string_view(argument).find(kStartHiddenOption) != std::string_view::npos)
            return true;
    return false;
}
