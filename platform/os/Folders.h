#pragma once

#include <string>

// Where the program and its per-user files live. The shell works these out
// once from main() and keeps them in its process-wide record.

namespace jt6os {

// The folder of the running executable (from /proc/self/exe), without a
// trailing slash; empty when the link cannot be read.
[[nodiscard]] std::string ProgramFolder();

// The file name of the running executable without its folder and extension
// ("velkor-jt6"); empty when the link cannot be read.
[[nodiscard]] std::string ExecutableName();

// The per-user data folder for these environment values (either may be null):
// "$XDG_DATA_HOME/VelkorJt6", or "$HOME/.local/share/VelkorJt6" when
// XDG_DATA_HOME is unset, empty or relative. Empty when neither gives an
// absolute folder. Creates nothing.
[[nodiscard]] std::string DataFolderFor(const char* xdgDataHome, const char* home);

// The per-user data folder of this process's environment, created when it does
// not exist yet (every missing level mode 0700, existing ones untouched; a
// failure is logged and the path still returned). Empty when it cannot be resolved.
[[nodiscard]] std::string PrepareDataFolder();

} // namespace jt6os
