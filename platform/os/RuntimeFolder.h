#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// The per-user runtime folder that holds the single-instance lock and socket.
// Only a folder that this user alone can reach is used: a folder that is a
// symbolic link, belongs to another user or is open to group or others is
// refused, because whoever can write there could take the lock or the socket.

namespace jt6os {

// Whether `path` is a directory (not a symbolic link) owned by `uid` with no
// group or other permissions. On refusal `why` (when given) says what is wrong.
[[nodiscard]] bool IsPrivateFolder(const std::string& path, uid_t uid, std::string* why = nullptr);

// The runtime folder for these values: `xdgRuntimeDir` when it is an absolute
// path, otherwise "<tmpBase>/velkor-jt6-<uid>", created with mode 0700 when it
// is missing. Empty (and logged) when the folder is not private to `uid`.
[[nodiscard]] std::string RuntimeFolderFor(const char* xdgRuntimeDir, std::string_view tmpBase, uid_t uid);

// The runtime folder of this process: XDG_RUNTIME_DIR, or a private folder
// under /tmp when it is unset. Empty when none is usable.
[[nodiscard]] std::string UserRuntimeFolder();

} // namespace jt6os
