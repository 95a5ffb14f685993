#pragma once

#include "platform/os/ProfileDocument.h"

#include <string>

namespace jt6os {

enum class ProfileLoadStatus {
    Loaded,     // the file was read
    Missing,    // there is no file at the path
    Unreadable, // something is there but cannot be read (no permission, not a regular file, too large, I/O error)
};

struct ProfileLoad {
    ProfileLoadStatus status = ProfileLoadStatus::Missing;
    ProfileDocument document; // the file's content; empty (UTF-16LE) unless Loaded
    std::string error;        // what went wrong, for a log entry; empty when Loaded or Missing
};

// Profile files larger than this are refused as unreadable.
inline constexpr std::size_t kMaxProfileFileBytes = 16u << 20;

// Reads and parses the file at `path`. Only a regular file (or a symbolic
// link to one) is read: the path is opened without blocking and checked
// before anything is read, so a FIFO, a socket, a device or a folder there
// is Unreadable and never makes the caller wait.
[[nodiscard]] ProfileLoad LoadProfile(const std::string& path);

// Replaces the file at `path` with the document, atomically: the bytes go to
// a temporary file "<file>.XXXXXX" in the same folder, are flushed to disk,
// and the temporary file is renamed over the old one, so a crash leaves
// either the old or the new file, never half of one. A symbolic link at
// `path` is followed: its final target is replaced and the link stays. A new
// file gets mode 0600, a replaced one keeps its mode. A file its user may not
// write (no write permission for its owner, or none for this user) is never
// replaced. On failure the old file is untouched, `error` (when given) says
// why, and false is returned.
[[nodiscard]] bool StoreProfile(const std::string& path, const ProfileDocument& document, std::string* error = nullptr);

// Removes the temporary files that StoreProfile left next to the file at
// `path` (or next to its link target) when the process was killed during a
// write: regular files of this user named "<file>.XXXXXX". Call it only
// while no other process may be writing that file (the single-instance lock
// is held). Returns how many were removed.
std::size_t RemoveStaleProfileTemps(const std::string& path);

} // namespace jt6os
