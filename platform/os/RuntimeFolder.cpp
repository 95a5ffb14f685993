/*
 * Picks the folder for the user's runtime files: XDG_RUNTIME_DIR if it passes IsPrivateFolder,
 * otherwise a subfolder of the cache folder, created when needed and put to the same test.
 * UserRuntimeFolder supplies the environment values and the effective uid; the other functions
 * take them as parameters. An empty result means that no folder was accepted, so callers must test
 * for it before building a path.
 */
#include "platform/os/RuntimeFolder.h"

#include "platform/os/OsLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace jt6os {

bool IsPrivateFolder(const std::string& path, uid_t uid, std::string* why)
{
    struct stat st {};
    auto refuse = [why](std::string reason) {
        if (why)
            *why = std::move(reason);
        return false;
    };
    // lstat does not follow a link at the path, which is what lets the next test see and refuse
    // one.
    if (lstat(path.c_str(), &st) != 0)
        return refuse(std::strerror(errno));
    if (S_ISLNK(st.st_mode))
        return refuse("it is a symbolic link");
    if (!S_ISDIR(st.st_mode))
        return refuse("it is not a directory");
    if (st.st_uid != uid)
        return refuse("it belongs to uid " + std::to_string(st.st_uid));
    // No group or other bit may be set: 0700 passes, 0750 does not.
    if ((st.st_mode & 077) != 0)
        return refuse("it is open to group or others");
    return true;
}

std::string CacheFolderFor(const char* xdgCacheHome, const char* home)
{
    // An unset, empty or relative value falls through to the home folder.
    if (xdgCacheHome && xdgCacheHome[0] == '/')
        return xdgCacheHome;
    // Avoids a doubled slash: a home of "/" gives "/.cache".
    if (home && home[0] == '/')
        return std::string(home) + (std::string_view(home).ends_with('/') ? ".cache" : "/.cache");
    return {};
}

std::string RuntimeFolderFor(const char* xdgRuntimeDir, std::string_view cacheFolder, uid_t uid)
{
    std::string why;
    if (xdgRuntimeDir && xdgRuntimeDir[0] == '/') {
        if (IsPrivateFolder(xdgRuntimeDir, uid, &why))
            return xdgRuntimeDir;
        JT6_OS_ERROR("refusing XDG_RUNTIME_DIR %s: %s; using the cache folder", xdgRuntimeDir, why.c_str());
    }
    if (!cacheFolder.starts_with('/')) {
        JT6_OS_ERROR("no runtime folder: XDG_RUNTIME_DIR is unusable and there is no cache folder");
        return {};
    }
    const std::string folder = std::string(cacheFolder) + "/velkor-jt6";
    // Every missing level is made private; existing ones are kept.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        // The search starts behind the leading slash, so "/home/u/.cache" is tried as "/home",
        // then "/home/u", and so on. In the last round `slash` is npos and the level is the whole
        // path.
        const std::string level = folder.substr(0, slash);
        if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
            JT6_OS_ERROR("cannot create the runtime folder %s: %s", level.c_str(), std::strerror(errno));
            return {};
        }
        if (slash == std::string::npos)
            break;
    }
    // EEXIST was accepted above whatever the existing entry is, so the final folder still has to
    // be checked.
    if (!IsPrivateFolder(folder, uid, &why)) {
        JT6_OS_ERROR("refusing the runtime folder %s: %s", folder.c_str(), why.c_str());
        return {};
    }
    return folder;
}

std::string UserRuntimeFolder()
{
    return RuntimeFolderFor(std::getenv("XDG_RUNTIME_DIR"),
                            CacheFolderFor(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")), geteuid());
}

} // namespace jt6os
