/*
 * Picks the per-user runtime folder and hands it out only after checking that it is private. The
 * choice between the XDG value and a folder under the temporary base comes first; the same check
 * then applies to both, and a refusal ends in an empty string, not in a try of the other folder.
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
    // lstat reports on a link itself where stat would follow it, which the link test below relies
    // on.
    if (lstat(path.c_str(), &st) != 0)
        return refuse(std::strerror(errno));
    if (S_ISLNK(st.st_mode))
        return refuse("it is a symbolic link");
    if (!S_ISDIR(st.st_mode))
        return refuse("it is not a directory");
    if (st.st_uid != uid)
        return refuse("it belongs to uid " + std::to_string(st.st_uid));
    // Mode 0750 leaves 050 here and is refused; 0700 leaves 0.
    if ((st.st_mode & 077) != 0)
        return refuse("it is open to group or others");
    return true;
}

std::string RuntimeFolderFor(const char* xdgRuntimeDir, std::string_view tmpBase, uid_t uid)
{
    std::string folder;
    if (xdgRuntimeDir && xdgRuntimeDir[0] == '/') {
        folder = xdgRuntimeDir;
    } else {
        folder = std::string(tmpBase) + "/velkor-jt6-" + std::to_string(uid);
        // EEXIST is accepted because an earlier start may have made the folder; it still has to
        // pass the check below.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            JT6_OS_ERROR("cannot create the runtime folder %s: %s", folder.c_str(), std::strerror(errno));
            return {};
        }
    }
    std::string why;
    if (!IsPrivateFolder(folder, uid, &why)) {
        JT6_OS_ERROR("refusing the runtime folder %s: %s", folder.c_str(), why.c_str());
        return {};
    }
    return folder;
}

std::string UserRuntimeFolder()
{
    // Always /tmp, never $TMPDIR: every start of this user must find the same lock.
    return RuntimeFolderFor(std::getenv("XDG_RUNTIME_DIR"), "/tmp", geteuid());
}

} // namespace jt6os
