#pragma once

#include "platform/os/ProfileDocument.h"

#include <string>

namespace jt6os {

enum class ProfileLoadStatus {
    Loaded,     // the file was read
    Missing,    // there is no file at the path
    Unreadable, // something is there but cannot be read (no permission, a folder, too large, I/O error)
};

struct ProfileLoad {
    ProfileLoadStatus status = ProfileLoadStatus::Missing;
    ProfileDocument document; // the file's content; empty (UTF-16LE) unless Loaded
    std::string error;        // what went wrong, for a log entry; empty when Loaded or Missing
};

// Profile files larger than this are refused as unreadable.
inline constexpr std::size_t kMaxProfileFileBytes = 16u << 20;

// Reads and parses the file at `path`.
[[nodiscard]] ProfileLoad LoadProfile(const std::string& path);

// Replaces the file at `path` with the document, atomically: the bytes go to
// a temporary file in the same folder, are flushed to disk, and the temporary
// file is renamed over the old one, so a crash leaves either the old or the
// new file, never half of one. A new file gets mode 0600, a replaced one keeps
// its mode. On failure the old file is untouched, `error` (when given) says
// why, and false is returned.
[[nodiscard]] bool StoreProfile(const std::string& path, const ProfileDocument& document, std::string* error = nullptr);

} // namespace jt6os
