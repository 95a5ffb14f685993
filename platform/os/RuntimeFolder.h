#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// The per-user runtime folder that holds the single-instance lock and socket.
// It lives in XDG_RUNTIME_DIR or, when that is unset or unusable, in the
// user's own cache folder.
// Only a folder that this user alone can reach is used: a folder that is a
// symbolic link, belongs to another user or is open to group or others is
// refused, because whoever can write there could take the lock or the socket.

namespace jt6os {

// Whether `path` is a directory (not a symbolic link) owned by `uid` with no
// group or other permissions. On refusal `why` (when given) says what is wrong.
[[nodiscard]] bool IsPrivateFolder(const std::string& path, uid_t uid, std::string* why = nullptr);

// The runtime folder for these values: `xdgRuntimeDir` when it is an absolute
// path private to `uid`; otherwise (unset, relative, or refused and logged)
// "<cacheFolder>/velkor-jt6", created with mode 0700 when it is missing (with
// any missing level of `cacheFolder`, mode 0700 too). The cache folder lies in
// the user's home, where no other user can create it first, unlike a
// well-known name under /tmp. Empty (and logged) when that folder is not
// private to `uid` either or `cacheFolder` is not absolute.
[[nodiscard]] std::string RuntimeFolderFor(const char* xdgRuntimeDir, std::string_view cacheFolder, uid_t uid);

// The user's cache folder for these environment values (either may be null):
// $XDG_CACHE_HOME when it is absolute, else "$HOME/.cache"; empty when
// neither gives an absolute folder.
[[nodiscard]] std::string CacheFolderFor(const char* xdgCacheHome, const char* home);

// The runtime folder of this process: XDG_RUNTIME_DIR, or the private folder
// in the user's cache folder. Empty when none is usable.
[[nodiscard]] std::string UserRuntimeFolder();

} // namespace jt6os
