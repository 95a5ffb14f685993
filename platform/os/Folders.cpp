#include "platform/os/Folders.h"

#include "platform/os/OsLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace jt6os {

namespace {

constexpr std::string_view dataFolderName = "VelkorJt6";
// readlink() marks an executable that was replaced or removed after start.
constexpr std::string_view deletedSuffix = " (deleted)";

std::string ExecutablePath()
{
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    // readlink() cuts a long path without an error and adds no NUL, so a completely filled buffer
    // counts as too long.
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) {
        JT6_OS_ERROR("cannot read /proc/self/exe: %s", n < 0 ? std::strerror(errno) : "path too long");
        return {};
    }
    path.resize(static_cast<std::size_t>(n));
    if (path.ends_with(deletedSuffix))
        path.resize(path.size() - deletedSuffix.size());
    return path;
}

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// Joins a folder and a relative path with exactly one slash between them.
std::string Join(std::string_view folder, std::string_view rest)
{
    // Stops at one character so that the root folder survives: "/data//" and "x" give "/data/x",
    // "/" and "x" give "/x".
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    std::string joined(folder);
    if (!joined.ends_with('/'))
        joined += '/';
    joined += rest;
    return joined;
}

} // namespace

std::string ProgramFolder()
{
    const std::string path = ExecutablePath();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // "/opt/jt6/app" gives "/opt/jt6", while "/app" keeps its slash and gives "/".
    return path.substr(0, slash == 0 ? 1 : slash);
}

std::string ExecutableName()
{
    const std::string path = ExecutablePath();
    // Without a slash rfind() returns npos, and npos + 1 wraps to 0, so an empty path gives an
    // empty name.
    std::string name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    // Only the last extension goes, and a leading dot is kept: "a.b.bin" becomes "a.b", ".tool"
    // stays.
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

std::string DataFolderFor(const char* xdgDataHome, const char* home)
{
    if (IsAbsolute(xdgDataHome))
        return Join(xdgDataHome, dataFolderName);
    if (IsAbsolute(home))
        return Join(Join(home, ".local/share"), dataFolderName);
    return {};
}

std::string PrepareDataFolder()
{
    std::string folder = DataFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.empty()) {
        JT6_OS_ERROR("no per-user data folder: neither XDG_DATA_HOME nor HOME is an absolute path");
        return folder;
    }
    // A fresh account may not have ~/.local/share yet: every missing level is
    // made private, as the XDG base-directory rules ask; existing ones are kept.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string level = folder.substr(0, slash);
        if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
            JT6_OS_ERROR("cannot create the data folder %s: %s", level.c_str(), std::strerror(errno));
            break;
        }
        if (slash == std::string::npos)
            break;
    }
    return folder;
}

} // namespace jt6os
